#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <juce_osc/juce_osc.h>

#include "network/QuorvelOSCReceiver.h"

namespace network
{

class QuorvelOSCSender;

/** The base of every model that remote nodes reach by OSC.

    A model has one or more addresses (each with a model name and the model index
    that tells the model which of its instances is meant), a table of named
    parameters and a list of child models. It answers the receiver's commands:
    "set" passes a checked value to handleParameterChangeRequest() and queues the
    result as an update; "get" calls sendOSCUpdate(); "info" describes every
    parameter, or, for a model without parameters, lists its children's addresses.

    A value from a peer is checked against the parameter's description first: a
    numeric parameter (numeric minimum and maximum) takes only a finite int or
    float, or a text that is one in full ("12", "-3.5", "1e1"), clamped to its
    range, and one with a whole-number range takes it truncated toward zero; a text parameter (text minimum)
   takes text, cut to maxTextValueBytes at a character boundary. Anything else changes nothing and is not
   echoed. Message thread only. */
class QuorvelOSCModel : public QuorvelOSCReceiver::ListenerWithOSCAddress
{
public:
    struct ParameterInfo
    {
        int parameterId = 0;
        juce::var minimum;
        juce::var maximum;
        juce::var step;
        juce::String label;
    };

    struct ModelNameAndPath
    {
        juce::OSCAddress address;
        int modelIndex = 0;
        juce::String modelName;
    };

    /** Ordered by the names' bytes, which is the order of "info" answers. */
    using ParameterTable = std::map<std::string, ParameterInfo, std::less<>>;

    /** Longest text a peer can store in a text parameter, in UTF-8 bytes. */
    static constexpr std::size_t maxTextValueBytes = 128;

    QuorvelOSCModel();
    explicit QuorvelOSCModel(ParameterTable parameterTable);
    /** Withdraws every registration of this model from the receiver. */
    ~QuorvelOSCModel() override;

    void netMessageReceived(const QuorvelRemoteCommand& command, int modelIndex, int connectionId) override;
    /** The answer to "get": queue the current values of that instance. The base has none. */
    virtual void sendOSCUpdate(int modelIndex, int connectionId);
    virtual void setOSCSender(QuorvelOSCSender* sender);
    /** Stores the receiver and registers every address with it, in order. */
    virtual void setOSCReceiver(QuorvelOSCReceiver* receiver);
    /** Applies a checked value; returns the value to echo. The base changes nothing and echoes it. */
    virtual juce::var handleParameterChangeRequest(int parameterId, int modelIndex, const juce::var& value);
    virtual void handleInfoRequest(const QuorvelRemoteCommand& command, int modelIndex, int connectionId);

    /** Appends an address; registers it at once when a receiver is set. An invalid
        address raises juce::OSCFormatError. */
    void addModelAddress(std::string_view address, const juce::String& modelName, int modelIndex);
    /** Adds a parameter; a name already present keeps its first description. */
    void addParameter(std::string_view name, const ParameterInfo& info);
    void addChild(QuorvelOSCModel* child);

    /** Queues an update of the parameter at the address in position modelIndex. */
    void parameterValueChanged(std::string_view name, const juce::var& value, int modelIndex);
    /** Sends the command word to the address in position modelIndex. */
    void sendCommand(const std::string& command, int modelIndex, int connectionId);

    const std::vector<ModelNameAndPath>& getAddresses() const noexcept { return addresses; }
    const ParameterTable& getParameters() const noexcept { return parameters; }
    const std::vector<QuorvelOSCModel*>& getChildren() const noexcept { return children; }
    QuorvelOSCSender* getOSCSender() const noexcept { return sender; }
    QuorvelOSCReceiver* getOSCReceiver() const noexcept { return receiver; }

    /** The value a parameter takes from a peer, or nothing when it must be refused. */
    static std::optional<juce::var> checkValue(const ParameterInfo& info, const juce::var& value);
    /** The text cut to at most maxBytes UTF-8 bytes, never inside a character. */
    static juce::String limitText(const juce::String& text, std::size_t maxBytes);

private:
    bool hasAddress(int modelIndex) const noexcept;

    std::vector<ModelNameAndPath> addresses;
    QuorvelOSCSender* sender = nullptr;
    QuorvelOSCReceiver* receiver = nullptr;
    ParameterTable parameters;
    std::vector<QuorvelOSCModel*> children;

    JUCE_DECLARE_NON_COPYABLE(QuorvelOSCModel)
};

} // namespace network
