/*
 * Gives the OSC tests their raw-byte helpers and two small parameter models. A test plays a
 * received message by passing bytes to deliver, which wraps them in a reading stream and hands
 * that to the message map in the same call. The models set up their parameters and node addresses
 * in their constructors; sendOSCUpdate then reports values and handleParameterChangeRequest takes
 * changes, both told which node is meant by the model index given with its address.
 */
#include "OscTestSupport.h"

#include "network/NetworkStream.h"
#include "network/QuorvelRemoteCommand.h"

namespace osctest
{

Bytes bytesOf(std::initializer_list<int> values)
{
    Bytes bytes;
    for (auto v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

std::string printable(const Bytes& bytes)
{
    std::string text;
    for (auto b : bytes)
    {
        // 0x7F (DEL) is escaped like the control bytes, so a newline shows as \x0A. A backslash
        // passes unchanged, so the text is for reading and cannot be turned back into bytes.
        if (b >= 0x20 && b < 0x7F)
            text += static_cast<char>(b);
        else
            text += juce::String::formatted("\\x%02X", b).toStdString();
    }
    return text;
}

void deliver(network::MessageClientMap& map, const Bytes& payload, int connectionId)
{
    auto stream = network::NetworkStream::forReading(payload.data(), payload.size(), "127.0.0.1",
                                                     connectionId, network::connectionTransport);
    map.handleMessage(stream);
}

std::unique_ptr<network::NetworkController> makeIdleController()
{
    return zeltest::makeIdleController("ZEL 16");
}

namespace
{
network::QuorvelOSCModel::ParameterTable inputParameters()
{
    return {
        {"48v", {0, 0, 1, 1, "48V"}},
        {"gain", {1, -8.0, 50.0, 0.5, "Gain"}},
        {"mute", {2, 0, 1, 1, "Mute"}},
        {"stereo", {3, 0, 1, 1, "stereo"}},
    };
}
} // namespace

TestInputModel::TestInputModel(int inputs) : network::QuorvelOSCModel(inputParameters()), numInputs(inputs)
{
    group.addModelAddress("/input", "inputs", 0);
    group.addChild(this);
    // Addresses count from 1 and model indices from 0: "/input/analogue01" is index 0.
    for (int i = 0; i < numInputs; ++i)
        addModelAddress(network::QuorvelRemoteCommand::string_format<int>("/input/analogue%02d", i + 1),
                        juce::String::formatted("MIC %d", i + 1), i);
}

void TestInputModel::setOSCSender(network::QuorvelOSCSender* sender)
{
    // The group is a model of its own, so it needs the sender as well; without it "/input" could
    // not answer.
    group.setOSCSender(sender);
    network::QuorvelOSCModel::setOSCSender(sender);
}

void TestInputModel::setOSCReceiver(network::QuorvelOSCReceiver* receiver)
{
    group.setOSCReceiver(receiver);
    network::QuorvelOSCModel::setOSCReceiver(receiver);
}

void TestInputModel::sendOSCUpdate(int modelIndex, int)
{
    if (modelIndex < 0 || modelIndex >= numInputs)
        return;
    parameterValueChanged("48v", 0, modelIndex);
    parameterValueChanged("gain", 12.5, modelIndex);
    parameterValueChanged("mute", 0, modelIndex);
    parameterValueChanged("stereo", 1, modelIndex);
}

juce::var TestInputModel::handleParameterChangeRequest(int parameterId, int modelIndex,
                                                       const juce::var& value)
{
    changes.push_back({parameterId, modelIndex, value});
    return value;
}

TestMixOutput::TestMixOutput(int index, const juce::String& initialName) : name(initialName)
{
    // The leading numbers are the IDs that handleParameterChangeRequest compares with: 0 for the
    // level, 2 for the name.
    addParameter("level", {0, -128.0, 0.0, 0.5, "Level"});
    addParameter("name", {2, "", "", "", "Name"});
    addModelAddress(network::QuorvelRemoteCommand::string_format<int>("/mixer/output/mix%02d", index + 1),
                    name, 0);
}

void TestMixOutput::sendOSCUpdate(int modelIndex, int)
{
    parameterValueChanged("level", level, modelIndex);
    parameterValueChanged("name", name, modelIndex);
}

juce::var TestMixOutput::handleParameterChangeRequest(int parameterId, int, const juce::var& value)
{
    if (parameterId == 0)
    {
        // The stored double is returned, so a level sent as an int is echoed as a float.
        level = static_cast<double>(value);
        return level;
    }
    if (parameterId == 2)
        name = value.toString();
    return value;
}

} // namespace osctest
