# The inputs for timing quorvel-import against wc -l (see README).
add_executable(quorvel_gen_import_csv ${CMAKE_CURRENT_LIST_DIR}/gen_import_csv.cpp)
set_target_properties(quorvel_gen_import_csv PROPERTIES AUTOMOC OFF AUTORCC OFF)
