file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${WALLWARDEN} --headless --autoplay --level 9-9 --seed 1 --data-dir ${WORK}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
if(NOT code EQUAL 2)
    message(FATAL_ERROR "exit ${code}, not 2")
endif()
