/*
 * Answers the commands that the receiver routes to a model and sends the results back through the
 * sender. A set request passes through a table lookup, checkValue(), the overridable
 * handleParameterChangeRequest() and finally parameterValueChanged(), which builds the reply
 * address. Replies use modelIndex as a position in the address list, so addresses should be added
 * with the indices 0, 1, 2 in that order. Sender, receiver and children are plain pointers that
 * the model does not delete. Without a sender a change is still applied, but its echo is dropped.
 */
#include "network/QuorvelOSCModel.h"

#include <cmath>

#include "network/QuorvelOSCSender.h"
#include "utility/NumberText.h"

namespace network
{

namespace
{
// A juce::var that holds a bool is none of these types, so true or false is refused where a number
// is required.
bool isNumber(const juce::var& value) noexcept
{
    return value.isInt() || value.isInt64() || value.isDouble();
}
} // namespace

QuorvelOSCModel::QuorvelOSCModel() = default;

QuorvelOSCModel::QuorvelOSCModel(ParameterTable parameterTable) : parameters(std::move(parameterTable)) {}

QuorvelOSCModel::~QuorvelOSCModel()
{
    // The receiver keeps a raw pointer to this model. It must still exist here, unless
    // setOSCReceiver(nullptr) was called before it went away.
    if (receiver != nullptr)
        receiver->removeListener(this);
}

bool QuorvelOSCModel::hasAddress(int modelIndex) const noexcept
{
    return modelIndex >= 0 && static_cast<std::size_t>(modelIndex) < addresses.size();
}

void QuorvelOSCModel::addModelAddress(std::string_view address, const juce::String& modelName, int modelIndex)
{
    // The constructor throws on a bad address before anything is stored, so a failed call leaves
    // the list and the receiver unchanged. The length is passed because a string_view need not end
    // in a zero byte.
    juce::OSCAddress oscAddress(juce::String::fromUTF8(address.data(), static_cast<int>(address.size())));
    addresses.push_back({oscAddress, modelIndex, modelName});
    if (receiver != nullptr)
        receiver->addListener(this, {oscAddress, modelIndex});
}

void QuorvelOSCModel::addParameter(std::string_view name, const ParameterInfo& info)
{
    parameters.emplace(std::string(name), info);
}

void QuorvelOSCModel::addChild(QuorvelOSCModel* child)
{
    children.push_back(child);
}

void QuorvelOSCModel::setOSCSender(QuorvelOSCSender* newSender)
{
    sender = newSender;
}

void QuorvelOSCModel::setOSCReceiver(QuorvelOSCReceiver* newReceiver)
{
    // Once the pointer is overwritten the old receiver is out of reach and would go on calling
    // this model. Setting the same receiver again skips the removal and relies on addListener()
    // ignoring entries it already has.
    if (receiver != nullptr && receiver != newReceiver)
        receiver->removeListener(this);

    receiver = newReceiver;
    if (receiver == nullptr)
        return;
    for (const auto& entry : addresses)
        receiver->addListener(this, {entry.address, entry.modelIndex});
}

void QuorvelOSCModel::netMessageReceived(const QuorvelRemoteCommand& command, int modelIndex,
                                         int connectionId)
{
    switch (command.command)
    {
    case QuorvelRemoteCommand::info:
        handleInfoRequest(command, modelIndex, connectionId);
        break;

    case QuorvelRemoteCommand::set:
    {
        const auto parameter = parameters.find(command.parameterName);
        if (parameter == parameters.end() || command.values.empty())
            return;
        // Just the first value of the command counts. With whole-number bounds of 0 and 10, a
        // request for 12 reaches the handler as 10, and the base handler has 10 echoed.
        const auto accepted = checkValue(parameter->second, command.values.front());
        if (!accepted)
            return;
        const auto result =
            handleParameterChangeRequest(parameter->second.parameterId, modelIndex, *accepted);
        parameterValueChanged(parameter->first, result, modelIndex);
        break;
    }

    case QuorvelRemoteCommand::get:
        sendOSCUpdate(modelIndex, connectionId);
        break;

    case QuorvelRemoteCommand::none:
        break;
    }
}

void QuorvelOSCModel::sendOSCUpdate(int, int) {}

juce::var QuorvelOSCModel::handleParameterChangeRequest(int, int, const juce::var& value)
{
    return value;
}

void QuorvelOSCModel::handleInfoRequest(const QuorvelRemoteCommand&, int modelIndex, int connectionId)
{
    if (sender == nullptr || !hasAddress(modelIndex))
        return;

    if (!parameters.empty())
    {
        const auto address = addresses[static_cast<std::size_t>(modelIndex)].address.toString();
        for (const auto& [name, info] : parameters)
            sender->sendParameterInfo(address,
                                      juce::String::fromUTF8(name.data(), static_cast<int>(name.size())),
                                      info.label, info.minimum, info.maximum, info.step, connectionId);
        return;
    }

    // Child models are listed with all their addresses, but their own children are not followed.
    for (const auto* child : children)
        if (child != nullptr)
            for (const auto& entry : child->addresses)
                sender->sendModelTreeInfo(entry.address.toString(), entry.modelName, connectionId);
}

void QuorvelOSCModel::parameterValueChanged(std::string_view name, const juce::var& value, int modelIndex)
{
    if (sender == nullptr || !hasAddress(modelIndex))
        return;

    // The address "/x/1" and the name "gain" give "/x/1/gain". No connection id goes along, so the
    // sender is not told which peer caused the change.
    auto fullAddress = addresses[static_cast<std::size_t>(modelIndex)].address.toString().toStdString();
    fullAddress += '/';
    fullAddress += name;
    sender->parameterValueChanged(fullAddress, value);
}

void QuorvelOSCModel::sendCommand(const std::string& command, int modelIndex, int connectionId)
{
    if (sender == nullptr || !hasAddress(modelIndex))
        return;
    sender->sendCommand(juce::String::fromUTF8(command.data(), static_cast<int>(command.size())),
                        addresses[static_cast<std::size_t>(modelIndex)].address.toString(), connectionId);
}

std::optional<juce::var> QuorvelOSCModel::checkValue(const ParameterInfo& info, const juce::var& value)
{
    if (isNumber(info.minimum) && isNumber(info.maximum))
    {
        if (value.isString())
        {
            const auto number = utility::NumberText::parse(value.toString());
            return number ? checkValue(info, *number) : std::nullopt;
        }
        if (!isNumber(value))
            return std::nullopt;
        const auto number = static_cast<double>(value);
        // NaN compares false with both bounds, so without this test it would pass the clamp and
        // reach the cast to int, which is undefined for it. Infinity is refused as well, not
        // clamped.
        if (!std::isfinite(number))
            return std::nullopt;
        // Clamping comes before the truncation below, so the cast to int sees just numbers that
        // fit between two int bounds. For a switch from 0 to 1, 1.5 becomes 1 here and 0.7 becomes
        // 0 below.
        if (number < static_cast<double>(info.minimum))
            return info.minimum;
        if (number > static_cast<double>(info.maximum))
            return info.maximum;
        // A whole-number parameter (a switch) is given the value truncated, as the device gets it, so
        // the echo does not report 0.7 for a switch that stayed off.
        if (info.minimum.isInt() && info.maximum.isInt() && !value.isInt())
            return juce::var(static_cast<int>(number));
        return value;
    }

    if (info.minimum.isString())
    {
        // A finite number is accepted too and stored as its text.
        const bool takesText =
            value.isString() || (isNumber(value) && std::isfinite(static_cast<double>(value)));
        if (!takesText)
            return std::nullopt;
        return juce::var(limitText(value.toString(), maxTextValueBytes));
    }

    // A description with neither two numeric bounds nor a text minimum sets no limit, so the value
    // passes unchanged.
    return value;
}

juce::String QuorvelOSCModel::limitText(const juce::String& text, std::size_t maxBytes)
{
    const auto numBytes = text.getNumBytesAsUTF8();
    if (numBytes <= maxBytes)
        return text;

    const auto* utf8 = text.toRawUTF8();
    // The text is longer than maxBytes here, so utf8[cut] is inside it. If a two-byte character
    // fills positions 127 and 128 and the limit is 128, position 128 is a continuation byte; the
    // cut moves to 127 and the whole character is dropped.
    auto cut = maxBytes;
    // Step back over continuation bytes so the cut falls before a character, not inside it.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return juce::String::fromUTF8(utf8, static_cast<int>(cut));
}

} // namespace network
