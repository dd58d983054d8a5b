#pragma once

/** Prints "Runtime Error: " and the text to standard output, without a line break. The other
    arguments are accepted for the callers' convenience and not used. */
void RuntimeError(const char* text, int, const char*, int);
