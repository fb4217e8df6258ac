# Refuses an include that runs up the layers: Platform -> Kits -> TAV -> Game/Engine -> Game/Main.
# Run as a script (cmake -DSOURCE_DIR=<the folder that holds the layers> -P CheckLayers.cmake); it
# names every offending file and line, and fails when there is one.

# Each rule: a folder under SOURCE_DIR, then the include prefixes that its files must not use.
set(rules
    "Platform|Kits/,TAV/,Game/"
    "Kits|TAV/,Game/"
    "TAV|Game/"
    "Game/Engine|Game/Main/")

if(NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "CheckLayers: no source folder ${SOURCE_DIR}")
endif()

set(offences "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(POP_FRONT parts folder)
    string(REPLACE "," ";" forbidden "${parts}")
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(include IN LISTS includes)
            foreach(prefix IN LISTS forbidden)
                if(include MATCHES "\"${prefix}")
                    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
                    string(STRIP "${include}" include)
                    string(APPEND offences "\n  ${name}: ${include} (${folder} lies below ${prefix})")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(offences)
    message(FATAL_ERROR "An include runs up the layers:${offences}")
endif()
