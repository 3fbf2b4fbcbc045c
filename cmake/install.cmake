# Installing the game the way Debian installs its games:
#   games/arena                  the launcher, which plays in the player's own
#                                folder (see packaging/arena.sh.in)
#   games/arena-data             the data tool
#   games/arena-lab              the bot lab
#   LIBDIR/arena/arena           the program, beside the plug-in it binds
#   LIBDIR/arena/librovbot.so    through its run path $ORIGIN
#   LIBDIR/arena/arena-lab-host  where the bot lab runs plug-ins
#   share/games/arena/           the data files
#   share/games/arena/en/        their English edition (levels and help)
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6,
#   share/doc/arena              desktop entry, AppStream data, icons, manual
#                                pages, copyright and change log
# LIBDIR is GNUInstallDirs' CMAKE_INSTALL_LIBDIR: lib, or lib/<multiarch>
# (lib/x86_64-linux-gnu) on Debian when the prefix is /usr, as in the package.
# `cmake --install` lays this tree out under any prefix; the .deb holds the
# same tree under /usr (see the deb presets and scripts/deb.sh). That is the
# component `game`, which a plain `cmake --install` installs.
#
# The plug-in kit, the component `plugin-kit`, is installed only when asked
# for (`cmake --install BUILD --component plugin-kit --prefix DIR`) and is
# the second package, arena-plugin-dev:
#   include/arena/bot_contract.h             the contract
#   share/cmake/ArenaBot/                    find_package(ArenaBot), target
#                                            ArenaBot::contract
#   share/doc/arena-plugin-dev/examples/     the example plug-in's sources
#   share/doc/arena-plugin-dev/              copyright and change log
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
# Every install rule without a component of its own belongs to the game.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

set(ARENA_INSTALL_GAMESDIR "games" CACHE PATH "Where the launcher and the tools go (relative to the prefix)")
set(ARENA_INSTALL_PKGLIBDIR "${CMAKE_INSTALL_LIBDIR}/arena" CACHE PATH
  "Where the program and its plug-in go (relative to the prefix)")
set(ARENA_INSTALL_PKGDATADIR "${CMAKE_INSTALL_DATADIR}/games/arena" CACHE PATH
  "Where the data files go (relative to the prefix)")
# Who answers for the package (its control file and change log).
set(ARENA_MAINTAINER "Arena maintainers <maintainers@users.noreply.c-seed-ea0bd9ca.example>")
# The project's public identity: its home page (the AppStream data points
# there, and its screenshots are the pictures of docs/ published under it)
# and its AppStream ID, which stores and software centres keep for good.
# Both are placeholders until the project has a public home: set them there.
set(ARENA_HOMEPAGE "https://arena.example.org" CACHE STRING "The game's home page")
set(ARENA_SCREENSHOTS_URL "${ARENA_HOMEPAGE}/docs" CACHE STRING
  "Where the pictures of docs/ are published, for the AppStream screenshots")
set(ARENA_APPSTREAM_ID "org.example.arena" CACHE STRING
  "The AppStream component ID: the home page's domain reversed, then the name")

# Paths of the installed tree relative to the folder of the launcher and the
# tools, so that the tree works under any prefix, also one given to
# `cmake --install --prefix`.
function(arena_relative_path out from to)
  foreach(dir from to)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "/prefix/${${dir}}")
    endif()
  endforeach()
  file(RELATIVE_PATH relative "${from}" "${to}")
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()
arena_relative_path(ARENA_GAMES_TO_PROGRAM "${ARENA_INSTALL_GAMESDIR}" "${ARENA_INSTALL_PKGLIBDIR}")
arena_relative_path(ARENA_GAMES_TO_DATA "${ARENA_INSTALL_GAMESDIR}" "${ARENA_INSTALL_PKGDATADIR}")

install(TARGETS arena RUNTIME DESTINATION ${ARENA_INSTALL_PKGLIBDIR})
# A plug-in is loaded, not run: no execute bits.
install(TARGETS rovbot LIBRARY DESTINATION ${ARENA_INSTALL_PKGLIBDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS arena-data RUNTIME DESTINATION ${ARENA_INSTALL_GAMESDIR})
# The bot lab, beside the data tool; installed, it finds the installed
# levels, and the host it runs plug-ins in beside the program (a helper, not
# a command of its own).
if(TARGET arena-lab)
  install(TARGETS arena-lab RUNTIME DESTINATION ${ARENA_INSTALL_GAMESDIR})
  install(TARGETS arena-lab-host RUNTIME DESTINATION ${ARENA_INSTALL_PKGLIBDIR})
  target_compile_definitions(arena_lab_lib PRIVATE
    ARENA_LAB_INSTALLED_DATA="${ARENA_GAMES_TO_DATA}"
    ARENA_LAB_INSTALLED_HOST="${ARENA_GAMES_TO_PROGRAM}/arena-lab-host")
endif()
install(FILES ${ARENA_DATA_FILES} DESTINATION ${ARENA_INSTALL_PKGDATADIR})
install(FILES ${ARENA_DATA_FILES_EN} DESTINATION ${ARENA_INSTALL_PKGDATADIR}/en)

# The plug-in kit. Its files are all architecture-independent (a header, CMake
# scripts, sources), so its CMake package lives under share/, where
# find_package looks too, and its package is Architecture: all.
set(ARENA_KIT_PACKAGE arena-plugin-dev)
set(ARENA_KIT_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/arena")
set(ARENA_KIT_CMAKEDIR "${CMAKE_INSTALL_DATADIR}/cmake/ArenaBot")
set(ARENA_KIT_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${ARENA_KIT_PACKAGE}")
arena_relative_path(ARENA_KIT_CONFIG_TO_PREFIX "${ARENA_KIT_CMAKEDIR}" "")
string(REGEX REPLACE "/+$" "" ARENA_KIT_CONFIG_TO_PREFIX "${ARENA_KIT_CONFIG_TO_PREFIX}")
configure_file(bot/ArenaBotConfig.cmake.in ${PROJECT_BINARY_DIR}/plugin-kit/ArenaBotConfig.cmake @ONLY)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/plugin-kit/ArenaBotConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES bot/bot_contract.h DESTINATION ${ARENA_KIT_INCLUDEDIR}
  COMPONENT plugin-kit EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_BINARY_DIR}/plugin-kit/ArenaBotConfig.cmake
              ${PROJECT_BINARY_DIR}/plugin-kit/ArenaBotConfigVersion.cmake
  DESTINATION ${ARENA_KIT_CMAKEDIR} COMPONENT plugin-kit EXCLUDE_FROM_ALL)
install(FILES examples/minimal_bot/CMakeLists.txt examples/minimal_bot/minimal_bot.c
  DESTINATION ${ARENA_KIT_DOCDIR}/examples/minimal_bot COMPONENT plugin-kit EXCLUDE_FROM_ALL)

add_subdirectory(packaging)

# The Debian packages, by CPack from the components above, one package each;
# `cmake --workflow --preset deb` (or scripts/deb.sh) builds them:
#   arena             the game (component game), Section games; dependencies
#                     come from the binaries through dpkg-shlibdeps
#   arena-plugin-dev  the plug-in kit (component plugin-kit), Section devel,
#                     Architecture all: it holds no binary. It depends on
#                     nothing: a plug-in links nothing of the game (the game
#                     and the lab bind bot_move from it), so the header alone
#                     builds one, also on a machine without the game. The
#                     game of the same version (its lab fights the plug-in,
#                     the game plays it, both built with this very header),
#                     CMake and a C compiler are recommended: the README's
#                     "Writing a bot" uses them all, and apt installs them
#                     with the kit unless told not to.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game plugin-kit)
set(CPACK_PACKAGE_NAME arena)
set(CPACK_PACKAGE_VENDOR "The arena developers")
set(CPACK_PACKAGE_CONTACT "${ARENA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE arena)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${ARENA_INSTALL_PKGLIBDIR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_SOURCE_GENERATOR "")
# Each package's description is its summary line and then its text: CPack
# would put CPACK_PACKAGE_DESCRIPTION_SUMMARY in front of every component's
# description, so that one is left at its default.

# The bot lab is described only when the build has it.
set(ARENA_LAB_BLURB ".")
if(TARGET arena-lab)
  set(ARENA_LAB_BLURB ", and the bot lab,
which fights bot plug-ins headless, proves levels winnable and replays
recorded games.")
endif()
set(CPACK_DEBIAN_GAME_PACKAGE_NAME arena)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_DEBIAN_GAME_DESCRIPTION "small real-time arena shooter drawn in lines
You against bots in a 640 x 480 arena of walls and one exit portal, drawn
as lines in a view that turns with you. Shots are instant rays, and every
hit takes a point of size, which is at once a body's half-width and its hit
points. Ten levels lead from one small bot in an open room to a maze of
fifteen rooms with fourteen bots. The game is in Russian and English,
chosen by the desktop's language, a setting or an option; a settings file
holds the window, the mouse's sensitivity and the keys.
.
The bots' wandering comes from a plug-in library that exports one
function, so a player can write bots of their own. The package also holds
the data tool, which packs, unpacks and checks level files${ARENA_LAB_BLURB}")

set(CPACK_DEBIAN_PLUGIN-KIT_PACKAGE_NAME ${ARENA_KIT_PACKAGE})
set(CPACK_DEBIAN_PLUGIN-KIT_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PLUGIN-KIT_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PLUGIN-KIT_PACKAGE_DEPENDS "")
set(CPACK_DEBIAN_PLUGIN-KIT_PACKAGE_RECOMMENDS "arena (= ${PROJECT_VERSION}), cmake, gcc | c-compiler")
set(CPACK_DEBIAN_PLUGIN-KIT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PLUGIN-KIT_DESCRIPTION "kit for writing bot plug-ins for the arena game
The bots of the arena game are moved by a plug-in: a shared library that
exports one plain C function, bot_move. This package holds what a bot
author needs to build one: the contract header bot_contract.h, a CMake
package (find_package(ArenaBot), target ArenaBot::contract) and the
sources of an example plug-in to start from.
.
The game's bot lab, arena-lab in the package arena, fights a plug-in
headless against the game's autopilot and prints a table of the results.")
include(CPack)
