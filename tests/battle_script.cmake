# A scripted battle, headless: the hero shoots until the crossbow runs dry and reloads, casts
# Meteor once it has charged, and the run ends cleanly without a data error.
# A player who has seen the tutorials: their overlays would take the script's touches.
add_test(NAME battle.ScriptDataWithTutorialsDone
         COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/tutorials_done/UserDefault.plist
                 ${CMAKE_BINARY_DIR}/battle-script-data/UserDefault.plist)
set_tests_properties(battle.ScriptDataWithTutorialsDone PROPERTIES FIXTURES_SETUP battle_script_data)
add_test(NAME battle.ScriptedFireReloadCast
         COMMAND wallwarden --headless --level 1-1 --seed 3 --frames 1700 --fixed-dt 0.0166667
                 --script ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/fire_reload_cast.script
                 --data-dir ${CMAKE_BINARY_DIR}/battle-script-data)
set_tests_properties(battle.ScriptedFireReloadCast PROPERTIES
    FIXTURES_REQUIRED battle_script_data
    PASS_REGULAR_EXPRESSION "use_spell/Meteor"
    FAIL_REGULAR_EXPRESSION "E/assert")
