cmake_minimum_required(VERSION 3.25)
# Makes one sound effect from its recipe (a line of effects.txt), as the build and the tests run it:
#   cmake -DSOX=<sox> -DOUTPUT=<file.ogg> -P MakeEffect.cmake -- <sox effects...>
# sox starts from nothing (-n) with repeatable random numbers (-R) and writes mono 44.1 kHz Ogg
# Vorbis at quality 4, beside the output first, renamed over it once whole. A warning of sox (a
# clipped sample, a bend that did not fit) fails the recipe: it is a fault of the line.
set(_effects "")
set(_after FALSE)
math(EXPR _last "${CMAKE_ARGC} - 1")
foreach(_i RANGE ${_last})
    if(_after)
        list(APPEND _effects "${CMAKE_ARGV${_i}}")
    elseif("${CMAKE_ARGV${_i}}" STREQUAL "--")
        set(_after TRUE)
    endif()
endforeach()
if(NOT SOX OR NOT OUTPUT OR NOT _effects)
    message(FATAL_ERROR "usage: cmake -DSOX=<sox> -DOUTPUT=<file.ogg> -P MakeEffect.cmake -- <sox effects...>")
endif()

set(_part "${OUTPUT}.part")
execute_process(
    COMMAND "${SOX}" -R -r 44100 -c 1 -n -C 4 -t ogg "${_part}" ${_effects}
    RESULT_VARIABLE _result
    ERROR_VARIABLE _messages)
if(NOT _result EQUAL 0 OR _messages MATCHES "WARN|FAIL")
    file(REMOVE "${_part}")
    string(REPLACE ";" " " _recipe "${_effects}")
    message(FATAL_ERROR "${OUTPUT}: sox ${_recipe}\n${_messages}")
endif()
file(RENAME "${_part}" "${OUTPUT}")
