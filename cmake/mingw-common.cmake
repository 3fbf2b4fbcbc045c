# What the 32-bit and the 64-bit Windows cross builds share, with Debian's
# MinGW-w64 compilers (the -posix ones: their C++ library has std::mutex and
# std::thread). Included by cmake/mingw-i686.cmake and
# cmake/mingw-x86_64.cmake after they set ARENA_MINGW_PREFIX and
# ARENA_MINGW_ARCH_FLAGS. Programs link the C and C++ runtimes statically, so
# they need no DLL but the system's and rovbot.dll.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ARENA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ARENA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ARENA_MINGW_PREFIX}-windres)
set(ARENA_DLLTOOL ${ARENA_MINGW_PREFIX}-dlltool)
set(ARENA_OBJDUMP ${ARENA_MINGW_PREFIX}-objdump)
# For the debug information split off the shipped programs (cmake/windows.cmake).
set(ARENA_OBJCOPY ${ARENA_MINGW_PREFIX}-objcopy)
set(ARENA_STRIP ${ARENA_MINGW_PREFIX}-strip)

set(CMAKE_FIND_ROOT_PATH /usr/${ARENA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12's -Wrestrict misfires inside its own std::string code at -O3 for
# these targets (GCC bug 105329); the warning is left to the other builds.
set(CMAKE_C_FLAGS_INIT "${ARENA_MINGW_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ARENA_MINGW_ARCH_FLAGS} -Wno-restrict")
# No link time in the PE header: the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# The tests' zlib goes into the programs, like every other library.
set(ZLIB_USE_STATIC_LIBS ON)
