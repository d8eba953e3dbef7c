# The build's include check (cmake/IncludeLayers.cmake) on a small tree of its own: a tree that
# keeps its rules passes, and each planted include against a rule fails, naming file and header;
# the header-only include the link check cannot see among them.
#   cmake -DKORVANT_CMAKE_DIR=<cmake folder> -DWORK=<empty folder> -P IncludeLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/core/README.md" "# core/\n\nMay include: the standard library only.\n")
file(WRITE "${WORK}/core/Value.h" "#pragma once\n#include <vector>\n")
file(WRITE "${WORK}/cad/README.md" "# cad/\n\nMay include: `core/`. Never `cad/view/`.\n\n- `cad/view/` may include: `cad/`,\n  `core/`.\n")
file(WRITE "${WORK}/cad/Scene.h" "#pragma once\n#include \"core/Value.h\"\n#include \"cad/Camera.h\"\n")
file(WRITE "${WORK}/cad/Camera.h" "#pragma once\n")
file(WRITE "${WORK}/cad/view/View.h" "#pragma once\n#include \"cad/Scene.h\"\n#include \"cad/view/Host.h\"\n")
file(WRITE "${WORK}/cad/view/Host.h" "#pragma once\n")
# A folder without a rule of its own is allowed with everything below it.
file(WRITE "${WORK}/design/README.md" "# design/\n\n- `design/model/` may include: `core/`.\n- `design/column/` may include: `design/model/`, `core/`.\n")
file(WRITE "${WORK}/design/model/Model.h" "#pragma once\n")
file(WRITE "${WORK}/design/column/Run.cpp" "#include \"design/model/Model.h\"\n")
file(WRITE "${WORK}/app/README.md" "# app/\n\nMay include: `design/`, `cad/view/`, `cad/`, `core/` and Qt.\n")
file(WRITE "${WORK}/app/Main.cpp" "#include \"design/column/Run.h\"\n#include \"cad/view/View.h\"\n#include <QWidget>\n")

function(check expect_ok what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${KORVANT_CMAKE_DIR}/IncludeLayers.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: the check refused a tree that keeps its rules:\n${out}")
  endif()
  if(NOT expect_ok)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${what}: the check let it pass")
    endif()
    if(NOT out MATCHES "${ARGV2}")
      message(FATAL_ERROR "${what}: the refusal does not name \"${ARGV2}\":\n${out}")
    endif()
  endif()
endfunction()

check(TRUE "the tree as it is")

# Each case: the file that gets the include, the include, what the refusal must name.
set(cases
  "cad/Scene.h|cad/view/Host.h|cad/Scene.h includes \"cad/view/Host.h\""
  "core/Value.h|cad/Camera.h|core/Value.h includes \"cad/Camera.h\""
  "design/model/Model.h|design/column/Run.h|design/model/Model.h includes \"design/column/Run.h\""
  "cad/view/Host.h|design/model/Model.h|cad/view/Host.h includes \"design/model/Model.h\""
  "design/column/Run.cpp|app/Main.h|design/column/Run.cpp includes \"app/Main.h\"")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  list(GET parts 2 expected)
  file(READ "${WORK}/${file}" original)
  file(APPEND "${WORK}/${file}" "#include \"${header}\"\n")
  check(FALSE "${file} with ${header}" "${expected}")
  file(WRITE "${WORK}/${file}" "${original}")
endforeach()

check(TRUE "the tree restored")
