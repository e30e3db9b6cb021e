# Third-party libraries, all from Debian except Box2D, which scripts/setup.sh builds.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS EGL)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# ALSA: only to keep its own error lines out of the output (SDL loads it for sound).
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(RapidJSON CONFIG REQUIRED)
# CMake's JNI search does not know Debian's JDK 17 folder (and default-java is optional): start
# from the javac on the path unless JAVA_HOME says otherwise. Only jni.h and libjvm are needed.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(GAME_JAVAC javac)
    if(GAME_JAVAC)
        get_filename_component(_javac "${GAME_JAVAC}" REALPATH)
        get_filename_component(_jdk_bin "${_javac}" DIRECTORY)
        get_filename_component(JAVA_HOME "${_jdk_bin}" DIRECTORY)
    endif()
endif()
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)

add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIRS})
add_library(RapidJSON::rapidjson ALIAS rapidjson)

set(GAME_BOX2D_DIR "${GAME_BUILD_ROOT}/deps/box2d" CACHE PATH "Box2D built by scripts/setup.sh")
set(_box2d_lib "${GAME_BOX2D_DIR}/build/bin/libbox2d.a")
if(NOT EXISTS "${_box2d_lib}")
    message(FATAL_ERROR "Box2D not found at ${_box2d_lib}: run scripts/setup.sh first")
endif()
add_library(box2d::box2d STATIC IMPORTED GLOBAL)
# Every consumer must see the same settings as the library, or polygons lose vertices.
set_target_properties(box2d::box2d PROPERTIES
    IMPORTED_LOCATION "${_box2d_lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${GAME_BOX2D_DIR}/src/box2d/include;${CMAKE_SOURCE_DIR}/deps/box2d"
    INTERFACE_COMPILE_DEFINITIONS "B2_USER_SETTINGS")

if(GAME_BUILD_TESTS)
    find_package(GTest CONFIG REQUIRED)
    include(GoogleTest)
endif()
if(GAME_BUILD_BENCH)
    find_package(benchmark CONFIG REQUIRED)
endif()
