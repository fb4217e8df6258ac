# The layer check passes a tree whose includes run down or stay within a layer, refuses by name
# every include that runs up (each folder against each layer above it, in both include forms, a
# quoted path that climbs out of its folder, and a path that climbs in its middle), and refuses a folder or a file that has no place
# in the layers. Run as a script with CHECK (the check) and WORK_DIR (a folder of the build tree
# for the small trees it writes).
set(root "${WORK_DIR}/CheckLayersTest")
file(REMOVE_RECURSE "${root}")

function(run_check out_rc out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# The offending files of one run: each case a file, its text and the line the check must print.
set(cases "")
macro(add_case file content expected)
    list(LENGTH cases n)
    list(APPEND cases ${n})
    set(case_${n}_file "${file}")
    set(case_${n}_content "${content}")
    set(case_${n}_expected "${expected}")
endmacro()

# Writes every case's file into the tree, expects the check to fail naming each, then removes the
# files with the folders they made.
function(expect_refusals)
    set(made "")
    foreach(n IN LISTS cases)
        set(top "${case_${n}_file}")
        get_filename_component(folder "${top}" DIRECTORY)
        while(folder AND NOT IS_DIRECTORY "${root}/${folder}")
            set(top "${folder}")
            get_filename_component(folder "${folder}" DIRECTORY)
        endwhile()
        list(APPEND made "${root}/${top}")
        file(WRITE "${root}/${case_${n}_file}" "${case_${n}_content}")
    endforeach()
    run_check(rc text)
    if(rc EQUAL 0)
        message(FATAL_ERROR "A tree with offending files passed:\n${text}")
    endif()
    foreach(n IN LISTS cases)
        string(FIND "${text}" "${case_${n}_expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${case_${n}_file} holding\n${case_${n}_content}was not refused with\n"
                                "  ${case_${n}_expected}\n${text}")
        endif()
    endforeach()
    file(REMOVE_RECURSE ${made})
endfunction()

# The layers bottom up, each folder with a file of its own.
set(layers
    "Platform"
    "Kits"
    "TAV"
    "Game/Engine,Game/Graphics,Game/Shader,Game/SolidSupport,Game/System"
    "Game/Main")

# A tree whose every folder includes the layer below it, its neighbours in its own layer, and the
# system, in both forms.
set(below "")
foreach(layer IN LISTS layers)
    string(REPLACE "," ";" folders "${layer}")
    foreach(folder IN LISTS folders)
        set(text "#include <vector>\n#include <SDL2/SDL.h>\n")
        foreach(other IN LISTS below folders)
            string(APPEND text "#include \"${other}/Part.h\"\n#include <${other}/Part.h>\n")
        endforeach()
        file(WRITE "${root}/${folder}/Part.h" "${text}")
    endforeach()
    set(below "${folders}")
endforeach()
file(WRITE "${root}/CMakeLists.txt" "")
file(WRITE "${root}/Game/CMakeLists.txt" "")
run_check(rc text)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "A tree whose includes run down was refused:\n${text}")
endif()

# Each folder against each folder of every layer above it.
set(above_all "")
list(REVERSE layers)
foreach(layer IN LISTS layers)
    string(REPLACE "," ";" folders "${layer}")
    foreach(folder IN LISTS folders)
        foreach(above IN LISTS above_all)
            string(MAKE_C_IDENTIFIER "${above}" name)
            set(file "${folder}/Sub/Quoted${name}.cpp")
            add_case("${file}" "#include \"${above}/Part.h\"\n"
                     "${file}: #include \"${above}/Part.h\" (${folder} lies below ${above})")
            set(file "${folder}/Sub/Angled${name}.cpp")
            add_case("${file}" "#include <${above}/Part.h>\n"
                     "${file}: #include <${above}/Part.h> (${folder} lies below ${above})")
        endforeach()
    endforeach()
    list(APPEND above_all ${folders})
endforeach()

# Spaces where the preprocessor allows them, and a path that climbs out of its own folder.
add_case("Game/Engine/Scene/Body.h" "  #  include  <Game/Main/Actors/GameLevel.h>\n"
         "Game/Engine/Scene/Body.h: #  include  <Game/Main/Actors/GameLevel.h> (Game/Engine lies below Game/Main)")
add_case("Game/Graphics/Xbox/Device.cpp" "#include \"../../Main/Actors/GameLevel.h\"\n"
         "Game/Graphics/Xbox/Device.cpp: #include \"../../Main/Actors/GameLevel.h\" (Game/Graphics lies below Game/Main)")
# Paths that climb in their middle or start at the file's own folder land where they lead.
add_case("Game/Engine/Scene/Middle.cpp" "#include \"Game/Engine/../Main/Actors/Up.h\"\n"
         "Game/Engine/Scene/Middle.cpp: #include \"Game/Engine/../Main/Actors/Up.h\" (Game/Engine lies below Game/Main)")
add_case("Game/Engine/Scene/MiddleAngled.cpp" "#include <Game/Engine/../Main/Actors/Up.h>\n"
         "Game/Engine/Scene/MiddleAngled.cpp: #include <Game/Engine/../Main/Actors/Up.h> (Game/Engine lies below Game/Main)")
add_case("Game/Engine/Scene/Here.cpp" "#include \"./../../Main/Actors/Up.h\"\n"
         "Game/Engine/Scene/Here.cpp: #include \"./../../Main/Actors/Up.h\" (Game/Engine lies below Game/Main)")

# A folder or a source file with no place, at the top and inside a folder split among layers.
add_case("Tools/Extra/Tool.cpp" "#include \"TAV/Part.h\"\n" "Tools has no place in the layer order")
add_case("Game/Editor/Panel.h" "#include \"Game/Main/Part.h\"\n" "Game/Editor has no place in the layer order")
add_case("Game/Loose.cpp" "" "Game/Loose.cpp has no place in the layer order")
add_case("Loose.h" "" "Loose.h has no place in the layer order")
expect_refusals()
run_check(rc text)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The tree was refused once the offending files were gone:\n${text}")
endif()
file(REMOVE_RECURSE "${root}")
