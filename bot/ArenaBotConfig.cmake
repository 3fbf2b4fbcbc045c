# The arena game's bot plug-in contract, as the plug-in kit installs it:
# ArenaBot::contract carries the include path of <bot_contract.h>.
get_filename_component(_arena_bot_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET ArenaBot::contract)
  add_library(ArenaBot::contract INTERFACE IMPORTED)
  set_target_properties(ArenaBot::contract PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_arena_bot_prefix}/include/arena")
endif()
unset(_arena_bot_prefix)
