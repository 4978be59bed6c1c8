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
  if(TDX_SANITIZE AND target IN_LIST TDX_SANITIZED_O0_COMPONENTS)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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
  target_compile_options(${target} PRIVATE ${TDX_TEST_OPTIMIZATION})
  if(TDX_BUILD_FUZZ)
    # Coverage feedback serves the fuzzer inside the engine; test code needs
    # none, and without it a sanitizer test object compiles a quarter faster.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests/cpp)
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE
    TDX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TDX_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    TDX_CORPUS_DIR="${PROJECT_SOURCE_DIR}/tests/data/corpus")
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
endfunction()
