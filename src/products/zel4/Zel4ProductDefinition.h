/*
 * Describes the product to code that knows only ProductDefinition: fixed facts are answered
 * inline, while tables and built objects come from the source file. The numbers here must agree
 * with the routing and channel tables, because they describe the same outputs.
 */
#pragma once

#include "products/ProductDefinition.h"
#include "products/zel4/Zel4ChannelLayoutDefinition.h"
#include "products/zel4/Zel4RoutingDefinition.h"

/** The ZEL 4: two microphones, two outputs, a blend mixer and a loop-back path to the host; its
    console is a control panel, a loop-back mixer and a preset manager. */
class Zel4ProductDefinition : public ProductDefinition
{
public:
    juce::String getName() const override { return "ZEL 4"; }
    std::int16_t getPID() const override { return 6; }
    std::int16_t getVID() const override;
    juce::String getFirmwareUpdateComponentName() const override { return "firmware-img"; }
    int getMinimumFirmwareVersion() const override { return 0x014A; }
    juce::URL getHelpdeskURL() const override;
    VyxTypes::GUI_STYLE getDefaultGuiStyle() const override { return VyxTypes::GUI_STYLE_ZEL; }
    /* Must accept the style returned by getDefaultGuiStyle, or the product would start in a style
       it rejects. */
    bool isGuiStyleSupported(VyxTypes::GUI_STYLE style) const override
    {
        return style == VyxTypes::GUI_STYLE_ZEL;
    }
    std::unique_ptr<ProductFactory> build(QuorvelInterface* quorvelInterface) const override;
    std::unique_ptr<Product::SettingsSerialiser> buildSettingsSerialiser(QuorvelInterface*) const override;
    std::unique_ptr<Product::SettingsDeserialiser>
    buildSettingsDeserialiser(QuorvelInterface*) const override;
    const ProductRoutingDefinition* getRoutingDefinition() const override;
    const ProductChannelLayoutDefinition* getChannelLayoutDefinition() const override;
    int getNumberOfAnalogueInputs() const override { return 2; }
    int getNumberOfAnalogueOutputs() const override { return 2; }
    /* The loop-back pair follows the two analogue outputs: destinations 0 and 1 are the main
       outputs, so 2 is the first loop-back destination. */
    int getLoopbackToHostOutput() const override { return 2; }
    bool hasChannelFilters() const override { return false; }
    bool hasLinkControls() const override { return false; }
    const Resource& getResource(Resource::Id id) const override;
    const WindowDefinitionMap& getWindowDefinitions() const override;
    /* No ids are added, so there is no command for getCommandInfo to describe and its info stays
       untouched. */
    void getAllCommands(juce::Array<int>&) const override {}
    void getCommandInfo(int, juce::ApplicationCommandInfo&) const override {}

private:
    static const Zel4RoutingDefinition routingDefinition;
    static const Zel4ChannelLayoutDefinition channelLayoutDefinition;
};

/* The order in which globals of different source files are constructed is not fixed, so a static
   initialiser elsewhere cannot count on this object being ready. */
extern Zel4ProductDefinition zel4ProductDefinition;
