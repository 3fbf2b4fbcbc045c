# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers: the same
# program as the 32-bit one (cmake/mingw-i686.cmake), where the plug-in's
# stdcall is the one x64 convention. Tests run under 64-bit Wine, in a
# prefix of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(ARENA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ARENA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ARENA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ARENA_MINGW_PREFIX}-windres)
set(ARENA_DLLTOOL ${ARENA_MINGW_PREFIX}-dlltool)
set(ARENA_OBJDUMP ${ARENA_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ARENA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# See cmake/mingw-i686.cmake for -Wno-restrict and the time stamp.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# A 64-bit prefix of the tests' own, apart from the 32-bit one.
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env WINEARCH=win64 WINEPREFIX=${CMAKE_CURRENT_LIST_DIR}/../build/wine-prefix64
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)

set(ZLIB_USE_STATIC_LIBS ON)
