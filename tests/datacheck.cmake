# Every shipped prefab, weapon, projectile, spell, item, potion, level and survival template reads
# cleanly: no report at all.
if(TARGET datacheck)
    add_test(NAME datacheck.GameResources COMMAND datacheck ${CMAKE_SOURCE_DIR}/GameResources --quiet)
    # The fixture holds one of each fault; each must be reported with its file and key path.
    add_test(NAME datacheck.ReportsEachFaultOfItsFixture
             COMMAND ${CMAKE_COMMAND} -DDATACHECK=$<TARGET_FILE:datacheck>
                     -DFIXTURE=${CMAKE_SOURCE_DIR}/tests/fixtures/datacheck
                     -P ${CMAKE_SOURCE_DIR}/tests/support/DataCheckFixture.cmake)
endif()
