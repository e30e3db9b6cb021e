# The resource folder a build runs from: ${GAME_RESOURCE_DIR} (the "resources" folder of the build
# folder, which the engine's resource-root rule finds from the programs and tests of that build).
# It is assembled at build time and never written into the source tree; every file in it is added
# by game_resource, so the folder, its manifest and its size report always agree.
#
#   game_resource(NAME <name> KIND <kind> FROM <file>)
#       Copies <file> (committed, or installed by a Debian package) to <name> inside the folder;
#       it is copied again only when <file> changes.
#   game_resource(NAME <name> KIND <kind> COMMAND <command...> [DEPENDS <files or targets...>])
#       A generated file: <command> writes it ("@OUTPUT@" in the command stands for its full
#       path); it runs again only when something in DEPENDS changes. A command that writes in
#       place should write beside the target and rename, so a failed run leaves nothing half made.
#   game_resource(NAMES <name>... KIND <kind> COMMAND <command...> [DEPENDS <files or targets...>])
#       Several generated files of one kind written by one run of <command> ("@FOLDER@" in the
#       command stands for the folder; it writes each name under it), e.g. a kind of pictures.
#
# <name> is the name the game asks for ("fonts/hanzi2.TTF", "Icons/IconViewTypeTick.png"), in
# one of the folders the game searches (the root, or a search path of core/resources).
# <kind> is one of fonts, tables, database, pictures, sounds, packs. The build prints the folder's
# size by kind whenever a file changes; tests/resources/ResourceBudgetTest.cpp holds the budgets.
#
# Adding a kind of assets (pictures, sounds, level packs): call game_resource for its files from
# resources/CMakeLists.txt or the kind's folder under assets/, give the kind its budget in the budget
# test, and switch the kind on in tests/resources/AssetKinds.h, so that the name check fails on
# every name of that kind the code asks for and the folder does not hold.

set(GAME_RESOURCE_DIR "${CMAKE_BINARY_DIR}/resources")
set(GAME_RESOURCE_MANIFEST "${CMAKE_BINARY_DIR}/resources.manifest")
set(GAME_RESOURCE_KINDS fonts tables database pictures sounds packs)

function(game_resource)
    cmake_parse_arguments(R "" "NAME;KIND;FROM" "NAMES;COMMAND;DEPENDS" ${ARGN})
    if(R_NAMES)
        if(R_NAME OR R_FROM OR NOT R_COMMAND)
            message(FATAL_ERROR "game_resource(NAMES ...): give COMMAND, and neither NAME nor FROM")
        endif()
        set(_list ${R_NAMES})
    else()
        set(_list "${R_NAME}")
    endif()
    if(NOT R_KIND IN_LIST GAME_RESOURCE_KINDS)
        message(FATAL_ERROR "game_resource(${_list}): KIND must be one of ${GAME_RESOURCE_KINDS}")
    endif()
    if((R_FROM AND R_COMMAND) OR (NOT R_FROM AND NOT R_COMMAND))
        message(FATAL_ERROR "game_resource(${R_NAME}): give either FROM or COMMAND")
    endif()
    get_property(_names GLOBAL PROPERTY GAME_RESOURCE_NAMES)
    set(_outputs)
    foreach(_name IN LISTS _list)
        if(NOT _name OR _name MATCHES "^/|(^|/)\\.\\.(/|$)")
            message(FATAL_ERROR "game_resource: NAME must be a relative name inside the folder, got '${_name}'")
        endif()
        if(_name IN_LIST _names)
            message(FATAL_ERROR "game_resource: ${_name} is added twice")
        endif()
        list(APPEND _names "${_name}")
        list(APPEND _outputs "${GAME_RESOURCE_DIR}/${_name}")
    endforeach()

    set(_output "${GAME_RESOURCE_DIR}/${R_NAME}")
    get_filename_component(_folder "${_output}" DIRECTORY)
    if(R_NAMES)
        list(TRANSFORM R_COMMAND REPLACE "@FOLDER@" "${GAME_RESOURCE_DIR}")
        list(LENGTH _outputs _count)
        add_custom_command(OUTPUT ${_outputs}
            COMMAND ${R_COMMAND}
            DEPENDS ${R_DEPENDS}
            COMMENT "Resources: ${_count} ${R_KIND}"
            VERBATIM)
    elseif(R_FROM)
        add_custom_command(OUTPUT "${_output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${_folder}"
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${R_FROM}" "${_output}"
            DEPENDS "${R_FROM}"
            COMMENT "Resource ${R_NAME}"
            VERBATIM)
    else()
        list(TRANSFORM R_COMMAND REPLACE "@OUTPUT@" "${_output}")
        add_custom_command(OUTPUT "${_output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${_folder}"
            COMMAND ${R_COMMAND}
            DEPENDS ${R_DEPENDS}
            COMMENT "Resource ${R_NAME}"
            VERBATIM)
    endif()

    foreach(_name IN LISTS _list)
        set_property(GLOBAL APPEND PROPERTY GAME_RESOURCE_NAMES "${_name}")
        set_property(GLOBAL APPEND PROPERTY GAME_RESOURCE_LINES "${R_KIND}\t${_name}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY GAME_RESOURCE_OUTPUTS ${_outputs})
    # A custom command's output is built only by a target of its own directory: one target per
    # directory that adds files, made once the directory has been read.
    set_property(DIRECTORY APPEND PROPERTY GAME_RESOURCE_DIRECTORY_OUTPUTS ${_outputs})
    get_property(_scheduled DIRECTORY PROPERTY GAME_RESOURCE_DIRECTORY_SCHEDULED)
    if(NOT _scheduled)
        set_property(DIRECTORY PROPERTY GAME_RESOURCE_DIRECTORY_SCHEDULED TRUE)
        cmake_language(DEFER CALL _game_resource_directory_target)
    endif()
endfunction()

function(_game_resource_directory_target)
    get_property(_outputs DIRECTORY PROPERTY GAME_RESOURCE_DIRECTORY_OUTPUTS)
    file(RELATIVE_PATH _relative "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(MAKE_C_IDENTIFIER "resources_${_relative}" _target)
    add_custom_target(${_target} DEPENDS ${_outputs})
    set_property(GLOBAL APPEND PROPERTY GAME_RESOURCE_TARGETS ${_target})
endfunction()

# The folder's target `resources` (built by default): every file, the manifest the tests read
# ("<kind>\t<name>" lines) and the size report, which also removes files no longer added.
function(_game_resource_folder)
    get_property(_lines GLOBAL PROPERTY GAME_RESOURCE_LINES)
    get_property(_outputs GLOBAL PROPERTY GAME_RESOURCE_OUTPUTS)
    get_property(_targets GLOBAL PROPERTY GAME_RESOURCE_TARGETS)
    list(SORT _lines)
    list(JOIN _lines "\n" _manifest)
    # Rewritten only when its content changes, so an unchanged configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${GAME_RESOURCE_MANIFEST}" CONTENT "${_manifest}\n" @ONLY)
    set(_report "${CMAKE_BINARY_DIR}/resources.sizes")
    add_custom_command(OUTPUT "${_report}"
        COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${GAME_RESOURCE_DIR}" "-DMANIFEST=${GAME_RESOURCE_MANIFEST}"
                "-DREPORT=${_report}" -P "${CMAKE_SOURCE_DIR}/cmake/ResourceReport.cmake"
        DEPENDS ${_outputs} "${GAME_RESOURCE_MANIFEST}" "${CMAKE_SOURCE_DIR}/cmake/ResourceReport.cmake"
        COMMENT "Resource folder by kind"
        VERBATIM)
    add_custom_target(resources ALL DEPENDS "${_report}")
    if(_targets)
        add_dependencies(resources ${_targets})
    endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _game_resource_folder)
