# Half a minute of a battle played by the autoplay player and recorded replays with the same seed
# to the same digests; another seed gives other digests.
add_test(NAME replay.RecordedAutoplayBattleReplaysToTheSameDigests
         COMMAND ${CMAKE_COMMAND} -DWALLWARDEN=$<TARGET_FILE:wallwarden> -DWORK=${CMAKE_BINARY_DIR}/replay-test
                 -DLEVEL=1-1 -DSEED=3 -DOTHER_SEED=4 -DFRAMES=1800
                 -DSETTINGS=${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/tutorials_done/UserDefault.plist
                 -P ${CMAKE_SOURCE_DIR}/tests/support/ReplayCheck.cmake)
set_tests_properties(replay.RecordedAutoplayBattleReplaysToTheSameDigests PROPERTIES TIMEOUT 600)
# A headless autoplay battle that ends (the hero killed by the dev key) prints its result line
# and ends the run with exit code 0.
add_test(NAME replay.AutoplayBattlePrintsItsResultAndEnds
         COMMAND wallwarden --headless --autoplay --dev --level 1-1 --seed 3 --frames 3000
                 --script ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/kill_hero.script
                 --data-dir ${CMAKE_BINARY_DIR}/replay-result-data)
set_tests_properties(replay.AutoplayBattlePrintsItsResultAndEnds PROPERTIES
    PASS_REGULAR_EXPRESSION "battle: level=1-1 hero=Witcher seed=3 result=defeat time=[0-9]+\\.[0-9] kills=[0-9]+ wall=[0-9]+/[0-9]+ hero=0/100"
    FAIL_REGULAR_EXPRESSION "E/assert")
# Headless autoplay of a level that does not exist ends with exit code 2.
add_test(NAME replay.AutoplayOfAMissingLevelExitsWith2
         COMMAND ${CMAKE_COMMAND} -DWALLWARDEN=$<TARGET_FILE:wallwarden> -DWORK=${CMAKE_BINARY_DIR}/replay-missing
                 -P ${CMAKE_SOURCE_DIR}/tests/support/MissingLevelCheck.cmake)
# The autoplay player wins the first level with the witcher, well within its time.
add_test(NAME replay.AutoplayWinsTheFirstLevel
         COMMAND wallwarden --headless --autoplay --level 1-1 --hero Witcher --seed 3 --frames 20000
                 --data-dir ${CMAKE_BINARY_DIR}/replay-victory-data)
set_tests_properties(replay.AutoplayWinsTheFirstLevel PROPERTIES
    PASS_REGULAR_EXPRESSION "battle: level=1-1 hero=Witcher seed=3 result=victory time=[0-9.]+ kills=[1-9][0-9]* wall="
    FAIL_REGULAR_EXPRESSION "E/assert")
# The other two heroes win it as well, each with its own weapon and spells.
foreach(hero_seed Gnome:1 Wizard:3)
    string(REPLACE ":" ";" hero_seed ${hero_seed})
    list(GET hero_seed 0 hero)
    list(GET hero_seed 1 seed)
    add_test(NAME replay.AutoplayWinsTheFirstLevelWith${hero}
             COMMAND wallwarden --headless --autoplay --level 1-1 --hero ${hero} --seed ${seed} --frames 20000
                     --data-dir ${CMAKE_BINARY_DIR}/replay-victory-${hero}-data)
    set_tests_properties(replay.AutoplayWinsTheFirstLevelWith${hero} PROPERTIES
        PASS_REGULAR_EXPRESSION "battle: level=1-1 hero=${hero} seed=${seed} result=victory time=[0-9.]+ kills=[1-9][0-9]* wall="
        FAIL_REGULAR_EXPRESSION "E/assert")
endforeach()
# The generated survival level plays headless under the autoplay player for a while (its first
# groups spawning without a data error) and, the hero killed by the dev key, prints its result.
add_test(NAME replay.AutoplaySurvivalPlaysAndPrintsItsResult
         COMMAND wallwarden --headless --autoplay --dev --level survival --seed 2 --frames 15000
                 --script ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/kill_hero_after_200_seconds.script
                 --data-dir ${CMAKE_BINARY_DIR}/replay-survival-data)
set_tests_properties(replay.AutoplaySurvivalPlaysAndPrintsItsResult PROPERTIES
    PASS_REGULAR_EXPRESSION "battle: level=Survival hero=Witcher seed=2 result=defeat time=[0-9]+\\.[0-9] kills=[1-9][0-9]* wall="
    FAIL_REGULAR_EXPRESSION "E/assert")
