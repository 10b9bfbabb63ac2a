// The JSON library for the skeletal runtime. Include this header instead of the library's own: the
// library's internal stack adds an offset to its null start pointer before its first allocation
// (harmless, but undefined behaviour that the sanitizers report), so that one check is switched off
// for the library's functions alone.
#pragma once

// The standard headers the library uses come first, so the attribute below reaches only its code.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iosfwd>
#include <iterator>
#include <limits>
#include <new>
#include <streambuf>
#include <string>
#include <utility>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#if defined(__clang__)
#pragma clang attribute pop
#endif
