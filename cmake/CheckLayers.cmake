# Refuses an include that runs up the layers, and a folder that has no place in them. Run as a
# script (cmake -DSOURCE_DIR=<the folder that holds the layers> -P CheckLayers.cmake); it names
# every offending file, include and folder, and fails when there is one.

# The layers, bottom up; the folders of one layer may include each other. The game's engine and
# the subsystems it builds on (graphics, shaders, collision support, system) lie below the game's
# Main, which the engine reaches only through interfaces of its own.
set(layers
    "Platform"
    "Kits"
    "TAV"
    "Game/Engine,Game/Graphics,Game/Shader,Game/SolidSupport,Game/System"
    "Game/Main")

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "CheckLayers: no source folder ${SOURCE_DIR}")
endif()

# layer_of_<folder> holds the folder's layer; split_<folder> marks a folder whose subfolders lie
# in layers of their own (Game), and split_ the source folder itself.
set(index 0)
set(split_ TRUE)
foreach(layer IN LISTS layers)
    string(REPLACE "," ";" members "${layer}")
    foreach(folder IN LISTS members)
        set(layer_of_${folder} ${index})
        string(REGEX MATCHALL "[^/]+" parts "${folder}")
        list(POP_BACK parts)
        set(above "")
        foreach(part IN LISTS parts)
            string(APPEND above "${part}")
            set(split_${above} TRUE)
            string(APPEND above "/")
        endforeach()
    endforeach()
    math(EXPR index "${index} + 1")
endforeach()

# The placed folder that holds a path relative to SOURCE_DIR; empty when none does. The includes
# keep theirs in folder_of_<path>, since most paths are included many times.
function(folder_of path out)
    string(REGEX MATCHALL "[^/]+" parts "${path}")
    set(prefix "")
    set(found "")
    foreach(part IN LISTS parts)
        string(APPEND prefix "${part}")
        if(DEFINED layer_of_${prefix})
            set(found "${prefix}")
        endif()
        string(APPEND prefix "/")
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(source_pattern "\\.(h|hpp|inl|c|cc|cpp)$")
set(offences "")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT entries)
foreach(entry IN LISTS entries)
    set(path "${SOURCE_DIR}/${entry}")
    if(NOT IS_DIRECTORY "${path}" AND NOT entry MATCHES "${source_pattern}")
        continue()
    endif()
    folder_of("${entry}" folder)
    if(NOT folder)
        # Named once, at the outermost folder that has no place; a folder split among layers is
        # placed through its subfolders.
        get_filename_component(parent "${entry}" DIRECTORY)
        if(NOT split_${entry} AND split_${parent})
            string(APPEND offences "\n  ${entry} has no place in the layer order")
        endif()
        continue()
    endif()
    if(IS_DIRECTORY "${path}")
        continue()
    endif()
    # Both include forms. A quoted path is looked for in the file's own folder first, as the
    # compiler does: when it starts there ("./", "../") or names a file there. Every path is
    # normalised before its folder is looked up, so that one climbing in its middle
    # ("Game/Engine/../Main/...") is placed where it lands.
    get_filename_component(here "${path}" DIRECTORY)
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${include}")
        set(base "${SOURCE_DIR}")
        if(include MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND
           (target MATCHES "^\\.\\.?/" OR EXISTS "${here}/${target}"))
            set(base "${here}")
        endif()
        get_filename_component(resolved "${target}" ABSOLUTE BASE_DIR "${base}")
        file(RELATIVE_PATH target "${SOURCE_DIR}" "${resolved}")
        if(NOT DEFINED folder_of_${target})
            folder_of("${target}" folder_of_${target})
        endif()
        set(above "${folder_of_${target}}")
        if(above AND layer_of_${above} GREATER layer_of_${folder})
            string(STRIP "${include}" include)
            string(APPEND offences "\n  ${entry}: ${include} (${folder} lies below ${above})")
        endif()
    endforeach()
endforeach()

if(offences)
    message(FATAL_ERROR "The layers are not kept:${offences}")
endif()
