target_sources(pluvexa-bench PRIVATE calc_bench.cpp)
