# Shared build settings and the helpers that turn a source folder into a target.

add_library(skillet_options INTERFACE)
target_compile_options(skillet_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
# GCC 12 reports -Wrestrict inside std::string concatenation and -Wmaybe-uninitialized inside
# std::optional at -O2/-O3 where no such access exists (known false positives); the debug
# build keeps both checks.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(skillet_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-maybe-uninitialized>)
endif()
if(SKILLET_WERROR)
  target_compile_options(skillet_options INTERFACE -Werror)
endif()
if(SKILLET_SANITIZE AND SKILLET_TSAN)
  message(FATAL_ERROR "SKILLET_SANITIZE and SKILLET_TSAN cannot be combined")
endif()
if(SKILLET_SANITIZE)
  target_compile_options(skillet_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(skillet_options INTERFACE -fsanitize=address,undefined)
endif()
if(SKILLET_TSAN)
  target_compile_options(skillet_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(skillet_options INTERFACE -fsanitize=thread)
endif()
# Bounds and precondition checks inside the standard library.
target_compile_definitions(skillet_options INTERFACE $<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

# Layers from the bottom up. Includes are written from the repository root ("engine/x/Y.h"), but no
# target sees the root: each library gets a folder in the build tree holding one link, named after
# the library, to its own source folder, and sees the folders of the layers below it through its
# dependencies. An include of a higher layer does not compile.
set(SKILLET_LAYERS engine core analytics ads game shell platform)
set(SKILLET_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# skillet_include_folder(<folder> <link>=<source>...)
# Creates SKILLET_INCLUDE_ROOT/<folder> holding a symbolic link <link> to each <source>.
function(skillet_include_folder folder)
  foreach(entry ${ARGN})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 link)
    list(GET pair 1 source)
    get_filename_component(parent ${SKILLET_INCLUDE_ROOT}/${folder}/${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${SKILLET_INCLUDE_ROOT}/${folder}/${link} SYMBOLIC)
  endforeach()
endfunction()

# skillet_library(<name> [DEPS <targets>...] [EXCLUDE <subfolders>...])
# One library per top-level folder; every .cpp below the folder belongs to it, except those under the
# EXCLUDE subfolders (which build their own targets).
function(skillet_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  skillet_include_folder(${name} ${name}=${CMAKE_CURRENT_SOURCE_DIR})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${SKILLET_INCLUDE_ROOT}/${name})
    target_link_libraries(${name} PUBLIC skillet_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${SKILLET_INCLUDE_ROOT}/${name})
    target_link_libraries(${name} INTERFACE skillet_options ${ARG_DEPS})
  endif()
endfunction()

# skillet_tests(<folder> <library> [THREADED <subfolders>...])
# One GoogleTest executable per top-level folder, from tests/<folder>/**/*.cpp. It sees the library,
# tests/support and the test folders of its own layer and those below ("tests/core/time/X.h").
# THREADED names the subfolders whose tests use threads; with SKILLET_TSAN only those (and the
# folder's support/) are built.
function(skillet_tests folder library)
  cmake_parse_arguments(ARG "" "" "THREADED" ${ARGN})
  if(SKILLET_TSAN)
    if(NOT ARG_THREADED)
      return()
    endif()
    set(patterns ${folder}/support/*.cpp)
    foreach(subfolder ${ARG_THREADED})
      list(APPEND patterns ${folder}/${subfolder}/*.cpp)
    endforeach()
    list(TRANSFORM patterns PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  set(links)
  list(FIND SKILLET_LAYERS ${folder} layer)
  foreach(index RANGE ${layer})
    list(GET SKILLET_LAYERS ${index} below)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${below})
      list(APPEND links tests/${below}=${CMAKE_CURRENT_SOURCE_DIR}/${below})
    endif()
  endforeach()
  skillet_include_folder(tests-${folder} ${links})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${SKILLET_INCLUDE_ROOT}/tests-${folder})
  target_link_libraries(${target} PRIVATE ${library} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    SKILLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SKILLET_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/fixtures")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SKILLET_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources;TZ=UTC;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
endfunction()
