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
  gtest_discover_tests(${binary}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
endfunction()
