# The model views' builders, compiled once for the extension module and the
# whole-road fuzz harness. They need only the interpreter's headers, admitting
# the stable ABI only, as the module is built.
find_package(Python 3.6 REQUIRED COMPONENTS Development.Module)
add_library(tdx_python_view_builders STATIC ${PROJECT_SOURCE_DIR}/src/python/view_builders.cpp)
target_include_directories(tdx_python_view_builders PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(tdx_python_view_builders PUBLIC Py_LIMITED_API=0x03060000)
target_link_libraries(tdx_python_view_builders PUBLIC Python::Module fmt::fmt
  tdx_docx_parse_package tdx_docx_parse_package_parts)
set_target_properties(tdx_python_view_builders PROPERTIES CXX_VISIBILITY_PRESET hidden)
