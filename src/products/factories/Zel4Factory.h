/*
 * Declares the concrete factory for a product with fixed-size main and preset windows and a
 * loop-back mixer console.
 */
#pragma once

#include "products/factories/ProductFactory.h"

/* Overrides every pure virtual of ProductFactory and adds no data members of its own. The classic
   style builders are not overridden, so they keep returning nothing. */
class Zel4Factory : public ProductFactory
{
public:
    /* Size in pixels that buildWindowComponent gives the preset content before returning it. */
    static constexpr int presetWindowWidth = 800;
    static constexpr int presetWindowHeight = 677;

    /* The pointer is kept but not owned. It may be null for the other builders, but buildDefaults
       needs a real interface. */
    explicit Zel4Factory(QuorvelInterface* interfaceToBuildFor) : ProductFactory(interfaceToBuildFor) {}

    std::unique_ptr<StatefulDocumentWindow> buildWindow(VyxTypes::GUI_WINDOW_ID id,
                                                        const WindowDefinition& definition,
                                                        juce::MenuBarModel* menuBarModel,
                                                        VyxTypes::GUI_STYLE style,
                                                        const std::function<void()>& closeCallback) override;
    std::unique_ptr<juce::Component> buildModernMasterSection(ModernWindowContent* content) override;
    std::unique_ptr<MixMasterBaseComponent> buildMixMasterComponent(MixerOutputChannelModel* left,
                                                                    MixerOutputChannelModel* right,
                                                                    MonitorControllerModel* monitor) override;
    /* Returns nothing whatever the content, so callers must cope with an empty pointer. */
    std::unique_ptr<juce::Component> buildModernMonitorSection(WindowContent* content) override;
    std::unique_ptr<ModernChannelStripComponent> buildModernChannelStrip(int mixView,
                                                                         bool inputControlsVisible,
                                                                         InputChannelModel* left,
                                                                         InputChannelModel* right) override;
    std::unique_ptr<ModernChannelStripComponent>
    buildModernTalkbackStrip(int mixView, bool inputControlsVisible, InputChannelModel* channel) override;
    /* Answers the main and preset window ids, and only when there is an interface. */
    std::unique_ptr<WindowContentComponent> buildWindowComponent(int windowId) override;
    std::unique_ptr<Product::Defaults> buildDefaults() override;
    void populateSystrayMenu(juce::ApplicationCommandManager* commandManager, juce::PopupMenu* menu) override;
};
