# Checks how the plug-in meets the programs that use it: librovbot.so exports
# bot_move and nothing else, and the program linked to it names it as NEEDED,
# finds it beside itself through the run path $ORIGIN and binds every symbol
# at start (so a library without bot_move stops it from starting at all).
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE exports RESULT_VARIABLE nm_failed)
if(nm_failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(STRIP "${exports}" exports)
if(NOT exports MATCHES "^[0-9a-f]+ T bot_move$")
  message(FATAL_ERROR "librovbot.so must export bot_move alone, it exports:\n${exports}")
endif()

execute_process(COMMAND ${READELF} -d ${PROGRAM}
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE readelf_failed)
if(readelf_failed)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[librovbot\\.so\\]")
  message(FATAL_ERROR "${PROGRAM} does not name librovbot.so as NEEDED:\n${dynamic}")
endif()
if(NOT dynamic MATCHES "\\(RUNPATH\\)[^\n]*\\[\\$ORIGIN\\]")
  message(FATAL_ERROR "${PROGRAM} lacks the run path $ORIGIN:\n${dynamic}")
endif()
if(NOT dynamic MATCHES "BIND_NOW|\\(FLAGS_1\\)[^\n]* NOW")
  message(FATAL_ERROR "${PROGRAM} does not bind its symbols at start:\n${dynamic}")
endif()
