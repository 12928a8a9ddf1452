#pragma once

#include <cstdarg>
#include <cstdio>

namespace zeb {

// The library's diagnostics go to standard output, at once.
inline void diagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void diagnostic(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}

}  // namespace zeb
