# The build step that collects persisted types, in a small project of two libraries built with
# the suite's own cmake/Korvant.cmake: an edited header never configures again, a header that
# gains its first declaration is registered by the next build, and an edit that changes no
# declaration compiles nothing.
#   cmake -DKORVANT_CMAKE_DIR=<cmake folder> -DWORK=<empty folder> -DGENERATOR=<generator> -P PersistRegistrationsTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(src "${WORK}/src")
set(bin "${WORK}/bin")
set(generated "${bin}/generated/persist_registrations/beta.cpp")

file(WRITE "${src}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(persist_registrations_probe CXX)
list(APPEND CMAKE_MODULE_PATH \"${KORVANT_CMAKE_DIR}\")
include(Korvant)
add_subdirectory(alpha)
add_subdirectory(beta)
")
file(WRITE "${src}/alpha/CMakeLists.txt" "korvant_library(alpha)\n")
# The declaring macros are only named in comments: the probe needs no persistence library.
file(WRITE "${src}/alpha/A.h" "#pragma once\n// KORVANT_PERSIST_CLASS(TAlpha)\n")
file(WRITE "${src}/alpha/A.cpp" "#include \"alpha/A.h\"\nint AlphaValue() { return 1; }\n")
file(WRITE "${src}/beta/CMakeLists.txt" "korvant_library(beta DEPS alpha)\n")
file(WRITE "${src}/beta/B.h" "#pragma once\nint BetaValue();\n")
file(WRITE "${src}/beta/C.h" "#pragma once\n")
file(WRITE "${src}/beta/B.cpp" "#include \"beta/B.h\"\nint BetaValue() { return 2; }\n")

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed:\n${out}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

function(build what)
  run_step("${what}" ${CMAKE_COMMAND} --build "${bin}")
  if(step_output MATCHES "Re-running CMake")
    message(FATAL_ERROR "${what}: the build configured again:\n${step_output}")
  endif()
  set(step_output "${step_output}" PARENT_SCOPE)
endfunction()

function(expect_generated what expected)
  file(READ "${generated}" text)
  if(NOT text MATCHES "${expected}")
    message(FATAL_ERROR "${what}: ${generated} does not match \"${expected}\":\n${text}")
  endif()
endfunction()

run_step("configure" ${CMAKE_COMMAND} -S "${src}" -B "${bin}" -G "${GENERATOR}")
build("first build")
expect_generated("beta without declarations" "beta declares no persisted type")
file(READ "${bin}/generated/persist_registrations/alpha.cpp" alpha_text)
if(NOT alpha_text MATCHES "#define KORVANT_PERSIST_EMIT ON\n#include \"alpha/A.h\"\n")
  message(FATAL_ERROR "alpha's declaration is not compiled:\n${alpha_text}")
endif()

# B.h gains its first declaration: the next build registers it, after alpha's headers.
file(APPEND "${src}/beta/B.h" "// KORVANT_PERSIST_RECORD(TBeta)\n")
build("build after the first declaration")
expect_generated("beta's new declaration"
  "#include \"alpha/A.h\"\n#define KORVANT_PERSIST_EMIT ON\n#include \"beta/B.h\"\n")

# An edit of a header that no source includes and that changes no declaration: the collecting
# step runs, but leaves the source as it was, so nothing is compiled.
file(TIMESTAMP "${generated}" before "%s")
file(APPEND "${src}/beta/C.h" "// a comment\n")
build("build after an edit without declarations")
if(NOT step_output MATCHES "Collecting the persisted types of beta" OR step_output MATCHES "Building CXX")
  message(FATAL_ERROR "the edit of C.h compiled something:\n${step_output}")
endif()
file(TIMESTAMP "${generated}" after "%s")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the generated source was rewritten")
endif()

# The declaration goes again: the source follows.
file(WRITE "${src}/beta/B.h" "#pragma once\nint BetaValue();\n")
build("build after removing the declaration")
expect_generated("beta without declarations again" "beta declares no persisted type")
file(REMOVE_RECURSE "${WORK}")
