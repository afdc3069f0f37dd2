# Runs a command and checks its exit status and that its output (stdout and stderr together)
# matches a pattern:
#   cmake -DCOMMAND="a|b|c" -DSTATUS=1 -DPATTERN="regex" [-DALSO="regex"] [-DLINES=1] [-DFRESH=dir]
#         -P RunExpect.cmake
# ALSO is a second pattern the output must match too. FRESH names a folder removed first, so a
# run that saves there starts as a new player's.
string(REPLACE "|" ";" COMMAND "${COMMAND}")
if(DEFINED FRESH)
    file(REMOVE_RECURSE "${FRESH}")
endif()
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT status STREQUAL STATUS)
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; output:\n${all}")
endif()
if(NOT all MATCHES "${PATTERN}")
    message(FATAL_ERROR "output does not match '${PATTERN}':\n${all}")
endif()
if(DEFINED ALSO AND NOT all MATCHES "${ALSO}")
    message(FATAL_ERROR "output does not match '${ALSO}':\n${all}")
endif()
if(DEFINED LINES)
    string(REGEX MATCHALL "\n" newlines "${all}")
    list(LENGTH newlines count)
    if(NOT count EQUAL LINES)
        message(FATAL_ERROR "${count} lines of output, expected ${LINES}:\n${all}")
    endif()
endif()
