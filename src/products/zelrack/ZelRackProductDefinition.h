/*
 * Answers the program's questions about the larger device, much of it with constants written
 * inline. Its routing, layout and function-key definitions are static members reached through
 * getters that return base class pointers, so calling code can work with ProductDefinition alone.
 * The build methods create a fresh object per call and pass its ownership to the caller, but the
 * interface they are given is merely borrowed and has to outlive whatever keeps a reference to it.
 */
#pragma once

#include "products/ProductDefinition.h"
#include "products/zelrack/ZelRackChannelLayoutDefinition.h"
#include "products/zelrack/ZelRackFunctionKeysDefinition.h"
#include "products/zelrack/ZelRackRoutingDefinition.h"

/** The ZEL 16: eight microphones, two optical ports, four cue mixes, one function key, output and
    input routers and a system panel. */
class ZelRackProductDefinition : public ProductDefinition
{
public:
    juce::String getName() const override { return "ZEL 16"; }
    std::int16_t getPID() const override { return 10; }
    std::int16_t getVID() const override;
    juce::String getFirmwareUpdateComponentName() const override { return "firmware-img"; }
    int getMinimumFirmwareVersion() const override { return 0x0124; }
    juce::URL getHelpdeskURL() const override;
    bool requiresIdentifiedUpdateImage() const override { return true; }
    VyxTypes::GUI_STYLE getDefaultGuiStyle() const override { return VyxTypes::GUI_STYLE_ZEL; }
    /* Has to accept the style that getDefaultGuiStyle returns; a new default needs a change here
       as well. */
    bool isGuiStyleSupported(VyxTypes::GUI_STYLE style) const override
    {
        return style == VyxTypes::GUI_STYLE_ZEL;
    }
    bool hasOpenSystemWindowButton() const override { return true; }
    bool inputMuteCutsMainMixOnly() const override { return false; }
    std::unique_ptr<ProductFactory> build(QuorvelInterface* quorvelInterface) const override;
    std::unique_ptr<Product::SettingsSerialiser> buildSettingsSerialiser(QuorvelInterface*) const override;
    std::unique_ptr<Product::SettingsDeserialiser>
    buildSettingsDeserialiser(QuorvelInterface*) const override;
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override;
    const ProductRoutingDefinition* getRoutingDefinition() const override;
    const ProductChannelLayoutDefinition* getChannelLayoutDefinition() const override;
    /* Agrees with the eight "Mic" rows of the channel layout; a change to one needs a change to
       the other. */
    int getNumberOfAnalogueInputs() const override { return 8; }
    int getNumberOfOpticalInputs() const override { return 2; }
    int getNumberOfOpticalOutputs() const override { return 2; }
    bool hasDimAttenuation() const override { return true; }
    int getLoopbackToHostOutput() const override { return 22; }
    const Resource& getResource(Resource::Id id) const override;
    const WindowDefinitionMap& getWindowDefinitions() const override;
    void getAllCommands(juce::Array<int>& commands) const override;
    void getCommandInfo(int commandId, juce::ApplicationCommandInfo& info) const override;

private:
    static const ZelRackRoutingDefinition routingDefinition;
    static const ZelRackChannelLayoutDefinition channelLayoutDefinition;
    static const ZelRackFunctionKeysDefinition functionKeyDefinition;
};

/* Declares the shared object without creating it, so exactly one source file must define it. */
extern ZelRackProductDefinition ZelRackDefinition;
