#pragma once

#include <array>

#include <juce_core/juce_core.h>

#include "usb_device/UacClockSelector.h"
#include "usb_device/UacClockSource.h"
#include "usb_device/UacExtensionUnit.h"
#include "usb_device/UacFeatureUnit.h"
#include "usb_device/UacHeader.h"
#include "usb_device/UacInputTerminal.h"
#include "usb_device/UacMixerUnit.h"
#include "usb_device/UacOutputTerminal.h"

namespace UacLib
{

class UsbConfigurationDescriptor;
class UsbDevice;

/** The audio function of one device as configuration 0 describes it: its
    terminals, units and clock entities, parsed once at construction. */
class UsbAudioDevice
{
public:
    explicit UsbAudioDevice(UsbDevice* device);
    ~UsbAudioDevice();

    UsbDevice* getDevice() const { return device; }

    UacHeader* getHeader() const { return header.get(); }

    int getNumMixerUnits() const { return mixerUnits.size(); }
    UacMixerUnit* getMixerUnitAtIndex(unsigned int index) const { return at(mixerUnits, index); }
    int getNumInputTerminals() const { return inputTerminals.size(); }
    UacInputTerminal* getInputTerminalAtIndex(unsigned int index) const { return at(inputTerminals, index); }
    int getNumOutputTerminals() const { return outputTerminals.size(); }
    UacOutputTerminal* getOutputTerminalAtIndex(unsigned int index) const
    {
        return at(outputTerminals, index);
    }
    int getNumFeatureUnits() const { return featureUnits.size(); }
    UacFeatureUnit* getFeatureUnitAtIndex(unsigned int index) const { return at(featureUnits, index); }
    int getNumExtensionUnits() const { return extensionUnits.size(); }
    UacExtensionUnit* getExtensionUnitAtIndex(unsigned int index) const { return at(extensionUnits, index); }
    int getNumClockSources() const { return clockSources.size(); }
    UacClockSource* getClockSourceAtIndex(unsigned int index) const { return at(clockSources, index); }
    int getNumClockSelectors() const { return clockSelectors.size(); }
    UacClockSelector* getClockSelectorAtIndex(unsigned int index) const { return at(clockSelectors, index); }

    /** The first extension unit with both that code and that ID, or null. */
    UacExtensionUnit* getExtensionUnitWithCode(uint16_t extensionCode, uint8_t unitId) const;
    juce::Array<UacExtensionUnit*> getExtensionUnitsWithCode(uint16_t extensionCode) const;
    UacClockSource* getClockSourceWithId(uint8_t id) const;

    /** Searched in input terminals, output terminals, mixer, feature and extension units. */
    UacAudioUnitBase* getAudioUnitWithId(uint8_t id) const;
    /** Clock selectors, then clock sources, then the audio units. */
    UacUnitBase* getUnitWithId(uint8_t id) const;

    /** Whether configuration 0 has an audio-class interface. */
    static bool isUsbAudioDevice(UsbDevice* device);
    static bool isUsbAudioDevice(const UsbConfigurationDescriptor* configuration);

private:
    void parseTopology();
    void indexAudioUnits();

    template <typename Entity> static Entity* at(const juce::OwnedArray<Entity>& array, unsigned int index)
    {
        return index < static_cast<unsigned int>(array.size()) ? array.getUnchecked(static_cast<int>(index))
                                                               : nullptr;
    }

    UsbDevice* const device;

    // Declared in this order so that destruction runs the other way round:
    // header first, then clock selectors, ..., mixer units last.
    juce::OwnedArray<UacMixerUnit> mixerUnits;
    juce::OwnedArray<UacInputTerminal> inputTerminals;
    juce::OwnedArray<UacOutputTerminal> outputTerminals;
    juce::OwnedArray<UacFeatureUnit> featureUnits;
    juce::OwnedArray<UacExtensionUnit> extensionUnits;
    juce::OwnedArray<UacClockSource> clockSources;
    juce::OwnedArray<UacClockSelector> clockSelectors;
    std::unique_ptr<UacHeader> header;

    // The first audio unit of each ID in search order, so that source chains cost
    // one step per hop however many entities a descriptor block declares.
    std::array<UacAudioUnitBase*, 256> audioUnitsById{};

    JUCE_DECLARE_NON_COPYABLE(UsbAudioDevice)
};

} // namespace UacLib
