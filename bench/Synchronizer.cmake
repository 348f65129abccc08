# Benchmarks of one feature.
quorrel_add_bench(bench_synchronizer ${CMAKE_CURRENT_LIST_DIR}/bench_synchronizer.cpp GUI)
