# game_add_test(NAME name SOURCES ... LIBS ... [ENV VAR=value ...] [LONG regex])
# One GoogleTest executable; every test in it is registered with CTest. The tests whose names match
# LONG are started first: a long test started last keeps the other cores idle at the end.
function(game_add_test)
    cmake_parse_arguments(T "" "NAME;LONG" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # A test's own code runs briefly and is built once a change: optimised only as far as the
    # sanitizers want (the game's libraries keep the build type's optimisation).
    if(GAME_SANITIZE)
        target_compile_options(${T_NAME} PRIVATE -O1)
    endif()
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    set(_env "GAME_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output" "GAME_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_ENV})
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
        DISCOVERY_TIMEOUT 60)
    # gtest_discover_tests keeps only the first item of a list-valued property, so the
    # environment is set by a script CTest runs after it has read the discovered tests.
    set(_env_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cmake")
    set(_content "if(DEFINED ${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT [==[${_env}]==])\n")
    if(T_LONG)
        string(APPEND _content "  foreach(_test IN LISTS ${T_NAME}_TESTS)\n"
            "    if(_test MATCHES [==[${T_LONG}]==])\n"
            "      set_tests_properties(\"\${_test}\" PROPERTIES COST 1000)\n"
            "    endif()\n"
            "  endforeach()\n")
    endif()
    string(APPEND _content "endif()\n")
    file(GENERATE OUTPUT "${_env_script}" CONTENT "${_content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_env_script}")
endfunction()

# game_add_benchmark(NAME name SOURCES ... LIBS ...)
function(game_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/benchmarks")
endfunction()

# game_folder_library(NAME name DIR dir [EXCLUDE regex] DEPS ...)
# A folder's library from every .cpp below DIR (none yet: no target, with a message). A game::
# dependency must be defined already: a folder listed after its dependencies in GAME_FOLDERS. Naming
# a folder that has no sources yet is allowed and skipped with a message; any other missing game::
# target stops the configuration, naming the folder and the library, so that a link is never lost
# without a word.
function(game_folder_library)
    cmake_parse_arguments(L "" "NAME;DIR;EXCLUDE" "DEPS" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${L_DIR}/*.cpp")
    if(L_EXCLUDE)
        list(FILTER _sources EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    if(NOT _sources)
        message(STATUS "game_folder_library: ${L_NAME} has no sources yet; no library is made")
        set_property(GLOBAL APPEND PROPERTY GAME_EMPTY_FOLDER_LIBRARIES "game::${L_NAME}")
        return()
    endif()
    add_library(${L_NAME} STATIC ${_sources})
    add_library(game::${L_NAME} ALIAS ${L_NAME})
    foreach(dep IN LISTS L_DEPS)
        if(dep MATCHES "^game::(.*)$" AND NOT TARGET ${dep})
            get_property(_empty GLOBAL PROPERTY GAME_EMPTY_FOLDER_LIBRARIES)
            if(dep IN_LIST _empty)
                message(STATUS "game_folder_library: ${L_NAME} skips ${dep}, which has no sources yet")
                continue()
            endif()
            message(FATAL_ERROR "game_folder_library: the folder library ${L_NAME} (${L_DIR}) needs ${dep}, "
                "which is not defined yet: list its folder before ${L_NAME} in GAME_FOLDERS")
        endif()
        target_link_libraries(${L_NAME} PUBLIC ${dep})
    endforeach()
endfunction()

# game_add_module_folders([folder ...]): in tests/ and bench/, every <folder>/<module>/ with a
# CMakeLists.txt, for each of the folders given (by default the system's).
function(game_add_module_folders)
    set(_folders ${ARGN})
    if(NOT _folders)
        set(_folders ${GAME_FOLDERS})
    endif()
    foreach(folder IN LISTS _folders)
        file(GLOB _modules LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*")
        foreach(module IN LISTS _modules)
            if(IS_DIRECTORY "${module}" AND EXISTS "${module}/CMakeLists.txt")
                add_subdirectory("${module}")
            endif()
        endforeach()
    endforeach()
endfunction()

# game_c_string_literal(out value): the value escaped for use inside a C string literal.
function(game_c_string_literal out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
