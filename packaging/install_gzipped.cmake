# Installs files compressed, as Debian keeps manual pages and change logs,
# made at install time; gzip -n leaves the time and name out, so every
# install gives the same bytes. Called from the install rules of
# packaging/CMakeLists.txt:
#   arena_install_gzipped(DESTINATION DIR WORK_DIR DIR [MANUAL_PAGES
#                         PKGLIBDIR DIR PKGDATADIR DIR] FILES FILE...)
# With MANUAL_PAGES each file is a manual page's source, and the folders it
# names (@ARENA_MAN_PKGLIBDIR@, @ARENA_MAN_PKGDATADIR@) are PKGLIBDIR and
# PKGDATADIR under the prefix this install really uses: CMAKE_INSTALL_PREFIX
# here is `cmake --install --prefix`'s (or /usr in the Debian package), not
# necessarily the one the build was configured with.
function(arena_install_gzipped)
  cmake_parse_arguments(arg "MANUAL_PAGES" "DESTINATION;WORK_DIR;PKGLIBDIR;PKGDATADIR" "FILES" ${ARGN})
  if(arg_MANUAL_PAGES)
    cmake_path(ABSOLUTE_PATH arg_PKGLIBDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
      OUTPUT_VARIABLE ARENA_MAN_PKGLIBDIR)
    cmake_path(ABSOLUTE_PATH arg_PKGDATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
      OUTPUT_VARIABLE ARENA_MAN_PKGDATADIR)
    # A hyphen in a path is a minus sign to troff (x86_64-linux-gnu), so that
    # the path shows as it is typed.
    string(REPLACE "-" "\\-" ARENA_MAN_PKGLIBDIR "${ARENA_MAN_PKGLIBDIR}")
    string(REPLACE "-" "\\-" ARENA_MAN_PKGDATADIR "${ARENA_MAN_PKGDATADIR}")
  endif()
  # A folder of its own for every destination, so that installs into other
  # places at the same time (the tests do that) do not meet.
  string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}|${arg_DESTINATION}")
  set(work "${arg_WORK_DIR}/${key}")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}")
  set(made)
  foreach(file IN LISTS arg_FILES)
    cmake_path(GET file FILENAME name)
    if(arg_MANUAL_PAGES)
      configure_file("${file}" "${work}/${name}" @ONLY)
    else()
      file(COPY_FILE "${file}" "${work}/${name}")
    endif()
    execute_process(COMMAND gzip -9nf "${work}/${name}" COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND made "${work}/${name}.gz")
  endforeach()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${arg_DESTINATION}" TYPE FILE
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    FILES ${made})
  # What file(INSTALL) noted for install_manifest.txt, out of the function.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
