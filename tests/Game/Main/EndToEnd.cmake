# Runs the game program as a user would and checks what it leaves behind. Called by ctest with
#   -DCASE=run|game|autoplay|sound|no-sound|no-application|unreadable-level|frame-cap|help|bad-option|debug-menu
#   -DDRAVELIN=<program>
#   -DTAVPKG=<package tool> -DCOLOUR_SHARE=<colour-share> -DSOUND_LEVEL=<sound-level>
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

# The closing report of the frames shown, in all and per phase of the run.
function(expect_frame_rates output)
    expect_text("${output}" "Frames presented: ")
    foreach(phase IN LISTS ARGN)
        if(NOT output MATCHES "Frame rate: ${phase} [1-9][0-9]* in [0-9.]+ s, [0-9.]+ per second")
            fail("no frame rate of the ${phase}:\n${output}")
        endif()
    endforeach()
endfunction()

# The run ended quietly: no registered pointer outlived the instance it pointed at, neither while
# the game ran nor while its packages ended.
function(expect_no_dangling_pointer output)
    string(REGEX MATCHALL "WARNING: Instance [^\n]*\n[^\n]*\n" warnings "${output}")
    if(NOT warnings STREQUAL "")
        string(JOIN "" text ${warnings})
        fail("instances died while still referenced:\n${text}")
    endif()
endfunction()

function(check_png file)
    if(NOT EXISTS "${file}")
        fail("no screenshot ${file}")
    endif()
    file(READ "${file}" header LIMIT 24 HEX)
    # The PNG signature, then the IHDR chunk with 720 x 540: the picture at the window's 4:3.
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452000002d00000021c$")
        fail("${file} is not a 720 x 540 PNG: ${header}")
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
    expect_frame_rates("${output}" "attract movie")
    # The movie shows a picture only when one is due, and a frame without one takes its turn at the
    # display all the same: 120 frames last at least 119 sixtieths of a second.
    if(NOT output MATCHES "Frame rate: attract movie [0-9]+ in ([0-9]+\\.[0-9]) s" OR CMAKE_MATCH_1 VERSION_LESS 1.9)
        fail("120 frames of the attract movie passed in less than 2 s:\n${output}")
    endif()
    expect_no_dangling_pointer("${output}")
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
elseif(CASE STREQUAL "game")
    # The attract movie to its end (one picture a frame: about 300 frames), then the game package
    # with the demo level and player 1's fighter, which flies on until the frame cap ends the main
    # loop: with a fighter in play the game does not end by itself. A fixed step keeps the run
    # short and the same each time.
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    execute_process(COMMAND ${DRAVELIN} --headless --no-relaunch --fixed-step 0.1 --frames 450 --drive "${WORK}/drive"
                            --screenshot "${WORK}/last.png"
                    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 600)
    set(output "${stdout}${stderr}")
    if(NOT status EQUAL 0)
        fail("the game ended with status ${status}:\n${output}")
    endif()
    expect_text("${output}" "=== END\nDumping all instances...\n")
    expect_frame_rates("${output}" "attract movie" "game")
    expect_no_dangling_pointer("${output}")
    foreach(package IN ITEMS _Application_Xbox.xmp _Game.xmp _Level01.xmp)
        string(FIND "${output}" "${package} (" position)
        if(NOT position EQUAL -1)
            fail("the package ${package} has errors:\n${output}")
        endif()
    endforeach()
    string(FIND "${output}" "Assertion (" position)
    if(NOT position EQUAL -1)
        fail("the course asserted:\n${output}")
    endif()
    file(READ "${WORK}/drive/Factories.txt" factories)
    expect_text("${factories}" "Factory TGameLevel                       #instances 1")
    # One fighter per player, each with its controller.
    expect_text("${factories}" "Factory TFighterActor                    #instances 2")
    expect_text("${factories}" "Factory TInputControllerFighter          #instances 2")
    expect_text("${factories}" "Factory TGameLevelData                   #instances 1")
    string(FIND "${factories}" "Factory TMovieXbox " position)
    if(NOT position EQUAL -1)
        fail("the attract movie still lives at the end:\n${factories}")
    endif()
    # The last frame drawn is the game's: the demo level, not black.
    check_png("${WORK}/last.png")
    execute_process(COMMAND ${COLOUR_SHARE} "${WORK}/last.png" "0;0;0" 24 OUTPUT_VARIABLE black
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(black GREATER 10)
        fail("${black}% of the last frame is black")
    endif()
elseif(CASE STREQUAL "autoplay")
    # With the autopilot at the pads the attract movie plays to its end untouched (about 300
    # frames), then the autopilot flies, aims and fires through the first waves of the level until
    # the frame cap. The summary of the game's events closes the run, one line per kind.
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    execute_process(COMMAND ${DRAVELIN} --headless --no-relaunch --autoplay --fixed-step 0.1 --frames 600
                            --drive "${WORK}/drive"
                    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 600)
    set(output "${stdout}${stderr}")
    if(NOT status EQUAL 0)
        fail("the game ended with status ${status}:\n${output}")
    endif()
    string(FIND "${output}" "Assertion (" position)
    if(NOT position EQUAL -1)
        fail("the autopilot's run asserted:\n${output}")
    endif()
    # The level, with its live enemies and bullets, ends with the packages.
    expect_no_dangling_pointer("${output}")
    string(REGEX MATCHALL "Game events: [A-Za-z]+ [0-9]+\n" summary "${output}")
    if(summary STREQUAL "")
        fail("no summary of the game's events:\n${output}")
    endif()
    foreach(kind IN ITEMS SectionEntered WaveStarted EnemySpawned ShotFired EnemyHit EnemyShotFired)
        if(NOT output MATCHES "Game events: ${kind} ([0-9]+)\n" OR CMAKE_MATCH_1 EQUAL 0)
            fail("no ${kind} in the autopilot's run:\n${summary}")
        endif()
    endforeach()
    # Player 1's fighter is in play to the end, with the lives it has left.
    if(NOT output MATCHES "Game events: LivesLeft Fighter1.Game ([0-9]+)\n" OR CMAKE_MATCH_1 EQUAL 0)
        fail("no lives left for player 1's fighter in the summary:\n${output}")
    endif()
    # The shots, the fighters' and the enemies', are counted, not told one by one.
    foreach(shot IN ITEMS ShotFired EnemyShotFired)
        string(FIND "${output}" "Game event: ${shot}" position)
        if(NOT position EQUAL -1)
            fail("a line for a single shot:\n${output}")
        endif()
    endforeach()
elseif(CASE STREQUAL "sound")
    # The movies' sound and the game's play through one sound device, which SDL's disk driver
    # records as it plays, in real time. The attract movie to its end (one picture a frame at the
    # display's 60 frames a second: about five seconds), then a few seconds of the level with the
    # music and the autopilot's shots: the recording sounds in both.
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    set(ENV{SDL_AUDIODRIVER} disk)
    set(ENV{SDL_DISKAUDIOFILE} "${WORK}/mix.raw")
    execute_process(COMMAND ${DRAVELIN} --headless --no-relaunch --autoplay --fixed-step 0.1 --frames 360
                            --drive "${WORK}/drive"
                    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
    set(output "${stdout}${stderr}")
    if(NOT status EQUAL 0)
        fail("the game ended with status ${status}:\n${output}")
    endif()
    string(FIND "${output}" "sound is off" position)
    if(NOT position EQUAL -1)
        fail("a sound output found no device:\n${output}")
    endif()
    # The phases' real times place them in the recording: the device opens as the application
    # loads, a moment before the attract movie starts, and the level follows the movie. The middle
    # half of each phase keeps clear of that moment and of a recording that runs a little behind
    # the real clock.
    set(start 0)
    foreach(phase IN ITEMS "attract movie" "game")
        if(NOT output MATCHES "Frame rate: ${phase} [0-9]+ in ([0-9]+)\\.([0-9]) s")
            fail("no frame rate of the ${phase}:\n${output}")
        endif()
        math(EXPR length "${CMAKE_MATCH_1} * 1000 + ${CMAKE_MATCH_2} * 100")
        math(EXPR from "${start} + ${length} / 4")
        math(EXPR to "${start} + ${length} * 3 / 4")
        # The audio kit opens the device for 48 kHz stereo float, which the disk driver takes as
        # asked; the movie's sound joins it.
        execute_process(COMMAND ${SOUND_LEVEL} "${WORK}/mix.raw" 48000 2 ${from} ${to}
                        RESULT_VARIABLE status OUTPUT_VARIABLE level ERROR_VARIABLE errors
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status EQUAL 0 OR NOT level MATCHES "^([0-9]+) ([0-9]+)$")
            fail("the recording cannot be read (status ${status}): ${errors}")
        endif()
        set(recorded ${CMAKE_MATCH_1})
        set(loudness ${CMAKE_MATCH_2})
        if(recorded LESS to)
            fail("the recording ends at ${recorded} ms, before the ${phase}'s middle ends at ${to} ms:\n${output}")
        endif()
        # Silence is all zeros; either part plays at about a tenth of full scale.
        if(loudness LESS 10)
            fail("the recording is silent in the ${phase} (${from} to ${to} ms: root mean square ${loudness} thousandths of full scale)")
        endif()
        message("${phase}: ${from} to ${to} ms of ${recorded} ms, root mean square ${loudness} thousandths of full scale")
        math(EXPR start "${start} + ${length}")
    endforeach()
elseif(CASE STREQUAL "debug-menu")
    # The arrow keys that would walk the debug menu into the "Application" page, up to its last
    # entry "Save Object", into it and save: the attract movie plays and no menu is shown, so
    # they reach none and nothing is saved, beside a writable "Application.xml" or without one.
    # (While a level shows the menu the keys walk it: tests/Game/Graphics/DebugMenuHookupTest.)
    foreach(existing IN ITEMS yes no)
        file(REMOVE_RECURSE "${WORK}/drive")
        file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
        if(existing)
            file(WRITE "${WORK}/drive/Application.xml" "")
        endif()
        run_game(status output --headless --frames 30 --no-relaunch --drive "${WORK}/drive"
                 --keys 1:right,2:up,3:right,4:up)
        if(NOT status EQUAL 0)
            fail("the game ended with status ${status}:\n${output}")
        endif()
        if(EXISTS "${WORK}/drive/Application.xml_checkout")
            fail("the hidden debug menu saved Application.xml_checkout:\n${output}")
        endif()
        if(existing)
            file(READ "${WORK}/drive/Application.xml" document)
            if(NOT document STREQUAL "")
                fail("the hidden debug menu saved Application.xml")
            endif()
        endif()
    endforeach()
elseif(CASE STREQUAL "no-sound")
    # Run with nothing to play sound on, the game says so once, and the sound library's drivers
    # do not speak. Only a machine without a sound card or system sound server can show it.
    set(cards "")
    if(EXISTS /proc/asound/cards)
        file(READ /proc/asound/cards cards)
    endif()
    if("\n${cards}" MATCHES "\n *[0-9]" OR EXISTS /dev/dsp OR EXISTS /run/pulse/native)
        message("SKIPPED: this machine has sound")
        return()
    endif()
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    run_game(status output --headless --frames 30 --no-relaunch --drive "${WORK}/drive")
    if(NOT status EQUAL 0)
        fail("the game ended with status ${status}:\n${output}")
    endif()
    string(REGEX MATCHALL "[^\n]*sound is off[^\n]*\n" lines "${output}")
    if(NOT lines STREQUAL "Audio output: no sound device; sound is off\n")
        fail("not one line that sound is off:\n${output}")
    endif()
    foreach(chatter IN ITEMS "ALSA" "DSP image" "Audio output: cannot")
        string(FIND "${output}" "${chatter}" position)
        if(NOT position EQUAL -1)
            fail("\"${chatter}\" in the output of a start without sound:\n${output}")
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
elseif(CASE STREQUAL "unreadable-level")
    # A level package cut short, as a copy that stopped half way leaves it: the game ends as it
    # begins the level, with the package's line and status 1, and starts no level without it.
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    set(level "${WORK}/drive/Data/_packages/_Level01.xmp")
    file(READ "${level}" text LIMIT 3000)
    file(WRITE "${level}" "${text}")
    run_game(status output --headless --fixed-step 0.1 --frames 600 --no-relaunch --drive "${WORK}/drive")
    if(NOT status EQUAL 1)
        fail("a level package cut short ended with status ${status}:\n${output}")
    endif()
    expect_text("${output}" "Error in stream 'D:\\data\\_packages\\_Level01.xmp'")
    expect_text("${output}" "it ends early (cut short?)")
    foreach(unwanted IN ITEMS "flow marker" "m_pGameLevelData" "Game event: ")
        string(FIND "${output}" "${unwanted}" position)
        if(NOT position EQUAL -1)
            fail("\"${unwanted}\" in the output of a game without its level:\n${output}")
        endif()
    endforeach()
elseif(CASE STREQUAL "frame-cap")
    # A game without a fighter is over at once: the course ends by itself after its two movies
    # (some 430 frames) and the program starts over. The frame cap counts the frames of every
    # course and ends the program in its second course, without --no-relaunch.
    file(COPY "${DRIVE}/Data" DESTINATION "${WORK}/drive")
    execute_process(COMMAND sed -i "/ID=\"Fighter1.Game\"/,/<\\/TFighterActor>/ s|<IsEnabled>true<|<IsEnabled>false<|"
                            "${WORK}/drive/Data/_packages/_Game.xmp" RESULT_VARIABLE status)
    file(READ "${DRIVE}/Data/_packages/_Game.xmp" before)
    file(READ "${WORK}/drive/Data/_packages/_Game.xmp" package)
    if(NOT status EQUAL 0 OR package STREQUAL before)
        fail("cannot take the fighter out of the game")
    endif()
    execute_process(COMMAND ${DRAVELIN} --headless --fixed-step 0.1 --frames 600 --drive "${WORK}/drive"
                    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 600)
    set(output "${stdout}${stderr}")
    if(NOT status EQUAL 0)
        fail("the capped program did not end by itself (status ${status}):\n${output}")
    endif()
    string(REGEX MATCHALL "Frames presented: " courses "${output}")
    list(LENGTH courses courses)
    if(NOT courses EQUAL 2)
        fail("the cap ended the program after ${courses} courses, not in the second:\n${output}")
    endif()
    expect_text("${output}" "=== END\nDumping all instances...\n")
elseif(CASE STREQUAL "help")
    run_game(status output --help)
    if(NOT status EQUAL 0)
        fail("--help ended with status ${status}")
    endif()
    expect_text("${output}" "usage: dravelin [options]")
elseif(CASE STREQUAL "bad-option")
    # Each misuse: status 2 and one line with the reason, and where the options are told when the
    # command line itself is wrong; a place it names that does not serve is named alone. A case is
    # the arguments (separated by '|'), the line's reason, and "help" or "alone".
    file(MAKE_DIRECTORY "${WORK}/drive/Data/_packages")
    file(WRITE "${WORK}/drive/Data/_packages/_Application_Xbox.xmp" "")
    set(misuses
        "--frames|none=>--frames: 'none' is not a whole number of frames from 1=>help"
        "--frames|0=>--frames: '0' is not a whole number of frames from 1=>help"
        "--fullscreen=>unknown option '--fullscreen'=>help"
        "--drive|--headless=>--drive needs a value, not the option '--headless'=>help"
        "--frames=>--frames needs a value=>help"
        "--drive|${WORK}/none=>the drive folder ${WORK}/none does not exist=>alone"
        "--drive|${WORK}/drive/Data=>the drive folder ${WORK}/drive/Data lacks the game's data: it holds no Data/_packages/_Application_Xbox.xmp, but is the drive's Data folder itself: name its parent, ${WORK}/drive=>alone"
        "--drive|${WORK}/drive|--screenshot|${WORK}/none/last.png=>the screenshot's folder ${WORK}/none does not exist=>alone")
    foreach(misuse IN LISTS misuses)
        string(FIND "${misuse}" "=>" arrow)
        string(SUBSTRING "${misuse}" 0 ${arrow} arguments)
        math(EXPR after "${arrow} + 2")
        string(SUBSTRING "${misuse}" ${after} -1 rest)
        string(FIND "${rest}" "=>" arrow)
        string(SUBSTRING "${rest}" 0 ${arrow} reason)
        math(EXPR after "${arrow} + 2")
        string(SUBSTRING "${rest}" ${after} -1 ending)
        if(ending STREQUAL "help")
            set(ending "; see --help")
        else()
            set(ending "")
        endif()
        string(REPLACE "|" ";" arguments "${arguments}")
        run_game(status output ${arguments})
        if(NOT status EQUAL 2)
            fail("${arguments} ended with status ${status}:\n${output}")
        endif()
        if(NOT output STREQUAL "dravelin: ${reason}${ending}\n")
            fail("${arguments} did not print the one line \"dravelin: ${reason}${ending}\":\n${output}")
        endif()
    endforeach()
    # A FIFO where the screenshot goes: one line with the writer's cause, in its words, and no
    # pointer to the options, which are right.
    execute_process(COMMAND mkfifo "${WORK}/last.png" RESULT_VARIABLE fifo)
    if(NOT fifo EQUAL 0)
        fail("cannot make a FIFO for the screenshot")
    endif()
    run_game(status output --drive "${WORK}/drive" --screenshot "${WORK}/last.png")
    set(start "dravelin: the screenshot ${WORK}/last.png cannot be written: ")
    string(FIND "${output}" "${start}" position)
    string(REGEX MATCHALL "\n" lines "${output}")
    list(LENGTH lines lines)
    if(NOT status EQUAL 2 OR NOT position EQUAL 0 OR NOT output MATCHES "[^ ]\n$" OR NOT lines EQUAL 1
       OR output MATCHES "see --help")
        fail("a FIFO for the screenshot did not print one line with the cause alone (status ${status}):\n${output}")
    endif()
else()
    fail("unknown case ${CASE}")
endif()
