# game_add_test(NAME name SOURCES ... LIBS ... [ENV VAR=value ...])
# One GoogleTest executable; every test in it is registered with CTest.
function(game_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    set(_env "GAME_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output" "GAME_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${T_ENV})
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
        DISCOVERY_TIMEOUT 60)
    # gtest_discover_tests keeps only the first item of a list-valued property, so the
    # environment is set by a script CTest runs after it has read the discovered tests.
    set(_env_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cmake")
    file(GENERATE OUTPUT "${_env_script}" CONTENT
        "if(DEFINED ${T_NAME}_TESTS)\n  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES ENVIRONMENT [==[${_env}]==])\nendif()\n")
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
# A folder's library from every .cpp below DIR (none yet: no target). DEPS that are game::
# targets are linked only once they exist, so a folder can land before the folders it will use.
function(game_folder_library)
    cmake_parse_arguments(L "" "NAME;DIR;EXCLUDE" "DEPS" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${L_DIR}/*.cpp")
    if(L_EXCLUDE)
        list(FILTER _sources EXCLUDE REGEX "${L_EXCLUDE}")
    endif()
    if(NOT _sources)
        return()
    endif()
    add_library(${L_NAME} STATIC ${_sources})
    add_library(game::${L_NAME} ALIAS ${L_NAME})
    foreach(dep IN LISTS L_DEPS)
        if(dep MATCHES "^game::" AND NOT TARGET ${dep})
            continue()
        endif()
        target_link_libraries(${L_NAME} PUBLIC ${dep})
    endforeach()
endfunction()

# game_add_module_folders(): in tests/ and bench/, every <folder>/<module>/ with a CMakeLists.txt,
# for each of the system's folders.
function(game_add_module_folders)
    foreach(folder IN LISTS GAME_FOLDERS)
        file(GLOB _modules LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*")
        foreach(module IN LISTS _modules)
            if(IS_DIRECTORY "${module}" AND EXISTS "${module}/CMakeLists.txt")
                add_subdirectory("${module}")
            endif()
        endforeach()
    endforeach()
endfunction()
