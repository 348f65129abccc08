# Benchmarks of one feature.
quorrel_add_bench(bench_mylinks ${CMAKE_CURRENT_LIST_DIR}/bench_mylinks.cpp GUI)
target_compile_definitions(bench_mylinks PRIVATE QUORREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
