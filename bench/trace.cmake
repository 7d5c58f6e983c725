quorvel_add_bench(quorvel_trace_bench ${CMAKE_CURRENT_LIST_DIR}/trace_bench.cpp UI)
