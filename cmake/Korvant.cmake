# Shared build helpers: warnings, sanitizers, one library per folder, one test binary per library.

set(KORVANT_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(korvant_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation at -O2/-O3
  # (a known compiler fault); it never points at our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # In a unity batch every source is an included file, so GCC takes a class of one source that
  # holds a type of that source's anonymous namespace for a header class; the warning says
  # nothing about the code then.
  if(KORVANT_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(KORVANT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(KORVANT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# lld links the large instrumented test binaries in about half the time of GNU ld; without it
# (or with KORVANT_LLD=OFF) the compiler's default linker is used.
option(KORVANT_LLD "Link with lld when it is installed" ON)
if(KORVANT_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KORVANT_HAVE_LLD)
  if(KORVANT_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
# The enumeration name tables fold over every member (the proof kinds have 328); clang's default
# nesting limit for fold expressions is 256.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fbracket-depth=1024)
endif()

# libFuzzer's coverage counters in every library the fuzz targets link.
if(KORVANT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# korvant_library(<name> [DEPS ...]) builds every source of the calling folder (recursively)
# into the library <name>; headers are included as "<folder>/<file>.h" from the source root.
function(korvant_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/sample/")
  # A subfolder with a CMakeLists.txt of its own is a target of its own (cad/offscreen, cad/view).
  file(GLOB_RECURSE subtargets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(subtarget ${subtargets})
    get_filename_component(subdir ${subtarget} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subdir}/")
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # A folder whose code is still to come: an interface target so that dependants link already.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  korvant_compile_options(${name})
  set(headers ${sources})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set_property(GLOBAL PROPERTY KORVANT_DEPS_${name} "${ARG_DEPS}")
  korvant_persist_registrations(${name} "${headers}" ${ARG_DEPS})
endfunction()

# The libraries below <name>, each once, nearest first.
function(korvant_library_closure out)
  set(result)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending dep)
    if(NOT TARGET ${dep} OR dep IN_LIST result)
      continue()
    endif()
    get_property(known GLOBAL PROPERTY KORVANT_DEPS_${dep} SET)
    if(NOT known)
      continue()
    endif()
    list(APPEND result ${dep})
    get_property(below GLOBAL PROPERTY KORVANT_DEPS_${dep})
    list(APPEND pending ${below})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Persisted types declare their registering functions in headers; one source per target compiles
# them (persist/PersistDeclare.h says why). A build step (cmake/PersistRegistrations.cmake) writes
# it from the headers of the target and of the libraries below it and runs again whenever one of
# them changes, so a header that gains its first declaration is registered by the next build
# without configuring again; the source is rewritten only when its text changes (restat), so any
# other header edit recompiles only the header's dependents. The source is kept out of unity
# batches, whose other sources have seen the headers.
function(korvant_persist_registrations target headers)
  set_property(GLOBAL PROPERTY KORVANT_HEADERS_${target} ${headers})
  korvant_library_closure(below ${ARGN})
  set(entries)
  set(depends)
  foreach(dep ${below})
    get_property(dep_headers GLOBAL PROPERTY KORVANT_HEADERS_${dep})
    foreach(header ${dep_headers})
      string(APPEND entries "below:${header}\n")
      list(APPEND depends ${header})
    endforeach()
  endforeach()
  foreach(header ${headers})
    string(APPEND entries "own:${header}\n")
    list(APPEND depends ${header})
  endforeach()
  set(dir ${CMAKE_BINARY_DIR}/generated/persist_registrations)
  set(list_file ${dir}/${target}.headers)
  set(source ${dir}/${target}.cpp)
  set(stamp ${dir}/${target}.stamp)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${entries}")
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${source}
    COMMAND ${CMAKE_COMMAND} -DHEADERS=${list_file} -DOUTPUT=${source} -DROOT=${PROJECT_SOURCE_DIR}
            -DTARGET=${target} -P ${KORVANT_CMAKE_DIR}/PersistRegistrations.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${depends} ${list_file} ${KORVANT_CMAKE_DIR}/PersistRegistrations.cmake
    COMMENT "Collecting the persisted types of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${stamp})
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                            SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# korvant_tests(<folder> <library> [LABEL <label>] [SHARDS <n>] [DISPLAY]) builds
# tests/<folder>/*.cpp into one binary and registers it with CTest as one test, labelled with the
# folder (or <label>). Each start of an instrumented binary costs more than most of its cases, so
# a case is not a test of its own: a large binary is split into <n> GoogleTest shards instead,
# tests "<binary>/1" … "<binary>/<n>", which run in parallel and start before the others. No label may contain another, so
# that `ctest -L <label>` picks that folder alone. The tests carry the environment they need:
# Qt's off-screen platform, or with DISPLAY Qt's X11 platform on a virtual X server (xvfb-run,
# Mesa's software GL through GLX), when xvfb-run is installed.
find_program(KORVANT_XVFB_RUN xvfb-run)
# korvant_xvfb_run(<var>) sets <var> to the xvfb-run command of one test entry. "-a" takes the
# first free display number by a lock-file test that two servers starting at the same moment both
# pass; the later one fails to start and fails its test. Each entry searches from a range of its
# own, so tests that run side by side never race for a number.
function(korvant_xvfb_run out)
  get_property(next GLOBAL PROPERTY KORVANT_XVFB_NEXT)
  if(NOT next)
    set(next 200)
  endif()
  math(EXPR after "${next} + 20")
  set_property(GLOBAL PROPERTY KORVANT_XVFB_NEXT ${after})
  set(${out} ${KORVANT_XVFB_RUN} -a -n ${next} PARENT_SCOPE)
endfunction()
function(korvant_tests folder library)
  cmake_parse_arguments(ARG "DISPLAY" "LABEL;SHARDS" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" binary "${folder}_tests")
  add_executable(${binary} ${sources})
  target_link_libraries(${binary} PRIVATE ${library} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${binary} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  korvant_compile_options(${binary})
  # The folder's CMakeLists may still link more (Qt, …): the header set is chosen at its end.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL korvant_test_headers [[${binary}]])")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  korvant_persist_registrations(${binary} "${headers}" ${library})

  set(label ${folder})
  if(ARG_LABEL)
    set(label ${ARG_LABEL})
  endif()
  set(command $<TARGET_FILE:${binary}>)
  set(environment QT_QPA_PLATFORM=offscreen)
  if(ARG_DISPLAY AND KORVANT_XVFB_RUN)
    # Under GLX, Mesa's software driver draws on the calling thread and keeps no shader-cache
    # thread: at exit no driver thread is still starting or ending while the leak checker stops
    # the process's threads (under load that made the leak check itself fail after every case
    # had passed).
    set(environment QT_QPA_PLATFORM=xcb KORVANT_GL_DISPLAY_REQUIRED=1 LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true)
  endif()
  set(shards 1)
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  foreach(index RANGE 1 ${shards})
    set(name ${binary})
    set(shard_environment ${environment})
    if(shards GREATER 1)
      set(name ${binary}/${index})
      math(EXPR zero_based "${index} - 1")
      list(APPEND shard_environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${zero_based})
    endif()
    set(shard_command ${command})
    if(ARG_DISPLAY AND KORVANT_XVFB_RUN)
      korvant_xvfb_run(xvfb)
      set(shard_command ${xvfb} -s "-screen 0 1024x768x24" $<TARGET_FILE:${binary}>)
    endif()
    add_test(NAME ${name} COMMAND ${shard_command} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    # Shards belong to the long binaries: they start first, also without timings of an earlier run.
    set_tests_properties(${name} PROPERTIES LABELS ${label} ENVIRONMENT "${shard_environment}" COST ${shards})
  endforeach()
endfunction()

# Precompiled headers of the test binaries. Every test source parses GoogleTest and the standard
# library, the Qt tests also Qt's Core, Gui and Widgets; one header of each kind is compiled once
# per build and reused by every test binary of that kind, which saves about a tenth of each
# test object's compile. The kind follows from what the binary links (Qt's -fPIC and the Qt
# macros must match the precompiled header: -Winvalid-pch makes a mismatch an error).
option(KORVANT_PCH "Precompile the headers shared by the test binaries" ON)
set(KORVANT_PCH_STD <algorithm> <cmath> <filesystem> <fstream> <functional> <limits> <map> <memory>
    <numbers> <sstream> <stdexcept> <string> <vector>)
set(KORVANT_PCH_GUI <QGuiApplication> <QImage> <QPainter> <QString>)
set(KORVANT_PCH_WIDGETS <QApplication> <QWidget> <QComboBox> <QAction> <QPushButton>)

# Whether <target> links <library>, directly or through the libraries it links.
function(korvant_links_to out target library)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item STREQUAL library)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(type ${item} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${item} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    list(APPEND pending ${links})
  endwhile()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(korvant_test_headers binary)
  if(NOT KORVANT_PCH)
    return()
  endif()
  korvant_links_to(widgets ${binary} Qt6::Widgets)
  korvant_links_to(gui ${binary} Qt6::Gui)
  if(widgets)
    set(kind widgets)
    set(libraries Qt6::Widgets)
    set(headers ${KORVANT_PCH_STD} ${KORVANT_PCH_GUI} ${KORVANT_PCH_WIDGETS})
  elseif(gui)
    set(kind gui)
    set(libraries Qt6::Gui)
    set(headers ${KORVANT_PCH_STD} ${KORVANT_PCH_GUI})
  else()
    set(kind std)
    set(libraries)
    set(headers ${KORVANT_PCH_STD})
  endif()
  set(host korvant_test_pch_${kind})
  if(NOT TARGET ${host})
    # Qt's targets are imported per folder: the one of the test binaries imports them here.
    if(libraries)
      find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
    endif()
    set(source ${CMAKE_BINARY_DIR}/generated/pch/${host}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled test headers of kind ${kind}.\n")
    add_library(${host} OBJECT ${source})
    target_link_libraries(${host} PRIVATE ${libraries} GTest::gtest GTest::gmock)
    korvant_compile_options(${host})
    target_precompile_headers(${host} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${headers})
    # clang writes the header's time into a precompiled header, which ccache refuses to hash:
    # without it the objects that use the header are cached too.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${host} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  target_precompile_headers(${binary} REUSE_FROM ${host})
endfunction()

# korvant_draw_pictures(<tool> <source> <target> COMMENT <text> FILES <name> ...) builds the
# picture tool <tool> from <source> (Qt Gui), which draws the pictures <name> ... into the folder
# it is given; target <target> runs it at build time into the build's Common/, and the pictures
# are installed in the installation's Common/.
function(korvant_draw_pictures tool source target)
  cmake_parse_arguments(ARG "" "COMMENT" "FILES" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_executable(${tool} ${source})
  target_link_libraries(${tool} PRIVATE Qt6::Gui)
  target_include_directories(${tool} PRIVATE ${PROJECT_SOURCE_DIR})
  korvant_compile_options(${tool})
  list(TRANSFORM ARG_FILES PREPEND ${CMAKE_BINARY_DIR}/Common/ OUTPUT_VARIABLE files)
  # Qt keeps some font data until exit, which the leak checker of a sanitizer build would report.
  add_custom_command(OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:${tool}> ${CMAKE_BINARY_DIR}/Common
    DEPENDS ${tool}
    COMMENT "${ARG_COMMENT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${files})
  set_property(TARGET ${target} PROPERTY KORVANT_OUTPUTS ${files})
  install(FILES ${files} DESTINATION Common)
endfunction()

# korvant_reads_at_run_time(<binary> [<target> ...] [PROGRAMS <program> ...]): <binary> reads at
# run time the files the custom targets build (each names them in its KORVANT_OUTPUTS property)
# or starts the programs. Under Ninja only the binary's link waits for them, so its sources
# compile while they are still being made (the sample catalogue waits for the product-model tool,
# which needs the whole graphics stack); other generators wait before the binary's first compile.
function(korvant_reads_at_run_time binary)
  cmake_parse_arguments(ARG "" "" "PROGRAMS" ${ARGN})
  if(CMAKE_GENERATOR MATCHES "Ninja")
    foreach(target ${ARG_UNPARSED_ARGUMENTS})
      set_property(TARGET ${binary} APPEND PROPERTY LINK_DEPENDS "$<TARGET_PROPERTY:${target},KORVANT_OUTPUTS>")
    endforeach()
    foreach(program ${ARG_PROGRAMS})
      set_property(TARGET ${binary} APPEND PROPERTY LINK_DEPENDS "$<TARGET_FILE:${program}>")
    endforeach()
  else()
    add_dependencies(${binary} ${ARG_UNPARSED_ARGUMENTS} ${ARG_PROGRAMS})
  endif()
endfunction()
