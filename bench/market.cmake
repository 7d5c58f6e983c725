# The market update over a generated 2000-company, 10-year market.
quorvel_add_bench(quorvel_market_bench market_bench.cpp UI)
add_dependencies(quorvel_market_bench quorvel_genmarket)
target_compile_definitions(quorvel_market_bench PRIVATE
  QUORVEL_GENMARKET="$<TARGET_FILE:quorvel_genmarket>")
