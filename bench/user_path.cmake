# The user's whole cold path (New, OK, the load, the market update, the
# paint) in a child process per run, against a bare parallel pass over the
# same day files; generates its markets with quorvel_genmarket.
quorvel_add_bench(quorvel_user_path_bench ${CMAKE_CURRENT_LIST_DIR}/user_path_bench.cpp UI)
add_dependencies(quorvel_user_path_bench quorvel_genmarket)
