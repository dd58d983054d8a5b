#pragma once

// Pieces the OSC tests share: a message's bytes as the application writes them, its arguments in
// comparable form, and a network controller that is never started.

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>
#include <juce_osc/juce_osc.h>

#include "network/NetworkController.h"
#include "network/NetworkMessage.h"
#include "network/NetworkStream.h"
#include "network/QuorvelOSCOutputStream.h"
#include "network/SimulatedNetworkInterfaceList.h"

namespace zeltest
{

/** The OSC bytes of a message as the application's writer produces them. */
inline std::vector<std::uint8_t> encodeOsc(const juce::OSCMessage& message)
{
    network::NetworkMessage buffer(65000);
    auto stream = network::NetworkStream::forWriting(buffer);
    network::QuorvelOSCOutputStream(stream).writeMessage(message);
    return std::vector<std::uint8_t>(buffer.getData(), buffer.getData() + stream.getTotalSize());
}

/** The message's arguments: i as int, f as double, s as String; other types are skipped. */
inline std::vector<juce::var> oscArguments(const juce::OSCMessage& message)
{
    std::vector<juce::var> arguments;
    for (const auto& argument : message)
    {
        if (argument.isInt32())
            arguments.emplace_back(argument.getInt32());
        else if (argument.isFloat32())
            arguments.emplace_back(static_cast<double>(argument.getFloat32()));
        else if (argument.isString())
            arguments.emplace_back(argument.getString());
    }
    return arguments;
}

/** A controller that is never started, on a loopback-only simulated host; sends through it do
    nothing. */
inline std::unique_ptr<network::NetworkController> makeIdleController(const juce::String& nodeName)
{
    network::NetworkController::Environment environment;
    auto interfaces = std::make_shared<network::SimulatedNetworkInterfaceList>();
    interfaces->addInterface("127.0.0.1");
    environment.interfaces = interfaces;
    return std::make_unique<network::NetworkController>(
        network::NetworkConfiguration{},
        network::NodeState{0x1234, network::advertisingNode, nodeName, false, {}}, environment);
}

} // namespace zeltest
