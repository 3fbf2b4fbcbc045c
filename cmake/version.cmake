# The version of the game lives in project() alone. The tools print it with
# --version, the package and the AppStream data take it from here.
configure_file(${CMAKE_CURRENT_LIST_DIR}/arena_version.h.in
  ${PROJECT_BINARY_DIR}/generated/arena_version.h @ONLY)
add_library(arena_version INTERFACE)
target_include_directories(arena_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# The day this version was released, for the AppStream release entry and the
# package's change log. Changes with the version in project().
set(ARENA_RELEASE_DATE 2026-12-13)
