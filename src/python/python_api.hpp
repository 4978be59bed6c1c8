#pragma once
// Every file of the module sees the interpreter only through the stable ABI;
// the build defines Py_LIMITED_API to the oldest version the wheel serves.

#ifndef Py_LIMITED_API
#error "the extension module is built against the limited API only"
#endif
#define PY_SSIZE_T_CLEAN
#include <Python.h>
