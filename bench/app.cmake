# The main window's benchmarks need a QApplication, so they have their own executable.
add_executable(pluvexa-bench-app app_bench.cpp)
target_include_directories(pluvexa-bench-app PRIVATE ${CMAKE_SOURCE_DIR}/src ${PLUVEXA_GENERATED_DIR})
target_link_libraries(pluvexa-bench-app PRIVATE pluvexa_ui benchmark::benchmark)
add_dependencies(pluvexa-bench-app pluvexa-dbtool)
target_compile_definitions(pluvexa-bench-app PRIVATE
  PLUVEXA_DBTOOL="$<TARGET_FILE:pluvexa-dbtool>" PLUVEXA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Start-up probes for bench/startup_timing.py: the real window and a bare Qt window, each
# printing the milliseconds from its launch to its first shown content.
add_executable(pluvexa-startup-probe startup_probe.cpp)
target_include_directories(pluvexa-startup-probe PRIVATE ${CMAKE_SOURCE_DIR}/src ${PLUVEXA_GENERATED_DIR})
target_link_libraries(pluvexa-startup-probe PRIVATE pluvexa_ui pluvexa_storm_resource)
add_executable(bare-window-probe bare_window_probe.cpp)
target_link_libraries(bare-window-probe PRIVATE Qt6::Widgets)
