#include "E2eTestSupport.h"

#include <juce_osc/juce_osc.h>

#include "network/AnnounceMessage.h"
#include "network/NetworkMessage.h"
#include "network/NetworkStream.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCMessage.h"
#include "network/QuorvelOSCOutputStream.h"

namespace e2etest
{

namespace
{
Bytes encode(const juce::OSCMessage& message)
{
    network::NetworkMessage buffer(65000);
    auto stream = network::NetworkStream::forWriting(buffer);
    network::QuorvelOSCOutputStream(stream).writeMessage(message);
    return Bytes(buffer.getData(), buffer.getData() + stream.getTotalSize());
}

Bytes announceOf(std::uint64_t nodeId)
{
    network::AnnounceMessage announce;
    announce.setNodeId(nodeId);
    announce.setNodeType(static_cast<network::NodeType>(2));
    announce.setName("Controller");
    network::NetworkMessage buffer(1000);
    auto stream = network::NetworkStream::forWriting(buffer);
    announce.serialise(stream);
    return Bytes(buffer.getData(), buffer.getData() + stream.getTotalSize());
}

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

LoopbackPeer::LoopbackPeer(int port, std::uint64_t nodeId)
{
    connected = socket.connect("127.0.0.1", port, 2000);
    if (connected)
        sendPayload(announceOf(nodeId));
}

void LoopbackPeer::sendPayload(const Bytes& payload)
{
    Bytes frame;
    network::StreamFramer::appendFrame(payload.data(), payload.size(), frame);
    socket.write(frame.data(), static_cast<int>(frame.size()));
}

void LoopbackPeer::sendOsc(const juce::String& address, const juce::String& verb)
{
    sendPayload(encode(juce::OSCMessage(juce::OSCAddressPattern(address), verb)));
}

void LoopbackPeer::sendOsc(const juce::String& address, const juce::String& verb,
                           const juce::String& parameter, float value)
{
    sendPayload(encode(juce::OSCMessage(juce::OSCAddressPattern(address), verb, parameter, value)));
}

void LoopbackPeer::poll()
{
    while (socket.waitUntilReady(true, 0) == 1)
    {
        std::uint8_t buffer[4096];
        const auto count = socket.read(buffer, sizeof(buffer), false);
        if (count <= 0)
            return;
        framer.feed(buffer, static_cast<std::size_t>(count),
                    [this](const std::uint8_t* body, std::size_t size)
                    {
                        const std::uint8_t* payload = nullptr;
                        std::size_t payloadSize = 0;
                        if (network::StreamFramer::getPayload(body, size, payload, payloadSize))
                            payloads.emplace_back(payload, payload + payloadSize);
                    });
    }
}

std::vector<juce::String> LoopbackPeer::takeOsc()
{
    poll();
    std::vector<juce::String> lines;
    for (const auto& p : payloads)
    {
        if (p.empty() || p[0] != network::QuorvelOSCMessage::messageType)
            continue;
        network::QuorvelOSCInputStream input(p.data(), p.size());
        const auto message = input.readMessageWithCheckedSize(p.size());
        auto line = message.getAddressPattern().toString();
        for (const auto& a : message)
            line << " "
                 << (a.isString()  ? a.getString()
                     : a.isInt32() ? juce::String(a.getInt32())
                                   : juce::String(a.getFloat32()));
        lines.push_back(line);
    }
    payloads.clear();
    return lines;
}

std::vector<std::string> describe(const Trace& trace)
{
    std::vector<std::string> lines;
    for (const auto& r : trace)
    {
        const bool in = (r.bmRequestType & 0x80) != 0;
        juce::String line;
        line << (in ? "GET " : "SET ") << requestName(r.bRequest) << " u" << (r.wIndex >> 8) << " cs"
             << (r.wValue >> 8) << " cn" << (r.wValue & 0xFF);
        if (in)
            line << " len " << r.wLength;
        else
        {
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
    juce::StringArray lines;
    file.readLines(lines);
    lines.removeEmptyStrings();
    std::vector<std::string> expected;
    for (const auto& line : lines)
        expected.push_back(line.toStdString());
    return expected;
}

Bytes le32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

} // namespace e2etest
