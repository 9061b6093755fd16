# Every layout shipped under GameResources must read cleanly.
if(TARGET layoutcheck)
    add_test(NAME layoutcheck.GameResources
             COMMAND layoutcheck ${CMAKE_SOURCE_DIR}/GameResources
                     --classes ${CMAKE_SOURCE_DIR}/tools/layoutcheck/known_classes.txt
                     --repeatable ${CMAKE_SOURCE_DIR}/tools/layoutcheck/repeatable_members.txt --quiet)
endif()
if(TARGET layoutcheck)
    # The reader's broken fixtures must make the validator fail.
    add_test(NAME layoutcheck.ReportsBrokenFixtures
             COMMAND layoutcheck ${CMAKE_SOURCE_DIR}/tests/fixtures/layout --class Screen --class Panel --quiet)
    set_tests_properties(layoutcheck.ReportsBrokenFixtures PROPERTIES WILL_FAIL TRUE)
endif()
