# The start to a reopened chart (session and cache present) against a bare
# Qt window's start, each a fresh process; generates its market with
# quorvel_genmarket.
quorvel_add_bench(quorvel_restore_bench ${CMAKE_CURRENT_LIST_DIR}/restore_bench.cpp UI)
add_dependencies(quorvel_restore_bench quorvel_genmarket)
