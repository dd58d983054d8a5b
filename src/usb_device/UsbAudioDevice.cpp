/*
 * Turns the class-specific descriptors of configuration 0 into owned terminal, unit and clock
 * objects and answers lookups by ID or extension code. Construction does the whole job: the block
 * is walked, each recognised descriptor goes into the array of its kind, then the audio units are
 * indexed by ID. A null device or a block without a usable header leaves the arrays empty, so
 * lookups return null. Pointers handed out stay owned by this object and die with it.
 */
#include "usb_device/UsbAudioDevice.h"

#include "usb_device/UsbConfigurationDescriptor.h"
#include "usb_device/UsbDevice.h"

namespace UacLib
{

UsbAudioDevice::UsbAudioDevice(UsbDevice* device_) : device(device_)
{
    // The index is filled from the arrays, so parsing has to come first.
    parseTopology();
    indexAudioUnits();
}

UsbAudioDevice::~UsbAudioDevice()
{
    // Entities were given a pointer to this object, so they are released while its members still
    // exist, in the reverse of the declaration order.
    header.reset();
    clockSelectors.clear();
    clockSources.clear();
    extensionUnits.clear();
    featureUnits.clear();
    outputTerminals.clear();
    inputTerminals.clear();
    mixerUnits.clear();
}

void UsbAudioDevice::parseTopology()
{
    if (device == nullptr)
        return;

    const auto configuration = device->getConfigurationDescriptorAtIndex(0);
    if (configuration == nullptr)
        return;

    const auto* block = configuration->getData();

    // The audio-control header: the first class-specific interface descriptor of subtype HEADER.
    int64_t headerOffset = -1;
    configuration->visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            if (length > 2 && block[offset + 1] == UsbDescriptor::classSpecificInterfaceType &&
                block[offset + 2] == UacDescriptor::header)
            {
                headerOffset = offset;
                return false;
            }
            return true;
        });

    if (headerOffset < 0)
        return;

    // The total is little-endian in bytes 6 and 7, so 0x40 0x01 gives 320. A header shorter than 8
    // bytes does not hold it and counts as 0, which ends parsing.
    const auto headerLength = block[headerOffset];
    const uint32_t totalLength =
        headerLength >= 8 ? static_cast<uint32_t>(block[headerOffset + 6] | (block[headerOffset + 7] << 8))
                          : 0u;
    if (totalLength == 0)
        return;

    uint32_t visited = 0;
    configuration->visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            if (offset < static_cast<uint32_t>(headerOffset))
                return true;
            // The limit is tested before the length is added, so a descriptor that starts inside
            // the total is handled even if it runs past it. Descriptors of other types count too:
            // with a total of 20 and lengths 9, 9 and 8, all three are visited and the walk stops
            // at the fourth.
            if (visited >= totalLength)
                return false;
            visited += length;

            if (length <= 2 || block[offset + 1] != UsbDescriptor::classSpecificInterfaceType)
                return true;

            const auto* bytes = block + offset;
            switch (bytes[2])
            {
            case UacDescriptor::header:
                header = std::make_unique<UacHeader>(this, bytes, length);
                break;
            case UacDescriptor::inputTerminal:
                inputTerminals.add(new UacInputTerminal(this, bytes, length));
                break;
            case UacDescriptor::outputTerminal:
                outputTerminals.add(new UacOutputTerminal(this, bytes, length));
                break;
            case UacDescriptor::mixerUnit:
                mixerUnits.add(new UacMixerUnit(this, bytes, length));
                break;
            case UacDescriptor::featureUnit:
                featureUnits.add(new UacFeatureUnit(this, bytes, length));
                break;
            case UacDescriptor::extensionUnit:
                extensionUnits.add(new UacExtensionUnit(this, bytes, length));
                break;
            case UacDescriptor::clockSource:
                clockSources.add(new UacClockSource(this, bytes, length));
                break;
            case UacDescriptor::clockSelector:
                clockSelectors.add(new UacClockSelector(this, bytes, length));
                break;
            default:
                break;
            }
            return true;
        });
}

UacExtensionUnit* UsbAudioDevice::getExtensionUnitWithCode(uint16_t extensionCode, uint8_t unitId) const
{
    for (auto* unit : extensionUnits)
        if (unit->getExtensionCode() == extensionCode && unit->getId() == unitId)
            return unit;
    return nullptr;
}

juce::Array<UacExtensionUnit*> UsbAudioDevice::getExtensionUnitsWithCode(uint16_t extensionCode) const
{
    juce::Array<UacExtensionUnit*> result;
    for (auto* unit : extensionUnits)
        if (unit->getExtensionCode() == extensionCode)
            result.add(unit);
    return result;
}

UacClockSource* UsbAudioDevice::getClockSourceWithId(uint8_t id) const
{
    for (auto* source : clockSources)
        if (source->getId() == id)
            return source;
    return nullptr;
}

void UsbAudioDevice::indexAudioUnits()
{
    auto index = [this](auto& units)
    {
        for (auto* unit : units)
            if (audioUnitsById[unit->getId()] == nullptr)
                audioUnitsById[unit->getId()] = unit;
    };
    // The order of these calls decides who gets a duplicated ID: if an input terminal and a
    // feature unit both carry ID 5, the input terminal fills the slot and the feature unit is
    // passed over.
    index(inputTerminals);
    index(outputTerminals);
    index(mixerUnits);
    index(featureUnits);
    index(extensionUnits);
}

UacAudioUnitBase* UsbAudioDevice::getAudioUnitWithId(uint8_t id) const
{
    // The table has 256 slots, so every uint8_t is a valid index; an ID that no unit uses yields
    // null.
    return audioUnitsById[id];
}

UacUnitBase* UsbAudioDevice::getUnitWithId(uint8_t id) const
{
    for (auto* selector : clockSelectors)
        if (selector->getId() == id)
            return selector;
    if (auto* source = getClockSourceWithId(id))
        return source;
    return getAudioUnitWithId(id);
}

bool UsbAudioDevice::isUsbAudioDevice(UsbDevice* device)
{
    if (device == nullptr)
        return false;

    const auto configuration = device->getConfigurationDescriptorAtIndex(0);
    return isUsbAudioDevice(configuration.get());
}

bool UsbAudioDevice::isUsbAudioDevice(const UsbConfigurationDescriptor* configuration)
{
    if (configuration == nullptr)
        return false;

    bool found = false;
    const auto* block = configuration->getData();
    configuration->visitSubDescriptors(
        [&](uint32_t offset, uint32_t length)
        {
            // Overwritten on each visit, but the walk stops at the first match, so a hit is never
            // lost.
            found = length > 5 && block[offset + 1] == UsbDescriptor::interfaceType &&
                    block[offset + 5] == UsbInterfaceDescriptor::audioClass;
            return !found;
        });
    return found;
}

} // namespace UacLib
