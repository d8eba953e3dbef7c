# Writes the source that compiles one target's registering functions of persisted types.
#   cmake -DHEADERS=<list file> -DOUTPUT=<source> -DROOT=<source root> -DTARGET=<name> -P PersistRegistrations.cmake
# The list file has one header a line, "below:<path>" for the libraries the target links and
# "own:<path>" for the target's own. The source includes the headers with declarations of the
# libraries below first, so that only the target's own declarations are compiled in it. The
# source is rewritten only when its text changes, so an edit that adds or removes no declaration
# recompiles nothing here.
cmake_minimum_required(VERSION 3.25)

set(pattern "KORVANT_PERSIST_(CLASS|RECORD|ENUM)|KORVANT_PROOF_CLASS")
file(STRINGS "${HEADERS}" entries)
set(below_text "")
set(own_text "")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(below|own):(.+)$")
    continue()
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(header ${CMAKE_MATCH_2})
  # The declaring macros themselves, and a header removed since the last configuration.
  if(header MATCHES "/persist/PersistDeclare\\.h$" OR NOT EXISTS "${header}")
    continue()
  endif()
  file(STRINGS "${header}" hits REGEX "${pattern}" LIMIT_COUNT 1)
  if(NOT hits)
    continue()
  endif()
  file(RELATIVE_PATH rel "${ROOT}" "${header}")
  string(APPEND ${kind}_text "#include \"${rel}\"\n")
endforeach()

set(content "// Generated at build time: compiles the registering functions of ${TARGET}'s persisted types.\n")
if(own_text STREQUAL "")
  string(APPEND content "// ${TARGET} declares no persisted type.\n")
else()
  string(APPEND content "${below_text}#define KORVANT_PERSIST_EMIT ON\n${own_text}")
endif()

set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
