# The company series load over a generated 10-year, 2000-company market, the
# time to read the bytes it scans, and opening the selection dialog's list.
quorvel_add_bench(company_bench ${CMAKE_CURRENT_LIST_DIR}/company_bench.cpp UI)
add_dependencies(company_bench quorvel_genmarket)
target_compile_definitions(company_bench PRIVATE
  QUORVEL_GENMARKET="$<TARGET_FILE:quorvel_genmarket>")

# Finding a company's line in a day file, per byte.
quorvel_add_bench(record_reader_bench ${CMAKE_CURRENT_LIST_DIR}/record_reader_bench.cpp)
