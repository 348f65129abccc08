# Benchmarks of the category exports.
quorrel_add_bench(bench_exports ${CMAKE_CURRENT_LIST_DIR}/bench_exports.cpp GUI)
