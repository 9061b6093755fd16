# The shell's screenshot test starts the wallwarden program, so the test binary needs it built.
add_dependencies(tests wallwarden)
