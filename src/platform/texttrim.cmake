target_sources(pluvexa_platform PRIVATE TextTrim.h TextTrim.cpp)
