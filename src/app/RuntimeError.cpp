#include "app/RuntimeError.h"

#include <cstdio>

void RuntimeError(const char* text, int, const char*, int)
{
    // The text is data, never a format: a '%' in it is printed as it is.
    std::printf("Runtime Error: %s", text != nullptr ? text : "");
    std::fflush(stdout);
}
