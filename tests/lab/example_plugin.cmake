cmake_minimum_required(VERSION 3.25)
# The example plug-in as its author builds it: the plug-in kit installed on
# its own, the example configured and built out of the game's tree against
# it, then fought through arena-lab battle. BUILD, SOURCE, LAB, GENERATOR
# and WORK come from the test.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component plugin-kit --prefix ${WORK}/kit
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS ${WORK}/kit/include/arena/bot_contract.h)
  message(FATAL_ERROR "the plug-in kit did not install (${code}): ${out}${err}")
endif()
file(GLOB_RECURSE kit_files RELATIVE ${WORK}/kit ${WORK}/kit/*)
list(SORT kit_files)
if(NOT kit_files STREQUAL "include/arena/bot_contract.h;lib/cmake/ArenaBot/ArenaBotConfig.cmake")
  message(FATAL_ERROR "the kit holds more than the contract: ${kit_files}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/examples/minimal_bot -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_PREFIX_PATH=${WORK}/kit
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the example does not configure (${code}): ${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the example does not build (${code}): ${out}${err}")
endif()
execute_process(COMMAND ${LAB} battle --level 1-3 --rounds 3 ${WORK}/build/libminimal_bot.so
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "libminimal_bot.so.*\n.*call-us.*\n1 +16 +3 .*\n2 +17 +3 .*\n3 +18 +3 ")
  message(FATAL_ERROR "the example's battle failed (${code}): ${out}${err}")
endif()
message(STATUS "${out}")
