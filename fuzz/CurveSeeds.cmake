# Seeds of the curve and spline file targets, written at build time from the text sources in
# seeds/<name>/ into <build>/fuzz/seeds/<name>/ (targets curve_file_seeds, spline_file_seeds).
foreach(name IN ITEMS curve_file spline_file)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/seeds/${name}/*.txt)
    dravelin_write_curve_files(${name}_seeds OUTPUT_DIR ${CMAKE_BINARY_DIR}/fuzz/seeds/${name} SOURCES ${sources})
endforeach()
