# Benchmarks of the charts (bench_charts): the drawing alone, and vorlind-chart on a file
# at the week limit. Included by bench/CMakeLists.txt.
add_executable(bench_charts ${CMAKE_CURRENT_LIST_DIR}/charts_bench.cpp)
target_link_libraries(bench_charts PRIVATE vorlind_options vorlind_app benchmark::benchmark benchmark::benchmark_main)
add_dependencies(bench_charts vorlind-chart vorlind_driver_files)
