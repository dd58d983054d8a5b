#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include <juce_core/juce_core.h>

#include "model/VyxTypes.h"
#include "products/WindowDefinition.h"

class QuorvelInterface;
class ProductFactory;
class ProductRoutingDefinition;
class ProductChannelLayoutDefinition;
class ProductFunctionKeysDefinition;

namespace Product
{
class SettingsSerialiser;
class SettingsDeserialiser;
} // namespace Product

namespace juce
{
struct ApplicationCommandInfo;
}

/** Everything that differs between the supported products. The models and the shell ask the
    definition instead of testing which product they serve. Constructing one registers it in the
    ProductDictionary; the definitions are process-wide constants. */
class ProductDefinition
{
public:
    struct Resource
    {
        enum Id : int
        {
            PRODUCT_LINE_NAME = 0, // text; the size counts the terminating NUL
            PRODUCT_LINE_LOGO = 4  // SVG document
        };

        const void* data = nullptr;
        std::size_t size = 0;
    };

    using ResourceMap = std::map<Resource::Id, Resource>;

    /** Where the products' help-desk pages live; each product adds its own path. */
    static constexpr const char* helpdeskHost = "https://support.quorvel.com";

    ProductDefinition();
    virtual ~ProductDefinition() = default;

    virtual juce::String getName() const = 0;
    virtual std::int16_t getPID() const = 0;
    virtual std::int16_t getVID() const = 0;
    virtual juce::String getFirmwareUpdateComponentName() const = 0;
    virtual int getMinimumFirmwareVersion() const = 0;
    virtual juce::URL getHelpdeskURL() const = 0;
    virtual bool requiresFirmwareRevert() const { return false; }
    virtual bool requiresIdentifiedUpdateImage() const { return false; }
    virtual VyxTypes::GUI_STYLE getDefaultGuiStyle() const = 0;
    virtual bool isGuiStyleSupported(VyxTypes::GUI_STYLE style) const = 0;
    virtual bool hasOptionalArtistMix() const { return false; }
    virtual bool hasOpenSystemWindowButton() const { return false; }
    virtual bool hasAccessibilitySupport() const { return true; }
    virtual bool inputMuteCutsMainMixOnly() const { return true; }
    virtual std::unique_ptr<ProductFactory> build(QuorvelInterface* quorvelInterface) const = 0;
    virtual std::unique_ptr<Product::SettingsSerialiser>
    buildSettingsSerialiser(QuorvelInterface* quorvelInterface) const = 0;
    virtual std::unique_ptr<Product::SettingsDeserialiser>
    buildSettingsDeserialiser(QuorvelInterface* quorvelInterface) const = 0;
    virtual const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const { return nullptr; }
    virtual const ProductRoutingDefinition* getRoutingDefinition() const = 0;
    virtual const ProductChannelLayoutDefinition* getChannelLayoutDefinition() const = 0;
    virtual int getNumberOfAnalogueInputs() const = 0;
    virtual int getNumberOfAnalogueOutputs() const { return 2; }
    virtual int getNumberOfOpticalInputs() const { return 0; }
    virtual int getNumberOfOpticalOutputs() const { return 0; }
    virtual bool hasDimAttenuation() const { return false; }
    virtual int getLoopbackToHostOutput() const = 0;
    virtual bool hasChannelFilters() const { return true; }
    virtual bool hasLinkControls() const { return true; }
    virtual const Resource& getResource(Resource::Id id) const;
    /** The line name resource as text, without its terminating NULs; empty when there is none. */
    juce::String getProductLineName() const;
    virtual const WindowDefinitionMap& getWindowDefinitions() const = 0;
    virtual bool supportsHardwareMonitorMode() const { return false; }
    virtual void getAllCommands(juce::Array<int>& commands) const = 0;
    virtual void getCommandInfo(int commandId, juce::ApplicationCommandInfo& info) const = 0;

    /** The window's definition, or one with null texts that is not openable. */
    const WindowDefinition& getWindowDefinition(VyxTypes::GUI_WINDOW_ID id) const
    {
        const auto& windows = getWindowDefinitions();
        auto found = windows.find(id);
        return found != windows.end() ? found->second : noWindow();
    }

protected:
    /** The resources shared by the three products: the "ZEL" line name and its logo. */
    static const ResourceMap& zelResourceMap();

    /** The entry of the map, else the base lookup. */
    const Resource& lookUpResource(const ResourceMap& map, Resource::Id id) const;

private:
    static const WindowDefinition& noWindow();

    JUCE_DECLARE_NON_COPYABLE(ProductDefinition)
};
