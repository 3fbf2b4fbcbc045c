# Sanitizers apply to everything built in the tree (game, plug-in, tests),
# so that a fault anywhere stops the run.
if(ARENA_SANITIZE)
  string(REPLACE "," ";" _arena_sanitizers "${ARENA_SANITIZE}")
  set(_arena_flags -fno-omit-frame-pointer -g)
  foreach(_s IN LISTS _arena_sanitizers)
    list(APPEND _arena_flags -fsanitize=${_s})
    if(_s STREQUAL "undefined")
      list(APPEND _arena_flags -fno-sanitize-recover=undefined)
    endif()
  endforeach()
  add_compile_options(${_arena_flags})
  add_link_options(${_arena_flags})
endif()

# libFuzzer (clang only): everything is instrumented for coverage; the fuzz
# targets themselves link the fuzzer's main.
option(ARENA_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ARENA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
