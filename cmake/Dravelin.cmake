# Build conventions shared by every target of the project.

# Sanitizer build type used by the test suite. Line tables (-g1) are all that the sanitizers'
# stack traces need; full debug information made the test programs 400 MB and their links slow.
# mold links them in a fraction of the default linker's time where scripts/bootstrap installed it.
set(CMAKE_CXX_FLAGS_ASAN "-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_ASAN "${CMAKE_CXX_FLAGS_ASAN}" CACHE STRING "" FORCE)
find_program(DRAVELIN_MOLD mold)
set(dravelin_asan_link "-fsanitize=address,undefined")
if(DRAVELIN_MOLD)
    string(APPEND dravelin_asan_link " -fuse-ld=mold")
endif()
set(CMAKE_EXE_LINKER_FLAGS_ASAN "${dravelin_asan_link}" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "${dravelin_asan_link}" CACHE STRING "" FORCE)

# The fuzz tree (clang): every object is instrumented for libFuzzer and sanitized; the fuzz
# programs add -fsanitize=fuzzer at link time for libFuzzer's main.
set(CMAKE_CXX_FLAGS_FUZZ "-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_FUZZ "${CMAKE_CXX_FLAGS_FUZZ}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_FUZZ "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_FUZZ "-fsanitize=address,undefined" CACHE STRING "" FORCE)

# Reports name a source file from the top of the source tree ("src/TAV/Xml/XmlIterator.cpp"),
# never the build machine's checkout: the checkout's path is mapped away, also in the form
# relative to the build folder in which a compiler cache with a base folder hands it on.
file(RELATIVE_PATH dravelin_source_from_build "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
if(dravelin_source_from_build)
    add_compile_options("-fmacro-prefix-map=${dravelin_source_from_build}/=")
endif()

# The standard headers that most of our files include, parsed once per target rather than once
# per file: in the sanitizer tree they were a third of a file's compile time. The other trees
# parse them in each file (GCC 12 then warns about less of the standard library's inlined code).
function(dravelin_precompile_headers target)
    if(CMAKE_BUILD_TYPE STREQUAL "Asan")
        target_precompile_headers(${target} PRIVATE ${ARGN} <algorithm> <cmath> <cstdint> <cstring> <functional>
                                  <map> <memory> <string> <unordered_map> <vector>)
    endif()
endfunction()

# The sanitizer tree, which CI builds from scratch, compiles a target's source files in batches,
# each batch as one file (a unity build): the headers, the templates they instantiate and the
# inline functions they define are compiled once per batch rather than once per file. The files
# of a batch share one scope, so the names local to a file (anonymous namespace, static) must
# differ across the target's files. Static initialisers still run, each once, in file order. A
# static library keeps its files apart: a program takes from it only the objects it needs, and one
# object for a batch would bring the needs of the batch's other files along.
function(dravelin_unity_build target)
    get_target_property(type ${target} TYPE)
    if(CMAKE_BUILD_TYPE STREQUAL "Asan" AND NOT type STREQUAL "STATIC_LIBRARY")
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        # A source file included in a batch counts as a header to GCC, which then warns about a
        # class of its own that uses the file's anonymous namespace: no other file can see either.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# Test code in the sanitizer tree: the code under test keeps -O1, while the tests themselves
# compile unoptimised (twice as fast under the sanitizers' instrumentation, and they run in
# milliseconds either way), with the test framework's headers precompiled with the standard ones.
function(dravelin_test_code_conventions target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Asan>:-O0>)
    dravelin_precompile_headers(${target} <gtest/gtest.h> <filesystem>)
endfunction()

function(dravelin_target_conventions target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    dravelin_unity_build(${target})
    if(DRAVELIN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A layer is an OBJECT library: every object file reaches the executables, so the classes
# that register themselves from static initialisers are never dropped by the linker.
function(dravelin_add_layer name)
    add_library(${name} OBJECT)
    dravelin_target_conventions(${name})
    dravelin_precompile_headers(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set_property(GLOBAL APPEND PROPERTY DRAVELIN_LAYERS ${name})
endfunction()

# The layers made so far, bottom up; a program with every class of the game links them all.
function(dravelin_get_layers out)
    get_property(layers GLOBAL PROPERTY DRAVELIN_LAYERS)
    set(${out} ${layers} PARENT_SCOPE)
endfunction()

# Objects of an OBJECT library reach only targets that link it directly, so every executable
# names the whole stack of layers it stands on.
function(dravelin_link_layers target)
    foreach(layer IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE ${layer})
    endforeach()
endfunction()
