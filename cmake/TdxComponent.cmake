# Sources are compiled in unity batches: a few .cpp files of one target as
# one translation unit, so the headers they share (the standard library, fmt,
# the record layer, the model) are parsed once per batch rather than once per
# file. The price is that names local to a file (an anonymous namespace, a
# `using` alias at namespace scope) must be unique within its component or
# test directory; CI builds with the batches, so a clash fails at once.
option(TDX_UNITY_BUILD "Compile each target's sources in unity batches" ON)
# Up to 48 sources a batch, so that every component and test directory today
# is one translation unit: the model records' copies, destructors, variants
# and containers are then generated once per component. Against batches of
# sixteen that is a fifth less compile time for the components that had
# several batches (measured in both trees), while a one-file edit rebuilds
# its whole component.
set(TDX_UNITY_BATCH_SIZE 48 CACHE STRING "Sources per unity batch")

# Test code runs for seconds against the libraries, which keep the tree's own
# optimisation. GCC's -Og compiles a test object about a fifth faster than
# -O1 (fewer inlining passes over the instantiated templates) and the tests
# run as fast; -O0 emits every small template on its own and gains nothing.
set(TDX_TEST_OPTIMIZATION "-Og" CACHE STRING "Optimisation of test code")

# Under the sanitizers, a few components compile at -O0: those whose
# instrumented objects cost the most to build for the little time the tests
# and the fuzz roads spend in them. They are the record and wire codec tables
# (model JSON, the layout's input and wire, the display list, the structured
# export's records) and the chart and display-list builders, which the tests
# run over small inputs. At -O0 their objects build in about half the time
# and the sanitizer tests take as long; every other component keeps -O1.
set(TDX_SANITIZED_O0_COMPONENTS
  tdx_docx_parse_model_json tdx_docx_edit_structured tdx_docx_layout_input
  tdx_docx_layout_wire tdx_docx_layout_display_list tdx_docx_layout_display_build
  tdx_ooxml_drawingml_chart
  CACHE STRING "Components built at -O0 in a sanitizer tree")

function(tdx_unity_batches target)
  if(TDX_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TDX_UNITY_BATCH_SIZE})
  endif()
endfunction()

# Precompiled headers: the standard library and fmt, which nearly every
# translation unit includes, are parsed once per tree into a header the
# components share, and once more with GoogleTest for the tests, instead of
# once per unity batch. A compiler takes a precompiled header only from a
# compile with the same flags, so each set of flags (the components', the
# components built at -O0 under the sanitizers, the tests') has its own,
# built by a donor target of one empty source that carries exactly those
# flags. Only library headers go in: the project's own change too often.
option(TDX_PRECOMPILED_HEADERS "Share precompiled standard, fmt and GoogleTest headers between targets" ON)
set(TDX_PCH_HEADERS
  <algorithm> <array> <charconv> <cmath> <cstddef> <cstdint> <cstring> <expected>
  <functional> <limits> <map> <memory> <optional> <set> <span> <string>
  <string_view> <type_traits> <unordered_map> <unordered_set> <utility> <variant>
  <vector> <fmt/format.h>)

# The flags every component is compiled with; <kind> is "component" or
# "component_o0" (a component of TDX_SANITIZED_O0_COMPONENTS in a sanitizer tree).
function(tdx_component_flags target kind)
  if(kind STREQUAL "component_o0")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# The flags every test executable is compiled with.
function(tdx_test_flags target)
  target_compile_options(${target} PRIVATE ${TDX_TEST_OPTIMIZATION})
  if(TDX_BUILD_FUZZ)
    # Coverage feedback serves the fuzzer inside the engine; test code needs
    # none, and without it a sanitizer test object compiles a quarter faster.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/cpp)
  target_compile_definitions(${target} PRIVATE
    TDX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TDX_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    TDX_CORPUS_DIR="${PROJECT_SOURCE_DIR}/tests/data/corpus")
endfunction()

# tdx_precompiled_headers(<target> <kind>)
# <target> includes the precompiled header of its kind of flags ("component",
# "component_o0" or "test"), built by the donor tdx_pch_<kind>, made here the
# first time a target asks for it.
function(tdx_precompiled_headers target kind)
  if(NOT TDX_PRECOMPILED_HEADERS)
    return()
  endif()
  set(donor tdx_pch_${kind})
  if(NOT TARGET ${donor})
    set(source ${PROJECT_BINARY_DIR}/pch/${donor}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Builds the precompiled header other targets reuse.\n")
    endif()
    add_library(${donor} OBJECT ${source})
    target_link_libraries(${donor} PRIVATE fmt::fmt)
    if(kind STREQUAL "test")
      tdx_test_flags(${donor})
      # The tests are executables: where code is position independent, they
      # are compiled as such (-fPIE), not as a library's code (-fPIC).
      if(CMAKE_POSITION_INDEPENDENT_CODE)
        set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${donor} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
      endif()
      target_link_libraries(${donor} PRIVATE GTest::gtest)
      target_precompile_headers(${donor} PRIVATE ${TDX_PCH_HEADERS} <gtest/gtest.h>)
    else()
      tdx_component_flags(${donor} ${kind})
      target_precompile_headers(${donor} PRIVATE ${TDX_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# tdx_add_component(<target> [DEPS <targets>...])
# One static library from every .cpp below the calling directory. Headers
# are included from the src/ root: #include "platform/json/value.hpp".
function(tdx_add_component target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only until its first .cpp arrives.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE fmt::fmt ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  tdx_unity_batches(${target})
  set(kind component)
  if(TDX_SANITIZE AND target IN_LIST TDX_SANITIZED_O0_COMPONENTS)
    set(kind component_o0)
  endif()
  tdx_component_flags(${target} ${kind})
  tdx_precompiled_headers(${target} ${kind})
  target_link_libraries(${target} PUBLIC fmt::fmt ${ARG_DEPS})
endfunction()

# tdx_add_test(<target> [DEPS <targets>...])
# One GoogleTest executable from every .cpp in the calling directory, run by
# CTest as one test.
function(tdx_add_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  tdx_unity_batches(${target})
  tdx_test_flags(${target})
  tdx_precompiled_headers(${target} test)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main ${ARG_DEPS})
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
endfunction()
