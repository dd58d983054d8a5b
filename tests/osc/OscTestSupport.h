#pragma once

// Shared pieces of the OSC tests: byte helpers, a network controller that is never
// started, and small models standing in for the device's input and mix-output models.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <juce_osc/juce_osc.h>

#include "network/MessageClientMap.h"
#include "network/NetworkController.h"
#include "network/QuorvelOSCModel.h"
#include "network/QuorvelOSCSender.h"
#include "support/OscRecording.h"
#include "support/RecordingSender.h"

namespace osctest
{

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::initializer_list<int> values);
/** Readable form for failure messages: printable ASCII as is, other bytes as \xNN. */
std::string printable(const Bytes& bytes);

/** Hands the bytes to the map as a received TCP message of that connection. */
void deliver(network::MessageClientMap& map, const Bytes& payload, int connectionId);

/** A stopped controller on a loopback-only simulated host; sends through it do nothing. */
std::unique_ptr<network::NetworkController> makeIdleController();

using zeltest::RecordingSender;
using zeltest::SentMessage;

/** Stands in for the input-control model: one node per input under
    "/input/analogueNN" with "48v", "gain", "mute", "stereo", and the group node
    "/input" listing it. A change is stored and echoed as given. */
class TestInputModel : public network::QuorvelOSCModel
{
public:
    explicit TestInputModel(int numInputs);

    void setOSCSender(network::QuorvelOSCSender* sender) override;
    void setOSCReceiver(network::QuorvelOSCReceiver* receiver) override;
    void sendOSCUpdate(int modelIndex, int connectionId) override;
    juce::var handleParameterChangeRequest(int parameterId, int modelIndex, const juce::var& value) override;

    struct Change
    {
        int parameterId;
        int modelIndex;
        juce::var value;
    };
    std::vector<Change> changes;
    network::QuorvelOSCModel group;

private:
    int numInputs;
};

/** Stands in for a mix output: "/mixer/output/mixNN" with "level" (-128.0 to 0.0) and "name". */
class TestMixOutput : public network::QuorvelOSCModel
{
public:
    TestMixOutput(int index, const juce::String& name);

    void sendOSCUpdate(int modelIndex, int connectionId) override;
    juce::var handleParameterChangeRequest(int parameterId, int modelIndex, const juce::var& value) override;

    double level = -128.0;
    juce::String name;
};

} // namespace osctest
