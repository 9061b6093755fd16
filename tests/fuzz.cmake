# The libFuzzer targets of tests/fuzz, built only by ./fuzz (clang, sanitizers, build/fuzz).
option(WW_FUZZ "Build the libFuzzer targets in tests/fuzz (./fuzz)" OFF)
if(WW_FUZZ)
    add_subdirectory(${CMAKE_SOURCE_DIR}/tests/fuzz ${CMAKE_BINARY_DIR}/fuzz-targets)
endif()
