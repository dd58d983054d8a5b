#pragma once

// Pieces of the end-to-end suite: a controlling node on loopback, the request trace in a readable
// form, the device's control values as last written, and the golden trace files.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <juce_core/juce_core.h>

#include "support/OscLoopbackPeer.h"
#include "usb_device/platform/SimulatedControlEngine.h"
#include "usb_device/platform/SimulatedRequestRecord.h"

namespace e2etest
{

using Bytes = std::vector<std::uint8_t>;
using Trace = std::deque<UacLib::SimulatedRequestRecord>;

/** A controlling node on loopback that announces itself and speaks OSC. */
class LoopbackPeer : public zeltest::OscLoopbackPeer
{
public:
    LoopbackPeer(int port, std::uint64_t nodeId);

    void sendOsc(const juce::String& address, const juce::String& verb);
    void sendOsc(const juce::String& address, const juce::String& verb, const juce::String& parameter,
                 float value);
};

/** One line per request: "SET CUR u20 cs1 cn12 = 00 f6", "GET MEM u20 cs0 cn0 len 68". */
std::vector<std::string> describe(const Trace& trace);

/** A control as the device addresses it: unit, selector, channel. */
using ControlKey = std::tuple<int, int, int>;

/** The value each control was last set to by the SET CUR requests of the trace. */
std::map<ControlKey, Bytes> lastWrites(const Trace& trace);

/** Reads a golden file (one line per entry); writes it instead when ZEL_UPDATE_GOLDEN is "1". */
std::vector<std::string> golden(const juce::String& fileName, const std::vector<std::string>& actual);

} // namespace e2etest
