target_sources(pluvexa_platform PRIVATE AppPaths.h AppPaths.cpp ProcessFormats.h ProcessFormats.cpp
  ProfileFile.h ProfileFile.cpp TextEncoding.h TextEncoding.cpp)
