target_sources(pluvexa_platform PRIVATE AppPaths.h ProcessFormats.h ProfileFile.h TextEncoding.h)
