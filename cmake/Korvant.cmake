# Shared build helpers: warnings, sanitizers, one library per folder, one test binary per library.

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
  set_property(GLOBAL PROPERTY KORVANT_DEPS_${name} ${ARG_DEPS})
  korvant_persist_registrations(${name} "${headers}" ${ARG_DEPS})
  set_property(GLOBAL PROPERTY KORVANT_PERSIST_HEADERS_${name} "${KORVANT_PERSIST_FOUND}")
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

# Persisted types declare their registering functions in headers; one generated source per
# target compiles them (persist/PersistDeclare.h says why). It includes the headers with
# declarations of the libraries below first, so that only the target's own declarations are
# compiled there, and is kept out of unity batches, whose other sources have seen the headers.
# Headers are dependencies of the configuration, so a header that gains its first declaration
# is picked up by the next build. Sets KORVANT_PERSIST_FOUND in the caller to the target's own
# headers with declarations.
function(korvant_persist_registrations target headers)
  set(own)
  foreach(header ${headers})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(STRINGS ${header} hits REGEX "KORVANT_PERSIST_(CLASS|RECORD|ENUM)|KORVANT_PROOF_CLASS" LIMIT_COUNT 1)
    if(hits AND NOT header MATCHES "/persist/PersistDeclare\\.h$")
      list(APPEND own ${header})
    endif()
  endforeach()
  set(KORVANT_PERSIST_FOUND ${own} PARENT_SCOPE)
  if(NOT own)
    return()
  endif()
  korvant_library_closure(below ${ARGN})
  set(content "// Generated by CMake: compiles the registering functions of ${target}'s persisted types.\n")
  foreach(dep ${below})
    get_property(dep_headers GLOBAL PROPERTY KORVANT_PERSIST_HEADERS_${dep})
    foreach(header ${dep_headers})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${header})
      string(APPEND content "#include \"${rel}\"\n")
    endforeach()
  endforeach()
  string(APPEND content "#define KORVANT_PERSIST_EMIT ON\n")
  foreach(header ${own})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${header})
    string(APPEND content "#include \"${rel}\"\n")
  endforeach()
  set(source ${CMAKE_BINARY_DIR}/generated/persist_registrations/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${content}" @ONLY)
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# korvant_tests(<folder> <library>) builds tests/<folder>/*.cpp into one binary,
# registers each test case with CTest and labels it with the folder.
function(korvant_tests folder library)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" binary "${folder}_tests")
  add_executable(${binary} ${sources})
  target_link_libraries(${binary} PRIVATE ${library} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${binary} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  korvant_compile_options(${binary})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  korvant_persist_registrations(${binary} "${headers}" ${library})
  gtest_discover_tests(${binary}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
endfunction()
