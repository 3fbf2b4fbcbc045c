# Cross build for 32-bit Windows, the platform the bot plug-in's contract is
# written for. Tests run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ARENA_MINGW_PREFIX i686-w64-mingw32)
# SSE2 arithmetic instead of the x87's: doubles are rounded to double at
# every step, as on 64-bit machines, so the game computes the same numbers
# everywhere.
set(ARENA_MINGW_ARCH_FLAGS "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
