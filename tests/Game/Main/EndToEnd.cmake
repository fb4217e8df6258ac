# Runs the game program as a user would and checks what it leaves behind. Called by ctest with
#   -DCASE=run|no-application|help|bad-option|debug-menu -DDRAVELIN=<program> -DTAVPKG=<package tool>
#   -DDRIVE=<built drive folder> -DWORK=<scratch folder>
# The run works on a copy of the drive folder, so the build's own stays as built.
cmake_minimum_required(VERSION 3.25)

function(fail)
    string(JOIN "" message ${ARGN})
    message(FATAL_ERROR "${message}")
endfunction()

function(run_game out_status out_output)
    execute_process(COMMAND ${DRAVELIN} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
    set(${out_status} "${status}" PARENT_SCOPE)
    set(${out_output} "${stdout}${stderr}" PARENT_SCOPE)
endfunction()

function(expect_text output text)
    string(FIND "${output}" "${text}" position)
    if(position EQUAL -1)
        fail("expected \"${text}\" in the output:\n${output}")
    endif()
endfunction()

# Each line: "Factory ", the class name padded with blanks to 32 characters, " #instances ",
# the count, CR LF. Answers the sum of the counts.
function(check_factory_dump file out_total)
    # Read as text, CMake drops the carriage returns: the bytes tell where they stand.
    file(READ "${file}" hex HEX)
    string(REGEX MATCHALL ".." bytes "${hex}")
    set(previous "")
    foreach(byte IN LISTS bytes)
        if(byte STREQUAL "0a" AND NOT previous STREQUAL "0d")
            fail("${file} has a line that does not end in CR LF")
        endif()
        set(previous "${byte}")
    endforeach()
    if(NOT previous STREQUAL "0a")
        fail("${file} is empty or its last line does not end in CR LF")
    endif()
    file(READ "${file}" dump)
    string(REPLACE "\n" ";" lines "${dump}")
    list(POP_BACK lines)
    set(total 0)
    foreach(line IN LISTS lines)
        string(LENGTH "${line}" length)
        string(SUBSTRING "${line}" 0 8 head)
        string(SUBSTRING "${line}" 8 32 name)
        string(SUBSTRING "${line}" 40 -1 tail)
        if(NOT head STREQUAL "Factory " OR NOT name MATCHES "^T[A-Za-z0-9_]+ *$" OR NOT tail MATCHES "^ #instances ([1-9][0-9]*)$")
            fail("${file}: \"${line}\" is not \"Factory %-32s #instances %d\"")
        endif()
        math(EXPR total "${total} + ${CMAKE_MATCH_1}")
    endforeach()
    expect_text("${dump}" "Factory TApplication                     #instances 1\n")
    set(${out_total} ${total} PARENT_SCOPE)
endfunction()

function(check_png file)
    if(NOT EXISTS "${file}")
        fail("no screenshot ${file}")
    endif()
    file(READ "${file}" header LIMIT 24 HEX)
    # The PNG signature, then the IHDR chunk with 720 x 480.
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452000002d0000001e0$")
        fail("${file} is not a 720 x 480 PNG: ${header}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

if(CASE STREQUAL "run")
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    run_game(status output --headless --frames 120 --no-relaunch --drive "${WORK}/drive"
             --screenshot "${WORK}/last.png")
    if(NOT status EQUAL 0)
        fail("the game ended with status ${status}:\n${output}")
    endif()
    expect_text("${output}" "=== END\nDumping all instances...\n")
    # The application package reads without an error in any of its lines.
    string(FIND "${output}" "_Application_Xbox.xmp (" position)
    if(NOT position EQUAL -1)
        fail("the application package has errors:\n${output}")
    endif()
    check_factory_dump("${WORK}/drive/Factories.txt" total)
    # The attract mode opens with the demo movie, which shows at most one picture a frame: after
    # 120 frames its twelve seconds still play.
    file(READ "${WORK}/drive/Factories.txt" factories)
    expect_text("${factories}" "Factory TMovieXbox                       #instances 1")
    string(REGEX MATCHALL "Instance = 0x[0-9A-F]+, Factory = T[A-Za-z0-9_]+, ID = \\$[0-9A-F]+, Name = [^\n]*\n" instances
           "${output}")
    list(LENGTH instances count)
    if(NOT count EQUAL total)
        fail("${count} instance lines after \"Dumping all instances...\", the factory dump counts ${total}:\n${output}")
    endif()
    # The document reads back with no error and no assertion.
    execute_process(COMMAND ${TAVPKG} --drive "${WORK}/drive" load Instances.xml
                    RESULT_VARIABLE status OUTPUT_VARIABLE document ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR errors MATCHES "Instances.xml \\(|Assertion")
        fail("the package tool does not read Instances.xml cleanly (status ${status}):\n${errors}")
    endif()
    expect_text("${document}" "<TApplication ID=\"Dravelin.Application\"")
    # The game data with the players' profiles, the second player on pad 2.
    expect_text("${document}" "<TGameData ID=\"GameData.Application\"")
    expect_text("${document}" "<Device>INPUT_DEVICE_PAD2</Device>")
    check_png("${WORK}/last.png")
    # The screenshot shows the movie: most of it is the field of one of its three scenes (a bar
    # sweeps across the field; encoding shifts colours a little).
    set(shown 0)
    foreach(field IN ITEMS "16;24;72" "72;16;24" "16;56;24")
        execute_process(COMMAND ${COLOUR_SHARE} "${WORK}/last.png" ${field} 24 OUTPUT_VARIABLE share
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(share GREATER shown)
            set(shown ${share})
        endif()
    endforeach()
    if(shown LESS 50)
        fail("the screenshot does not show the attract movie: at most ${shown}% of it is a scene's field")
    endif()
elseif(CASE STREQUAL "debug-menu")
    # With the arrow keys: into the "Application" page, up to its last entry "Save Object", into
    # it, and Up saves. A writable "Application.xml" takes the document; a missing one leaves it
    # in "Application.xml_checkout".
    foreach(existing IN ITEMS yes no)
        file(REMOVE_RECURSE "${WORK}/drive")
        file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
        set(saved "${WORK}/drive/Application.xml_checkout")
        if(existing)
            file(WRITE "${WORK}/drive/Application.xml" "")
            set(saved "${WORK}/drive/Application.xml")
        endif()
        run_game(status output --headless --frames 30 --no-relaunch --drive "${WORK}/drive"
                 --keys 1:right,2:up,3:right,4:up)
        if(NOT status EQUAL 0)
            fail("the game ended with status ${status}:\n${output}")
        endif()
        if(NOT EXISTS "${saved}")
            fail("the debug menu saved no ${saved}:\n${output}")
        endif()
        file(READ "${saved}" document)
        expect_text("${document}" "<TApplication ID=\"Dravelin.Application\"")
        if(existing AND EXISTS "${WORK}/drive/Application.xml_checkout")
            fail("a writable Application.xml was saved beside itself")
        endif()
    endforeach()
elseif(CASE STREQUAL "no-application")
    file(WRITE "${WORK}/drive/Data/_packages/_Application_Xbox.xmp"
         "<tavPackage ContextMask='1'>\n"
         "<tavIdName Name='Other.Application' Value='$00000042'></tavIdName>\n"
         "<TApplication ID='Other.Application'></TApplication>\n"
         "</tavPackage>\n")
    run_game(status output --headless --frames 10 --no-relaunch --drive "${WORK}/drive")
    if(status EQUAL 0)
        fail("a package without \"Dravelin.Application\" ended with status 0:\n${output}")
    endif()
    expect_text("${output}" "Assertion (g_pTheApp != NULL) failed!")
    expect_text("${output}" "=== END\n")
elseif(CASE STREQUAL "help")
    run_game(status output --help)
    if(NOT status EQUAL 0)
        fail("--help ended with status ${status}")
    endif()
    expect_text("${output}" "usage: dravelin [options]")
elseif(CASE STREQUAL "bad-option")
    run_game(status output --frames none)
    if(NOT status EQUAL 2)
        fail("a bad option ended with status ${status}")
    endif()
    expect_text("${output}" "--frames: 'none' is not a whole number of frames from 1")
else()
    fail("unknown case ${CASE}")
endif()
