#pragma once

#include <juce_core/juce_core.h>

namespace zeltest
{

/** Counts the calls to the framework's X entry points that wait for the server's reply (property,
    attribute, geometry, focus and pointer reads, atoms, syncs...) while it lives, by routing them
    through counting ones, and routes them back when it goes; and the requests the framework's own
    connection sends meanwhile, however they are made. One at a time. Xlib stays out of this
    header: its macros clash with GoogleTest and JUCE. */
class XRoundTripCounter
{
public:
    XRoundTripCounter();
    ~XRoundTripCounter();

    XRoundTripCounter(const XRoundTripCounter&) = delete;
    XRoundTripCounter& operator=(const XRoundTripCounter&) = delete;

    /** Calls to the entry points, on any connection. */
    int total() const;
    /** Requests of the framework's connection, whether they wait for a reply or not. */
    int frameworkRequests() const;
    /** Each entry point called, with its count: "xGetWindowProperty 7, xSync 1". */
    juce::String describe() const;

private:
    unsigned long firstRequest = 0;
};

} // namespace zeltest
