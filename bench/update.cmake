target_sources(pluvexa-bench PRIVATE update_bench.cpp)
target_link_libraries(pluvexa-bench PRIVATE PkgConfig::LIBZIP)
target_compile_definitions(pluvexa-bench PRIVATE PLUVEXA_BENCH_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
