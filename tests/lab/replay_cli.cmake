cmake_minimum_required(VERSION 3.25)
# arena-lab from the command line: a recorded battle replays to "replay
# matches" and draws an animated GIF; a file that is no replay gets an error and exit
# code 1. LAB, PLUGIN and WORK come from the test.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${LAB} battle --level 2 --rounds 1 --ticks 200 --record ${WORK} ${PLUGIN}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "battle failed (${code}): ${out}${err}")
endif()
file(GLOB replays ${WORK}/*.replay)
list(LENGTH replays count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one replay, found: ${replays}")
endif()
execute_process(COMMAND ${LAB} replay ${replays} --gif ${WORK}/round.gif --every 10
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "^replay matches")
  message(FATAL_ERROR "replay failed (${code}): ${out}${err}")
endif()
file(READ ${WORK}/round.gif head LIMIT 6)
if(NOT "${head}" MATCHES "^GIF89a")
  message(FATAL_ERROR "no GIF written: ${head}")
endif()
# The GIF is made like any other file the user writes (giflib alone would
# make it readable by its owner only).
file(WRITE ${WORK}/reference "")
execute_process(COMMAND stat -c %a ${WORK}/round.gif ${WORK}/reference OUTPUT_VARIABLE modes)
string(REPLACE "\n" ";" modes "${modes}")
list(GET modes 0 gif_mode)
list(GET modes 1 reference_mode)
if(NOT gif_mode STREQUAL reference_mode)
  message(FATAL_ERROR "the GIF has mode ${gif_mode}, a plain new file ${reference_mode}")
endif()
file(READ ${replays} bytes HEX)
string(SUBSTRING "${bytes}" 0 200 start)
file(WRITE ${WORK}/damaged.replay "${start}")
execute_process(COMMAND ${LAB} replay ${WORK}/damaged.replay
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "error: ")
  message(FATAL_ERROR "a damaged file should fail with an error (${code}): ${out}${err}")
endif()
