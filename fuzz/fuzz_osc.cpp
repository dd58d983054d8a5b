// Feeds arbitrary bytes to the OSC receive path as one received type-47 payload:
// the message map decodes it, the receiver parses the command and routes it to a
// small set of models (twelve inputs, a mixer group with two outputs), and every
// update and reply they produce is encoded as it would be sent. The same bytes
// also go straight to the reader, so bundles (which no handler receives) are read too.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "network/MessageClientMap.h"
#include "network/NetworkController.h"
#include "network/NodeStateManager.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCModel.h"
#include "network/QuorvelOSCReceiver.h"
#include "network/QuorvelOSCSender.h"
#include "network/QuorvelRemoteCommand.h"
#include "network/SimulatedNetworkInterfaceList.h"

namespace
{

// Stands in for the sending step: each message the base sender would send is encoded into one
// buffer and read back. Pacing is manual, so LLVMFuzzerTestOneInput drains the pending updates
// itself through sendPendingUpdates.
class EncodingSender : public network::QuorvelOSCSender
{
public:
    explicit EncodingSender(network::NetworkController& controller)
        : network::QuorvelOSCSender(controller, Pacing::manual)
    {
    }

protected:
    void sendOSCMessage(const network::QuorvelOSCMessage& message, int, int) override
    {
        auto stream = network::NetworkStream::forWriting(buffer);
        message.serialise(stream); // too big: raises, and the sender drops it

        // What goes out must read back as exactly one message of that size.
        try
        {
            // Only the bytes just written are read, since the 65000-byte buffer is reused and its
            // tail may still hold an earlier message. The serialise call stays outside this try:
            // its too-big error must reach the sender, not the trap below.
            network::QuorvelOSCInputStream input(buffer.getData(), stream.getTotalSize());
            input.readMessageWithCheckedSize(stream.getTotalSize());
        }
        catch (const juce::OSCException&)
        {
            __builtin_trap();
        }
    }

private:
    network::NetworkMessage buffer{65000};
};

// One model serves all twelve inputs, with modelIndex 0 to 11 choosing the entry in values. The
// ids 0 to 3 given in the constructor are also positions in the names table of
// handleParameterChangeRequest, so both must change together.
class InputModel : public network::QuorvelOSCModel
{
public:
    InputModel()
        : network::QuorvelOSCModel({{"48v", {0, 0, 1, 1, "48V"}},
                                    {"gain", {1, -8.0, 50.0, 0.5, "Gain"}},
                                    {"mute", {2, 0, 1, 1, "Mute"}},
                                    {"stereo", {3, 0, 1, 1, "stereo"}}})
    {
        group.addModelAddress("/input", "inputs", 0);
        group.addChild(this);
        // Addresses count from 1 and model indices from 0: i = 0 gives "/input/analogue01" and
        // "MIC 1", i = 11 gives "/input/analogue12" and "MIC 12".
        for (int i = 0; i < 12; ++i)
            addModelAddress(network::QuorvelRemoteCommand::string_format<int>("/input/analogue%02d", i + 1),
                            juce::String::formatted("MIC %d", i + 1), i);
    }

    void connect(network::QuorvelOSCSender* sender, network::QuorvelOSCReceiver* receiver)
    {
        // The cast gives both list entries the same pointer type, without which the list's type
        // could not be deduced.
        for (auto* model : {&group, static_cast<network::QuorvelOSCModel*>(this)})
        {
            model->setOSCSender(sender);
            model->setOSCReceiver(receiver);
        }
    }

    void sendOSCUpdate(int modelIndex, int) override
    {
        if (modelIndex < 0 || modelIndex >= 12)
            return;
        // A parameter that no request has set yet is created by the map lookup and goes out as a
        // void var.
        for (const char* name : {"48v", "gain", "mute", "stereo"})
            parameterValueChanged(name, values[modelIndex][name], modelIndex);
    }

    juce::var handleParameterChangeRequest(int parameterId, int modelIndex, const juce::var& value) override
    {
        static const char* const names[] = {"48v", "gain", "mute", "stereo"};
        // An index or id out of range stores nothing, yet its value is returned like an accepted
        // one. Nothing here holds a value to the range declared for its parameter.
        if (modelIndex >= 0 && modelIndex < 12 && parameterId >= 0 && parameterId < 4)
            values[modelIndex][names[parameterId]] = value;
        return value;
    }

private:
    network::QuorvelOSCModel group;
    std::map<std::string, juce::var> values[12];
};

// One object per mix output, each with a single address at model index 0, so the handlers need no
// index check. The ids are 0 for the level and 2 for the name.
class MixOutput : public network::QuorvelOSCModel
{
public:
    explicit MixOutput(int index)
    {
        addParameter("level", {0, -128.0, 0.0, 0.5, "Level"});
        addParameter("name", {2, "", "", "", "Name"});
        // Index 0 gives "/mixer/output/mix01" and "MIX 1".
        addModelAddress(network::QuorvelRemoteCommand::string_format<int>("/mixer/output/mix%02d", index + 1),
                        "MIX " + juce::String(index + 1), 0);
    }

    void sendOSCUpdate(int modelIndex, int) override
    {
        parameterValueChanged("level", level, modelIndex);
        parameterValueChanged("name", name, modelIndex);
    }

    juce::var handleParameterChangeRequest(int parameterId, int, const juce::var& value) override
    {
        // Returns the converted number rather than the var received: the text "-6.5" comes back as
        // the double -6.5. Every id other than 0 is taken as the name.
        if (parameterId == 0)
            return level = static_cast<double>(value);
        name = value.toString();
        return value;
    }

private:
    double level = 0.0;
    juce::String name;
};

// Builds the controller first, then the sender on it and the receiver on nodes and map, and wires
// the models last because they take raw pointers to both.
struct Harness
{
    Harness()
    {
        network::NetworkController::Environment environment;
        auto interfaces = std::make_shared<network::SimulatedNetworkInterfaceList>();
        interfaces->addInterface("127.0.0.1");
        environment.interfaces = interfaces;
        controller = std::make_unique<network::NetworkController>(
            network::NetworkConfiguration{},
            network::NodeState{1, network::advertisingNode, "ZEL 16", false, {}}, environment);
        sender = std::make_unique<EncodingSender>(*controller);
        receiver = std::make_unique<network::QuorvelOSCReceiver>(nodes, map);

        inputs.connect(sender.get(), receiver.get());
        mixer.addModelAddress("/mixer", "mixer", 0);
        for (auto* output : {&mix1, &mix2})
        {
            mixer.addChild(output);
            output->setOSCSender(sender.get());
            output->setOSCReceiver(receiver.get());
        }
        mixer.setOSCSender(sender.get());
        mixer.setOSCReceiver(receiver.get());
    }

    network::NodeState localState{1, network::advertisingNode, "ZEL 16", false, {}};
    network::NodeStateManager nodes{localState, 9000};
    network::MessageClientMap map;
    std::unique_ptr<network::NetworkController> controller;
    std::unique_ptr<EncodingSender> sender;
    std::unique_ptr<network::QuorvelOSCReceiver> receiver;
    InputModel inputs;
    network::QuorvelOSCModel mixer;
    MixOutput mix1{0};
    MixOutput mix2{1};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness(); // lives for the whole run

    // An OSCException is the expected end for malformed bytes. Anything else thrown leaves the
    // function and counts as a finding.
    try
    {
        network::QuorvelOSCInputStream input(data, size);
        input.readElementWithKnownSize(size);
    }
    catch (const juce::OSCException&)
    {
    }

    auto stream =
        network::NetworkStream::forReading(data, size, "127.0.0.1", 43, network::connectionTransport);
    harness->map.handleMessage(stream);
    // Drains what this input queued, so that its updates are encoded now and not during the next
    // input. The values stored in the models do carry over.
    while (harness->sender->sendPendingUpdates() > 0)
    {
    }
    return 0;
}
