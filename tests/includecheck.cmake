# The include order of Engine/, Classes/ and Shell/ (tools/includecheck): layers, the application
# root and header cycles.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(WW_INCLUDECHECK ${CMAKE_SOURCE_DIR}/tools/includecheck/includecheck.py)
add_test(NAME includecheck.SourceTree COMMAND ${Python3_EXECUTABLE} ${WW_INCLUDECHECK} ${CMAKE_SOURCE_DIR} --quiet)
# The checker's own test runs it over a small tree of planted violations.
target_compile_definitions(tests PRIVATE WW_PYTHON3="${Python3_EXECUTABLE}" WW_INCLUDECHECK="${WW_INCLUDECHECK}")
