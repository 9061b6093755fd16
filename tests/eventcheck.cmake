# No game event name is written as a string literal outside the event table (Classes/app/GameEvents.h).
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
    add_test(NAME eventcheck.Classes
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/eventcheck/eventcheck.py ${CMAKE_SOURCE_DIR})
    # A planted literal is reported by file and line; names in comments and look-alike literals
    # are not.
    add_test(NAME eventcheck.ReportsPlantedLiteral
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/eventcheck/eventcheck.py
                     ${CMAKE_SOURCE_DIR}/tests/fixtures/eventcheck)
    set_tests_properties(eventcheck.ReportsPlantedLiteral PROPERTIES
        PASS_REGULAR_EXPRESSION "Classes/units/Planted.h:4: event name \"UnitDeath\""
        FAIL_REGULAR_EXPRESSION "Innocent.h|Planted.h:2:")
endif()
