# The web build (Emscripten): the game's layers with the web back end into
# arena.js + arena.wasm, the data preloaded into arena.data, the sample
# plug-in as the side module rovbot.wasm, and the page: a static site in
# build/web/site that any static server can serve. No threads, so the page
# needs no special headers.

# The game is a main module that binds side modules: every object in it must
# be position independent.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(ARENA_SITE_DIR ${PROJECT_BINARY_DIR}/site)

# What the game offers a plug-in beyond its own code: a side module links no
# C library, and the main module keeps only what it is told to. The sample
# plug-in needs the clock; others may use memory, text, random and maths
# functions. A plug-in that imports anything else is refused when chosen.
set(ARENA_WEB_PLUGIN_IMPORTS
  timespec_get
  memcpy memset memmove memcmp strlen strcmp strncmp
  abs labs rand srand malloc calloc realloc free
  sin cos tan atan atan2 sqrt floor ceil fabs fmod pow exp log
  sinf cosf atan2f sqrtf floorf ceilf fabsf)

# A bot plug-in as a side module NAME.wasm in folder: only bot_move is
# exported (the contract's BOT_EXPORT), everything else stays hidden.
function(arena_side_module name folder)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    SUFFIX ".wasm"
    RUNTIME_OUTPUT_DIRECTORY ${folder}
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/bot)
  target_compile_definitions(${name} PRIVATE BOT_PLUGIN_BUILD)
  target_compile_options(${name} PRIVATE -fno-exceptions)
  target_link_options(${name} PRIVATE -sSIDE_MODULE=1 -O2)
endfunction()

# A program linked as the game is: the game's layers on the web back end, a
# main module that binds plug-ins and offers them the functions above, its
# memory fixed (the canvas's picture of the frame is a view into it), the
# game's data preloaded. EXPORTS: its own entries for the page besides main.
function(arena_web_program target)
  cmake_parse_arguments(ARG "" "" "EXPORTS" ${ARGN})
  target_link_libraries(${target} PRIVATE ${ARENA_GAME_LIBS} arena_bot_forward arena_platform_web)
  list(TRANSFORM ARENA_WEB_PLUGIN_IMPORTS PREPEND "_" OUTPUT_VARIABLE plugin_imports)
  string(JOIN "," exported _main ${ARG_EXPORTS} ${plugin_imports})
  target_link_options(${target} PRIVATE
    -O2 -sMAIN_MODULE=2 -sENVIRONMENT=web -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=0
    "-sEXPORTED_FUNCTIONS=${exported}"
    "--preload-file=${PROJECT_BINARY_DIR}/run@/")
  set_target_properties(${target} PROPERTIES LINK_DEPENDS "${ARENA_DATA_FILES};${ARENA_DATA_FILES_EN}")
  add_dependencies(${target} arena_data)
endfunction()

add_subdirectory(platform)
add_subdirectory(sim)
add_subdirectory(render)
add_subdirectory(flow)
add_subdirectory(tools)
add_subdirectory(data)
add_subdirectory(shell)
add_subdirectory(bot)
add_subdirectory(platform/web/page)

# The example plug-in of the kit, built as its README says a web plug-in is.
arena_side_module(minimal_bot_wasm ${PROJECT_BINARY_DIR}/examples examples/minimal_bot/minimal_bot.c)
set_target_properties(minimal_bot_wasm PROPERTIES OUTPUT_NAME minimal_bot)

# The browser tests, and the pass benchmark for the browser (built only
# when asked for).
if(ARENA_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/web)
  add_subdirectory(bench/web)
endif()
