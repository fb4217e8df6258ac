# The layer check passes a tree whose includes run down and refuses one whose engine includes the
# game's Main, naming the file and the include. Run as a script with CHECK (the check) and
# WORK_DIR (a folder of the build tree for the small trees it writes).
set(root "${WORK_DIR}/CheckLayersTest")
file(REMOVE_RECURSE "${root}")

function(run_check out_rc out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

file(WRITE "${root}/Game/Engine/Scene/Body.h" "#include \"Game/Engine/Scene/Node.h\"\n#include \"TAV/Core/Instance.h\"\n")
file(WRITE "${root}/Game/Main/Actors/Level.cpp" "#include \"Game/Engine/Scene/Body.h\"\n")
run_check(rc text)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "A tree whose includes run down was refused:\n${text}")
endif()

file(WRITE "${root}/Game/Engine/ActorSystem/Actor.cpp" "#include \"Game/Main/Actors/GameLevel.h\"\n")
run_check(rc text)
if(rc EQUAL 0 OR NOT text MATCHES "Game/Engine/ActorSystem/Actor.cpp: #include \"Game/Main/Actors/GameLevel.h\"")
    message(FATAL_ERROR "An engine file that includes the game's Main was not refused by name:\n${text}")
endif()
file(REMOVE_RECURSE "${root}")
