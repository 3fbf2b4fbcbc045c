cmake_minimum_required(VERSION 3.25)
# A plug-in author's rovbot.dll, built the way the README says: the example
# plug-in in C, the contract header and rovbot.def, one compiler command.
# The DLL must meet the program as the sample does (check_pe_linkage).
#   cmake -DCC=... -DOBJDUMP=... -DSOURCE_DIR=... -DWORK_DIR=... -DPROGRAM=arena.exe -P example_plugin_dll.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${CC} -O2 -shared -static -DBOT_PLUGIN_BUILD -Ibot -o ${WORK_DIR}/rovbot.dll
          examples/minimal_bot/minimal_bot.c bot/rovbot.def -Wl,--kill-at
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed
  ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "the README's command does not build rovbot.dll:\n${errors}")
endif()
set(LIBRARY ${WORK_DIR}/rovbot.dll)
include(${SOURCE_DIR}/tests/bot/check_pe_linkage.cmake)
