cmake_minimum_required(VERSION 3.25)
# Checks how the plug-in meets the Windows program, from objdump -p: rovbot.dll
# exports bot_move and nothing else, under that plain name; arena.exe imports
# bot_move from rovbot.dll by name, and otherwise only from DLLs every
# Windows system has (the C and C++ runtimes are inside the program).
set(SYSTEM_DLLS kernel32.dll user32.dll gdi32.dll ddraw.dll dinput8.dll winmm.dll msvcrt.dll
    advapi32.dll ole32.dll)

execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE library_dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(([ \t]+\\[ *[0-9]+\\][^\n]*\n)*)" table "${library_dump}")
string(REGEX MATCHALL "\\] [^\n]+" exports "${CMAKE_MATCH_1}")
if(NOT exports STREQUAL "] bot_move")
  message(FATAL_ERROR "rovbot.dll must export bot_move alone, it exports: ${exports}")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE program_dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
# One entry per imported DLL: its name, then its members up to a blank line.
string(REGEX MATCHALL "DLL Name: [^\n]+\n[^\n]*\n([ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+[^\n]+\n)*" imports "${program_dump}")
set(found_plugin FALSE)
foreach(entry IN LISTS imports)
  string(REGEX MATCH "DLL Name: ([^\n]+)" _ "${entry}")
  set(dll "${CMAKE_MATCH_1}")
  string(TOLOWER "${dll}" dll_lower)
  if(dll_lower STREQUAL "rovbot.dll")
    string(REGEX MATCHALL "\n[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+[^\n]+" members "${entry}")
    string(REGEX REPLACE "\n[ \t]+[0-9a-f]+[ \t]+[0-9]+[ \t]+" "" members "${members}")
    if(NOT members STREQUAL "bot_move")
      message(FATAL_ERROR "${PROGRAM} must import bot_move alone from rovbot.dll, it imports: ${members}")
    endif()
    set(found_plugin TRUE)
  elseif(NOT dll_lower IN_LIST SYSTEM_DLLS)
    message(FATAL_ERROR "${PROGRAM} imports from ${dll}, which is no system DLL")
  endif()
endforeach()
if(NOT found_plugin)
  message(FATAL_ERROR "${PROGRAM} does not import from rovbot.dll:\n${program_dump}")
endif()
