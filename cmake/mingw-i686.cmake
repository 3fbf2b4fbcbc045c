# Cross build for 32-bit Windows with Debian's MinGW-w64 compilers (the
# -posix ones: their C++ library has std::mutex and std::thread). Programs
# link the C and C++ runtimes statically, so they need no DLL but the
# system's and rovbot.dll. Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ARENA_MINGW_PREFIX i686-w64-mingw32)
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

# SSE2 arithmetic instead of the x87's: doubles are rounded to double at
# every step, as on 64-bit machines, so the game computes the same numbers
# everywhere.
# GCC 12's -Wrestrict misfires inside its own std::string code at -O3 for
# this target (GCC bug 105329); the warning is left to the other builds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -Wno-restrict")
# No link time in the PE header: the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)

# The tests' zlib goes into the programs, like every other library.
set(ZLIB_USE_STATIC_LIBS ON)
