/*
 * Answers the program's questions about one device with constants, and hands out the helper
 * objects that fit it. The routing, channel layout and function-key definitions are static
 * members, so they are shared rather than held per object, and the getters expose them as pointers
 * to their base classes. The build methods take the device interface and return unique_ptr, which
 * makes the caller the owner of the result.
 */
#pragma once

#include "products/ProductDefinition.h"
#include "products/zel8/Zel8ChannelLayoutDefinition.h"
#include "products/zel8/Zel8FunctionKeysDefinition.h"
#include "products/zel8/Zel8RoutingDefinition.h"

/** The ZEL 8: four microphones with gain boost, four outputs with a switchable artist mix on
    outputs 3 and 4, and a loop-back path to the host; its console is one mixer window. */
class Zel8ProductDefinition : public ProductDefinition
{
public:
    juce::String getName() const override { return "ZEL 8"; }
    std::int16_t getPID() const override { return 7; }
    std::int16_t getVID() const override;
    /* The ZEL 16 returns the same string, so this name cannot tell the two products apart; the
       product ids, 7 and 10, do. */
    juce::String getFirmwareUpdateComponentName() const override { return "firmware-img"; }
    int getMinimumFirmwareVersion() const override { return 0x014A; }
    juce::URL getHelpdeskURL() const override;
    VyxTypes::GUI_STYLE getDefaultGuiStyle() const override { return VyxTypes::GUI_STYLE_ZEL; }
    /* Must accept whatever getDefaultGuiStyle returns, so change the two together. */
    bool isGuiStyleSupported(VyxTypes::GUI_STYLE style) const override
    {
        return style == VyxTypes::GUI_STYLE_ZEL;
    }
    bool hasOptionalArtistMix() const override { return true; }
    bool inputMuteCutsMainMixOnly() const override { return false; }
    std::unique_ptr<ProductFactory> build(QuorvelInterface* quorvelInterface) const override;
    std::unique_ptr<Product::SettingsSerialiser> buildSettingsSerialiser(QuorvelInterface*) const override;
    std::unique_ptr<Product::SettingsDeserialiser>
    buildSettingsDeserialiser(QuorvelInterface*) const override;
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override;
    const ProductRoutingDefinition* getRoutingDefinition() const override;
    const ProductChannelLayoutDefinition* getChannelLayoutDefinition() const override;
    int getNumberOfAnalogueInputs() const override { return 4; }
    int getNumberOfAnalogueOutputs() const override { return 4; }
    /* Destinations count from 0, so 4 follows the analogue outputs 0 to 3 and is the left half of
       the loop-back pair 4/5. */
    int getLoopbackToHostOutput() const override { return 4; }
    const Resource& getResource(Resource::Id id) const override;
    const WindowDefinitionMap& getWindowDefinitions() const override;
    void getAllCommands(juce::Array<int>& commands) const override;
    void getCommandInfo(int commandId, juce::ApplicationCommandInfo& info) const override;

private:
    static const Zel8RoutingDefinition routingDefinition;
    static const Zel8ChannelLayoutDefinition channelLayoutDefinition;
    static const Zel8FunctionKeysDefinition functionKeyDefinition;
};

extern Zel8ProductDefinition zel8Definition;
