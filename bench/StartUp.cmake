# Start-up of a fresh process: the helper that opens the window and the benchmark that times it.
add_executable(startup_window ${CMAKE_CURRENT_LIST_DIR}/startup_window.cpp)
target_link_libraries(startup_window PRIVATE quorrel_gui)
quorrel_add_bench(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp GUI)
add_dependencies(bench_startup startup_window)
# The first search of a fresh process uses the same helper.
add_dependencies(bench_search startup_window)
