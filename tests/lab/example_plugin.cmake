cmake_minimum_required(VERSION 3.25)
# The README's "Writing a bot" from the source tree, as its reader runs it:
# the README's own commands (the block after "From the source tree"), in the
# project's folder with a home folder of their own, with the build folder of
# this build for build/release. They install the plug-in kit on its own,
# build the example out of the game's tree against it alone, and fight it
# through arena-lab battle. Before that, the kit as installed holds exactly
# the files of packaging/plugin_kit_tree.txt.in (the files of the package
# arena-plugin-dev too). BUILD, SOURCE, KIT_TREE and WORK come from the test.
file(REMOVE_RECURSE ${WORK})

# The kit's files.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --component plugin-kit --prefix ${WORK}/kit
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT EXISTS ${WORK}/kit/include/arena/bot_contract.h)
  message(FATAL_ERROR "the plug-in kit did not install (${code}): ${out}${err}")
endif()
file(GLOB_RECURSE kit_files LIST_DIRECTORIES false RELATIVE ${WORK}/kit ${WORK}/kit/*)
list(SORT kit_files)
file(STRINGS ${KIT_TREE} expected)
list(TRANSFORM expected REPLACE "^[0-7]+ " "")
list(SORT expected)
if(NOT kit_files STREQUAL expected)
  message(FATAL_ERROR "the kit's files are not those of packaging/plugin_kit_tree.txt.in:\n"
                      "  installed: ${kit_files}\n  expected:  ${expected}")
endif()
foreach(file IN LISTS kit_files)
  if(file MATCHES "/examples/minimal_bot/(.*)$")
    file(READ ${SOURCE}/examples/minimal_bot/${CMAKE_MATCH_1} source_text)
    file(READ ${WORK}/kit/${file} kit_text)
    if(NOT kit_text STREQUAL source_text)
      message(FATAL_ERROR "the kit's ${file} is not examples/minimal_bot/${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()

# The README's commands.
execute_process(COMMAND ${SOURCE}/tests/install/readme_commands.sh ${SOURCE}/README.md "**From the source tree**"
                RESULT_VARIABLE code OUTPUT_VARIABLE commands)
if(NOT code EQUAL 0 OR NOT commands MATCHES "build/release")
  message(FATAL_ERROR "the README has no source-tree commands for Writing a bot: ${commands}")
endif()
file(RELATIVE_PATH build_folder ${SOURCE} ${BUILD})
string(REPLACE "build/release" "${build_folder}" commands "${commands}")
file(MAKE_DIRECTORY ${WORK}/home)
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home bash -euo pipefail -c "${commands}"
                WORKING_DIRECTORY ${SOURCE}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The table: its heading, then levels 1 to 3 at the sizes a straight run
# brings, five rounds each.
if(NOT code EQUAL 0 OR NOT out MATCHES "libminimal_bot.so.*\n.*call-us.*\n1 +16 +5 .*\n2 +17 +5 .*\n3 +18 +5 ")
  message(FATAL_ERROR "the README's commands did not end in the table (${code}):\n${commands}\n${out}${err}")
endif()
if(NOT EXISTS ${WORK}/home/arena-kit/share/cmake/ArenaBot/ArenaBotConfig.cmake)
  message(FATAL_ERROR "the README's commands did not install the kit into ~/arena-kit")
endif()
message(STATUS "${out}")
