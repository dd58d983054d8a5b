/*
 * Looks up Xlib functions by name through one library handle, opened on first use.
 */
#include "app/platform/XlibLibrary.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

void* XlibLibrary::findSymbol(const char* name)
{
    static juce::DynamicLibrary library("libX11.so.6");
    return library.getFunction(name);
}

} // namespace quorvel
