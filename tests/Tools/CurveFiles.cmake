# Curve and spline files: the writers feed the reader tests of both suites; the dump's tests run
# in the game suite, which holds every reader.
target_link_libraries(tests_framework PRIVATE dravelin_curvefiles)
target_link_libraries(tests_game PRIVATE dravelin_curvefiles)
target_sources(tests_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CurveFilesTest.cpp)

# Until the fuzz targets are registered with the fuzz build, each runs over its seeds (written
# by the writers) and damaged copies of them, here.
include(${PROJECT_SOURCE_DIR}/fuzz/CurveSeeds.cmake)
dravelin_get_layers(layers)
foreach(target IN ITEMS CurveFile:curve_file SplineFile:spline_file)
    string(REPLACE ":" ";" parts ${target})
    list(GET parts 0 source)
    list(GET parts 1 name)
    add_executable(${name}_seedrun ${PROJECT_SOURCE_DIR}/fuzz/${source}Fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/FuzzSeedRun.cpp)
    dravelin_target_conventions(${name}_seedrun)
    dravelin_link_layers(${name}_seedrun ${layers})
    add_dependencies(${name}_seedrun ${name}_seeds)
    add_test(NAME FuzzSeeds.${name} COMMAND ${name}_seedrun ${CMAKE_BINARY_DIR}/fuzz/seeds/${name})
    set_tests_properties(FuzzSeeds.${name} PROPERTIES LABELS fuzz)
endforeach()
