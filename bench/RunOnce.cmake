# Runs one benchmark program once, briefly, as a test: every benchmark runs one iteration (or a few, for
# one that takes less than a millisecond) and the test fails when the program fails, runs no benchmark,
# or a benchmark reports an error, which is how a benchmark says that it no longer measures its work.
#   cmake -DBENCH=<program> -DOUT=<json file> -P RunOnce.cmake
if(NOT BENCH OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DBENCH=<program> -DOUT=<json file> -P RunOnce.cmake")
endif()
file(REMOVE ${OUT})
set(ENV{QUORREL_BENCH_ONCE} 1)
execute_process(
  COMMAND ${BENCH} --benchmark_min_time=0.001 --benchmark_repetitions=1 --benchmark_out=${OUT}
          --benchmark_out_format=json
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BENCH} ended with ${status}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "${BENCH} wrote no results")
endif()
file(READ ${OUT} results)
string(JSON count ERROR_VARIABLE problem LENGTH "${results}" benchmarks)
if(problem OR count EQUAL 0)
  message(FATAL_ERROR "${BENCH} ran no benchmark ${problem}")
endif()
set(failed)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${results}" benchmarks ${i} name)
  string(JSON error ERROR_VARIABLE none GET "${results}" benchmarks ${i} error_occurred)
  if(error)
    string(JSON why ERROR_VARIABLE none GET "${results}" benchmarks ${i} error_message)
    list(APPEND failed "${name}: ${why}")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " lines)
  message(FATAL_ERROR "benchmarks that no longer measure their work:\n  ${lines}")
endif()
message(STATUS "${count} benchmarks ran")
