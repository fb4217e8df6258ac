# Curve and spline files: the writers feed the reader tests of both suites; the dump's tests run
# in the game suite, which holds every reader.
target_link_libraries(tests_framework PRIVATE dravelin_curvefiles)
target_link_libraries(tests_game PRIVATE dravelin_curvefiles)
target_sources(tests_game PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CurveFilesTest.cpp)
