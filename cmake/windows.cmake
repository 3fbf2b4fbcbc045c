# What the Windows build adds to compiling: debug information, split off the
# programs that ship (arena_split_debug).

# Every program is built with debug information. The shipped ones carry the
# checksum of their debug file, so the debug information names the sources
# and the build folder by relative paths (. and build): the programs come
# out the same wherever both are. gdb finds the sources with
# `directory SOURCE_FOLDER`.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-g>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  # The last map that fits wins: the build folder may lie in the sources.
  "$<$<COMPILE_LANGUAGE:C,CXX>:-fdebug-prefix-map=${PROJECT_BINARY_DIR}=build>")

# Moves target's debug information into ARENA_DEBUG_DIR/NAME.debug, in the
# build folder but outside the run folder and the archive. The stripped
# program names that file and its checksum (.gnu_debuglink): gdb takes the
# file from beside the program or by symbol-file, addr2line -e reads it
# directly. objcopy and strip write the time into the PE header unless
# SOURCE_DATE_EPOCH gives one: 0, as the linker leaves it.
set(ARENA_DEBUG_DIR ${PROJECT_BINARY_DIR}/debug)
function(arena_split_debug target)
  set(debug_file ${ARENA_DEBUG_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
  set(no_time ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARENA_DEBUG_DIR}
    COMMAND ${no_time} ${ARENA_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${no_time} ${ARENA_STRIP} --strip-all $<TARGET_FILE:${target}>
    COMMAND ${no_time} ${ARENA_OBJCOPY} --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
