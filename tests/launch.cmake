# The whole launch, headless: the loading screen fills and hands over to the first screen
# within 300 fixed frames, without a data error.
add_test(NAME launch.HeadlessReachesFirstScreen
         COMMAND wallwarden --headless --frames 300 --seed 1 --data-dir ${CMAKE_BINARY_DIR}/launch-test-data)
set_tests_properties(launch.HeadlessReachesFirstScreen PROPERTIES
    PASS_REGULAR_EXPRESSION "switching to the first screen"
    FAIL_REGULAR_EXPRESSION "E/assert")
# --seed reaches the game through the shell bridge ("random_seed"), read at the first launch step.
add_test(NAME launch.SeedReachesTheGame
         COMMAND wallwarden --headless --frames 1 --seed 1234 --data-dir ${CMAKE_BINARY_DIR}/launch-seed-data)
set_tests_properties(launch.SeedReachesTheGame PROPERTIES PASS_REGULAR_EXPRESSION "Random seed 1234 \\(from the shell\\)")
