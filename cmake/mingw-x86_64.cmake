# Cross build for 64-bit Windows: the same program as the 32-bit one, where
# the plug-in's stdcall is the one x64 convention. Tests run under 64-bit
# Wine, in a prefix of their own.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ARENA_MINGW_PREFIX x86_64-w64-mingw32)
set(ARENA_MINGW_ARCH_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# A 64-bit prefix of the tests' own, apart from the 32-bit one.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEARCH=win64 WINEPREFIX=${CMAKE_CURRENT_LIST_DIR}/../build/wine-prefix64
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
