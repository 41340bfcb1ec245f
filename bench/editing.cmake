target_sources(pluvexa-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/editing_bench.cpp)
