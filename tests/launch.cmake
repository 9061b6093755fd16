# The whole launch, headless: the loading screen fills and hands over to the first screen
# within 300 fixed frames, without a data error.
add_test(NAME launch.HeadlessReachesFirstScreen
         COMMAND wallwarden --headless --frames 300 --seed 1 --data-dir ${CMAKE_BINARY_DIR}/launch-test-data)
set_tests_properties(launch.HeadlessReachesFirstScreen PROPERTIES
    PASS_REGULAR_EXPRESSION "switching to the first screen"
    FAIL_REGULAR_EXPRESSION "E/assert")
