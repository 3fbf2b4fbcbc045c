# Installing the game the way Debian installs its games:
#   games/arena                  the launcher, which plays in the player's own
#                                folder (see packaging/arena.sh.in)
#   games/arena-data             the data tool
#   lib/arena/arena              the program, beside the plug-in it binds
#   lib/arena/librovbot.so       through its run path $ORIGIN
#   lib/arena/arena-lab-host     where the bot lab runs plug-ins
#   share/games/arena/           the data files
#   share/games/arena/en/        their English edition (levels and help)
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6,
#   share/doc/arena              desktop entry, AppStream data, icons, manual
#                                pages, copyright and change log
# `cmake --install` lays this tree out under any prefix; the .deb holds the
# same tree under /usr (see the deb presets and scripts/deb.sh).
include(GNUInstallDirs)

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

add_subdirectory(packaging)

# The Debian package, by CPack from the tree above; `cmake --workflow --preset
# deb` (or scripts/deb.sh) builds it. Dependencies come from the binaries
# through dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arena)
set(CPACK_PACKAGE_VENDOR "The arena developers")
set(CPACK_PACKAGE_CONTACT "${ARENA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small real-time arena shooter drawn in lines")
# The bot lab is described only when the build has it.
set(ARENA_LAB_BLURB ".")
if(TARGET arena-lab)
  set(ARENA_LAB_BLURB ", and the bot lab,
which fights bot plug-ins headless, proves levels winnable and replays
recorded games.")
endif()
set(CPACK_PACKAGE_DESCRIPTION "You against bots in a 640 x 480 arena of walls and one exit portal, drawn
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
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${ARENA_INSTALL_PKGLIBDIR}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
