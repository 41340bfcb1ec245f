target_sources(pluvexa_platform PRIVATE AppError.h NumberFormat.h NumberFormat.cpp)
