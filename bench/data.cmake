target_sources(pluvexa-bench PRIVATE data_bench.cpp)
target_compile_definitions(pluvexa-bench PRIVATE PLUVEXA_BENCH_SCHEMA="${CMAKE_SOURCE_DIR}/data/schema.sql")
