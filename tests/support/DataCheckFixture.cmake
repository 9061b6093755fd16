execute_process(COMMAND ${DATACHECK} ${FIXTURE} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_QUIET)
if(NOT code EQUAL 1)
    message(FATAL_ERROR "datacheck exited ${code}, not 1\n${out}")
endif()
set(expected
    "Units/Bad/Broken.plist: does not parse"
    "Units/Bad/Monster.plist: Flyer: component class \"Flyer\" is not registered"
    "Weapons/Wand.plist: WeaponImpacts/0/Class: effect class \"NoSuchEffect\" is not registered"
    "Levels/9-9.plist: Waves/0/ArrayEnemy/0: prefab \"Units/Monsters/Nobody.plist\" does not exist"
    "Units/Bad/Monster.plist: Renderer/Path: skeleton \"NoSkeleton\" does not exist"
    "Units/Bad/Dancer.plist: Renderer/Animation: animation \"Moonwalk\" is not in skeleton \"Dancer\""
    "Units/Bad/Spark.plist: Renderer/Frame: sprite frame \"Missing/frame.png\" does not exist"
    "Units/Bad/Spark.plist: StraightLineProjectile/LaunchSound: sound \"missing_shot.mp3\" does not exist"
    "Units/Bad/Monster.plist: Physics/Shape: shape \"NoSuchShape\" does not exist"
    "Units/Bad/Monster.plist: Info/TitleKey: text key \"NoSuchText\" does not exist"
    "Units/Bad/Monster.plist: Health/MaxHelth: is never read by Health"
    "Units/Bad/Monster.plist: Health/Armor: should be a number"
    "Levels/9-9.plist: Waves/0/ArrayEnemy/1/Line: should be a number"
    "Units/Bad/Bolt.plist: StraightLineProjectile/MaxHit: is never read by StraightLineProjectile"
    "Units/Bad/Bolt.plist: StraightLineProjectile/Penetrate: should be true or false"
    "Weapons/Blunderbuss.plist: Projectile: prefab \"Projectiles/Nothing.plist\" does not exist"
    "Survival/0.plist: Waves1: 3 waves are drawn of its 2 templates"
    "Survival/0.plist: Waves1/1: has no Duration"
    # What reads cleanly but the game cannot build:
    "GamePhysics.plist: builds with: GamePhysics.plist: shape file without \"metadata\" or \"bodies\""
    "Units/Bad/Statue.plist: builds with: atlas file SpineImages/Dancer.atlas not found"
    "Potions/Fizz.plist: builds with: unknown item class \"Drink\""
    "Spells/Dud.plist: builds with: spell Dud has no level 1 (1 levels)")
list(LENGTH expected wanted)
foreach(line IN LISTS expected)
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not reported: ${line}\n--- got:\n${out}")
    endif()
endforeach()
string(REGEX MATCHALL "\n" newlines "${out}")
list(LENGTH newlines lines)
math(EXPR reports "${lines} - 1")
if(NOT reports EQUAL wanted)
    message(FATAL_ERROR "${reports} reports for ${wanted} faults\n${out}")
endif()
