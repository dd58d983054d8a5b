/*
 * Turns the request trace of a simulated device into forms a test can compare: text lines to hold
 * against a golden file, or a map of the last value written to each control. Both take the
 * control's address from the same fields, the unit from the high byte of wIndex, the selector and
 * channel from the two bytes of wValue.
 */
#include "E2eTestSupport.h"

#include <juce_osc/juce_osc.h>

#include "support/OscRecording.h"

namespace e2etest
{

namespace
{
const char* requestName(std::uint8_t request)
{
    switch (request)
    {
    case 0x01:
        return "CUR";
    case 0x02:
        return "RANGE";
    case 0x03:
        return "MEM";
    default:
        return "REQ";
    }
}
} // namespace

LoopbackPeer::LoopbackPeer(int port, std::uint64_t nodeId) : zeltest::OscLoopbackPeer(port)
{
    if (isConnected())
        announce(nodeId);
}

void LoopbackPeer::sendOsc(const juce::String& address, const juce::String& verb)
{
    sendPayload(zeltest::encodeOsc(juce::OSCMessage(juce::OSCAddressPattern(address), verb)));
}

void LoopbackPeer::sendOsc(const juce::String& address, const juce::String& verb,
                           const juce::String& parameter, float value)
{
    sendPayload(
        zeltest::encodeOsc(juce::OSCMessage(juce::OSCAddressPattern(address), verb, parameter, value)));
}

std::vector<std::string> describe(const Trace& trace)
{
    std::vector<std::string> lines;
    for (const auto& r : trace)
    {
        // Bit 7 of bmRequestType is the direction: 0xA1 is a GET (device to host), 0x21 a SET.
        const bool in = (r.bmRequestType & 0x80) != 0;
        juce::String line;
        line << (in ? "GET " : "SET ") << requestName(r.bRequest) << " u" << (r.wIndex >> 8) << " cs"
             << (r.wValue >> 8) << " cn" << (r.wValue & 0xFF);
        if (in)
            line << " len " << r.wLength;
        else
        {
            // Bytes are printed in wire order, low byte first: -10 dB in steps of 1/256 dB is
            // 0xF600 and prints as 00 f6.
            line << " =";
            for (auto b : r.data)
                line << " " << juce::String::toHexString(b).paddedLeft('0', 2);
        }
        if (r.outcome != UacLib::SimulatedRequestRecord::Outcome::answered)
            line << " (stalled)";
        lines.push_back(line.toStdString());
    }
    return lines;
}

std::map<ControlKey, Bytes> lastWrites(const Trace& trace)
{
    std::map<ControlKey, Bytes> writes;
    // Stalled writes are left out, and a later write to the same key replaces the earlier value.
    for (const auto& r : trace)
        if (r.bmRequestType == 0x21 && r.bRequest == 0x01 &&
            r.outcome == UacLib::SimulatedRequestRecord::Outcome::answered)
            writes[{r.wIndex >> 8, r.wValue >> 8, r.wValue & 0xFF}] = r.data;
    return writes;
}

std::vector<std::string> golden(const juce::String& fileName, const std::vector<std::string>& actual)
{
    const juce::File file(juce::String(ZEL_TEST_DATA_DIR) + "/" + fileName);
    if (juce::SystemStats::getEnvironmentVariable("ZEL_UPDATE_GOLDEN", {}) == "1")
    {
        juce::String text;
        for (const auto& line : actual)
            text << juce::String(line) << "\n";
        file.replaceWithText(text, false, false, "\n");
    }
    // Even a file just written is read back. A missing file gives an empty list, so a non-empty
    // trace then fails the comparison.
    juce::StringArray lines;
    file.readLines(lines);
    lines.removeEmptyStrings();
    std::vector<std::string> expected;
    for (const auto& line : lines)
        expected.push_back(line.toStdString());
    return expected;
}

} // namespace e2etest
