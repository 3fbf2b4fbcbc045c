# Warnings for every target of the project; errors when ARENA_WERROR is on
# (the presets turn it on, so CI fails on any warning).
function(arena_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations -Wundef
    -Wnull-dereference -Wdouble-promotion)
  if(ARENA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
