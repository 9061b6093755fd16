# A program that loads the profile and returns from main must end cleanly: services that others
# unregister from outlive them.
if(TARGET exitcheck)
    add_test(NAME exitcheck.ProfileLoadedThenReturnFromMain
             COMMAND exitcheck ${CMAKE_BINARY_DIR}/exitcheck-data ${CMAKE_SOURCE_DIR}/GameResources
                     ${WW_GENERATED_RESOURCES_DIR})
    set_tests_properties(exitcheck.ProfileLoadedThenReturnFromMain PROPERTIES
        FAIL_REGULAR_EXPRESSION "ERROR: AddressSanitizer|runtime error|E/assert")
endif()
