#pragma once

namespace quorvel
{

/** Xlib's calls that the framework's table of them lacks, looked up in the library the framework
    has loaded: one handle on it serves the whole program. */
class XlibLibrary
{
public:
    /** The named call, or null where the library has none (XSetIOErrorExitHandler came with 1.7). */
    template <typename Function> static Function find(const char* name)
    {
        return reinterpret_cast<Function>(findSymbol(name));
    }

private:
    static void* findSymbol(const char* name);
};

} // namespace quorvel
