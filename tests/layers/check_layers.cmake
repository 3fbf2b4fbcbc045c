# Every file of the game includes only its own folder and the folders below
# it, bottom to top: platform, bot (the plug-in contract), sim, render, flow,
# shell. Only platform/ includes the system's window, file or thread
# headers. Reports each wrong include and fails when there is one.
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(LAYERS platform bot sim render flow shell)
# Headers that tie code to one system; the platform layer stands between
# them and the game.
set(SYSTEM_HEADERS "SDL[^>]*|emscripten[^>]*|windows\\.h|unistd\\.h|fcntl\\.h|sys/[^>]*|pthread\\.h|dlfcn\\.h|dirent\\.h")

set(wrong "")
set(checked 0)
foreach(layer IN LISTS LAYERS)
  list(FIND LAYERS ${layer} level)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "include[ \t]*\"([^\"]*)\"")
        set(target ${CMAKE_MATCH_1})
        if(target MATCHES "^([^/]+)/")
          list(FIND LAYERS ${CMAKE_MATCH_1} target_level)
        else()
          set(target_level -1)  # every include names its folder
        endif()
        if(target_level EQUAL -1 OR target_level GREATER level)
          list(APPEND wrong "${file} includes ${target}")
        endif()
      elseif(NOT layer STREQUAL "platform" AND line MATCHES "include[ \t]*<(${SYSTEM_HEADERS})>")
        list(APPEND wrong "${file} includes <${CMAKE_MATCH_1}>")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source files under ${SOURCE_DIR}")
endif()
if(wrong)
  list(JOIN wrong "\n  " lines)
  message(FATAL_ERROR "wrong-way includes (a layer includes only itself and the layers below):\n  ${lines}")
endif()
message(STATUS "${checked} files, every include points down")
