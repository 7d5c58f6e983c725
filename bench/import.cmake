# quorvel-import over 619,040 rows against counting their lines (see README).
quorvel_add_bench(import_bench ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp)
# The same inputs written out, for timing the quorvel-import program itself.
add_executable(quorvel_gen_import_csv ${CMAKE_CURRENT_LIST_DIR}/gen_import_csv.cpp)
set_target_properties(quorvel_gen_import_csv PROPERTIES AUTOMOC OFF AUTORCC OFF)
