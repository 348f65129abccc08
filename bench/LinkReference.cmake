# Benchmarks of one feature.
quorrel_add_bench(bench_linkreference ${CMAKE_CURRENT_LIST_DIR}/bench_linkreference.cpp GUI)
add_dependencies(bench_linkreference linkreference_workbook)
target_compile_definitions(bench_linkreference PRIVATE LINKREF_WORKBOOK="${QUORREL_LINKREF_WORKBOOK}")
