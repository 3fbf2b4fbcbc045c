# make_icons, which draws the game's icons with the game's own drawing: the
# Debian package's PNGs (CMakeLists.txt here) and the Windows program's icon
# (windows/CMakeLists.txt). A cross build runs it through the emulator.
find_package(ZLIB REQUIRED)
add_executable(make_icons ${CMAKE_CURRENT_LIST_DIR}/make_icons.cpp)
arena_warnings(make_icons)
target_link_libraries(make_icons PRIVATE ${ARENA_GAME_LIBS} arena_platform_headless ZLIB::ZLIB)
