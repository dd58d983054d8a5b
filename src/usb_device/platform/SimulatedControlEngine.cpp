/*
 * Answers audio-class requests from a store of controls and memory blocks that the add methods set
 * up. handleRequest checks the interface and the unit, lets Trimora catch up, then passes the
 * request to the CUR, RANGE or MEM handler. Values written by the host and by the hardware-side
 * methods land in the same maps, so each side reads what the other wrote. Changes are announced
 * separately, through a queue of state words and a set that mirrors it to keep out duplicates.
 */
#include "usb_device/platform/SimulatedControlEngine.h"

#include <algorithm>
#include <cstring>

#include "usb_device/UacDescriptor.h"

namespace UacLib
{

namespace
{

constexpr uint8_t audioControlInterface = 0;

void answer(UsbRequest& request, const uint8_t* bytes, size_t size)
{
    // The smaller of the two sizes is sent: 64 bytes asked of a 4-byte value give 4. Nothing is
    // copied for length 0, when the pointers may be null.
    const auto length = std::min<uint32_t>(request.getDataLength(), static_cast<uint32_t>(size));
    if (length > 0)
        std::memcpy(request.getDataPtr(), bytes, length);
    request.setLenDone(length);
}

void answer(UsbRequest& request, const std::vector<uint8_t>& bytes)
{
    answer(request, bytes.data(), bytes.size());
}

} // namespace

void SimulatedControlEngine::addControl(uint8_t unitId, const SimulatedControl& control)
{
    units[unitId] = true;
    // Padded once here, so that a read of a value never written needs no copy.
    auto definition = control;
    if (definition.width > 0)
        definition.initial.resize(definition.width, 0);
    // Adding the same unit and selector again replaces the control and drops the values stored for
    // it.
    controls[key(unitId, control.selector)] = Control{std::move(definition), {}};
}

void SimulatedControlEngine::addMemory(uint8_t unitId, const SimulatedMemory& block)
{
    units[unitId] = true;
    memory[memoryKey(unitId, block.offset)] = std::vector<uint8_t>(block.size, 0);
}

void SimulatedControlEngine::setStateWordControl(uint8_t unitId, uint8_t selector)
{
    // The control must also be added with addControl, or handleCur stalls the read before it gets
    // to the queue.
    stateUnit = unitId;
    stateSelector = selector;
    hasStateWord = true;
}

void SimulatedControlEngine::addTrimora(const SimulatedTrimoraDefinition& definition)
{
    trimora.emplace(definition);
}

void SimulatedControlEngine::echoHostSetsOn(uint8_t unitId)
{
    echoing[unitId] = true;
}

bool SimulatedControlEngine::hasUnit(uint8_t unitId) const
{
    return units[unitId];
}

bool SimulatedControlEngine::hasControl(uint8_t unitId, uint8_t selector) const
{
    return controls.count(key(unitId, selector)) != 0;
}

const SimulatedControlEngine::Control* SimulatedControlEngine::findControl(uint8_t unitId, uint8_t selector,
                                                                           uint16_t channel) const
{
    const auto it = controls.find(key(unitId, selector));
    // Channels count from 0, so on a control with 3 channels channel 2 is the last and channel 3
    // finds nothing.
    if (it == controls.end() || channel >= it->second.definition.channels)
        return nullptr;
    return &it->second;
}

const std::vector<uint8_t>& SimulatedControlEngine::readValue(const Control& control, uint16_t channel) const
{
    const auto stored = control.values.find(channel);
    return stored != control.values.end() ? stored->second : control.definition.initial;
}

bool SimulatedControlEngine::isStateWord(uint8_t unitId, uint8_t selector) const
{
    return hasStateWord && unitId == stateUnit && selector == stateSelector;
}

void SimulatedControlEngine::answerStateWord(UsbRequest& request)
{
    static constexpr StateWord nothingChanged{0xFF, 0x00, 0x00, 0x00};
    if (stateWords.empty())
    {
        answer(request, nothingChanged.data(), nothingChanged.size());
        return;
    }

    answer(request, stateWords.front().data(), stateWords.front().size());
    // Erased from the set while front still names it; from here on the same control can be queued
    // again.
    waitingStateWords.erase(stateWords.front());
    stateWords.pop_front();
}

bool SimulatedControlEngine::handleRequest(UsbRequest& request)
{
    if ((request.getWIndex() & 0xFF) != audioControlInterface)
        return false;

    // The high byte of wIndex is the unit and the low byte the interface, so 0x0A00 is unit 10 on
    // interface 0.
    const auto unitId = static_cast<uint8_t>(request.getWIndex() >> 8);
    if (!units[unitId])
        return false;

    // The device's own time has moved on since the last request.
    if (trimora)
        trimora->advance(*this);

    switch (request.getBRequest())
    {
    case UacDescriptor::CUR:
        return handleCur(request, unitId);
    case UacDescriptor::RANGE:
        return handleRange(request, unitId);
    case UacDescriptor::MEM:
        return handleMem(request, unitId);
    default:
        return false;
    }
}

bool SimulatedControlEngine::handleCur(UsbRequest& request, uint8_t unitId)
{
    const auto selector = static_cast<uint8_t>(request.getWValue() >> 8);
    const auto channel = static_cast<uint16_t>(request.getWValue() & 0xFF);
    const auto* control = findControl(unitId, selector, channel);
    if (control == nullptr)
        return false;

    if (request.getDirection() != 0)
    {
        if (isStateWord(unitId, selector))
            answerStateWord(request);
        else
            answer(request, readValue(*control, channel));
        return true;
    }

    const auto* data = request.getDataPtr();
    // findControl has already made setValue's checks, so the result is not looked at. The value is
    // stored before the echo and before Trimora is told, so both find it in place.
    setValue(unitId, selector, channel, std::vector<uint8_t>(data, data + request.getDataLength()));
    request.setLenDone(request.getDataLength());
    if (echoing[unitId])
        queueStateWord(selector, channel, unitId);
    if (trimora)
        trimora->hostWrote(*this, unitId, selector, channel);
    return true;
}

bool SimulatedControlEngine::handleRange(UsbRequest& request, uint8_t unitId)
{
    const auto selector = static_cast<uint8_t>(request.getWValue() >> 8);
    const auto channel = static_cast<uint16_t>(request.getWValue() & 0xFF);
    const auto* control = findControl(unitId, selector, channel);
    if (control == nullptr || control->definition.range.empty() || request.getDirection() == 0)
        return false;

    answer(request, control->definition.range);
    return true;
}

bool SimulatedControlEngine::handleMem(UsbRequest& request, uint8_t unitId)
{
    // Only the start offset of a block is known: a request into the middle of one stalls.
    const auto it = memory.find(memoryKey(unitId, request.getWValue()));
    if (it == memory.end())
        return false;

    if (request.getDirection() != 0)
    {
        if (meters != nullptr)
            meters->fill(unitId, request.getWValue(), it->second);
        answer(request, it->second);
        return true;
    }

    // A shorter write leaves the rest of the block as it was; of a longer one only the part that
    // fits is stored, though its full length is reported done.
    const auto length = std::min<size_t>(request.getDataLength(), it->second.size());
    std::copy_n(request.getDataPtr(), length, it->second.begin());
    request.setLenDone(request.getDataLength());
    return true;
}

std::vector<uint8_t> SimulatedControlEngine::getValue(uint8_t unitId, uint8_t selector,
                                                      uint16_t channel) const
{
    const auto* control = findControl(unitId, selector, channel);
    return control != nullptr ? readValue(*control, channel) : std::vector<uint8_t>{};
}

bool SimulatedControlEngine::setValue(uint8_t unitId, uint8_t selector, uint16_t channel,
                                      const std::vector<uint8_t>& value)
{
    // No state word is queued here; the caller does that when the host should hear of the change.
    const auto it = controls.find(key(unitId, selector));
    if (it == controls.end() || channel >= it->second.definition.channels)
        return false;

    auto stored = value;
    // A control of fixed width holds exactly that many bytes: with width 4, a write of 80 BB is
    // kept as 80 BB 00 00. Width 0 keeps the length as written.
    if (it->second.definition.width > 0)
        stored.resize(it->second.definition.width, 0);
    it->second.values[channel] = std::move(stored);
    return true;
}

int SimulatedControlEngine::getIntValue(uint8_t unitId, uint8_t selector, uint16_t channel) const
{
    const auto* control = findControl(unitId, selector, channel);
    if (control == nullptr)
        return 0;

    const auto& bytes = readValue(*control, channel);
    uint32_t raw = 0;
    // Bytes are taken least significant first and those past the fourth are ignored; 00 FF makes
    // 0xFF00, which the two-byte case turns into -256, or -1 dB.
    for (size_t i = 0; i < std::min<size_t>(bytes.size(), 4); ++i)
        raw |= static_cast<uint32_t>(bytes[i]) << (8 * i);

    // A two-byte value is a signed 1/256 dB word.
    if (bytes.size() == 2)
        return static_cast<int16_t>(raw);
    return static_cast<int>(raw);
}

std::vector<uint8_t> SimulatedControlEngine::getMemory(uint8_t unitId, uint16_t offset) const
{
    const auto it = memory.find(memoryKey(unitId, offset));
    return it != memory.end() ? it->second : std::vector<uint8_t>{};
}

bool SimulatedControlEngine::setMemory(uint8_t unitId, uint16_t offset, const std::vector<uint8_t>& bytes)
{
    const auto it = memory.find(memoryKey(unitId, offset));
    if (it == memory.end())
        return false;
    std::copy_n(bytes.begin(), std::min(bytes.size(), it->second.size()), it->second.begin());
    return true;
}

void SimulatedControlEngine::queueStateWord(uint8_t selector, uint16_t channel, uint8_t unitId)
{
    // The word names the control, not the value: the host re-reads the control when the word
    // arrives, so one waiting word covers every change made to it meanwhile.
    const StateWord word{selector, static_cast<uint8_t>(channel & 0xFF), static_cast<uint8_t>(channel >> 8),
                         unitId};
    // Selector 2, channel 1 on unit 10 is queued as 02 01 00 0A. The set and the queue must hold
    // the same words, or a change would be lost or queued twice.
    if (waitingStateWords.insert(word).second)
        stateWords.push_back(word);
}

bool SimulatedControlEngine::changeOnHardware(uint8_t unitId, uint8_t selector, uint16_t channel,
                                              const std::vector<uint8_t>& value)
{
    // Unlike a host SET, this queues the word whether or not the unit echoes, and Trimora is not
    // told.
    if (!setValue(unitId, selector, channel, value))
        return false;
    queueStateWord(selector, channel, unitId);
    return true;
}

} // namespace UacLib
