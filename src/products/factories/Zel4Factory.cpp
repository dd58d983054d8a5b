/*
 * Builds the windows and console parts of a product that has two fixed-size windows and a separate
 * loop-back mixer console. The window id picks the window class in buildWindow, and
 * buildWindowComponent supplies content for the same two fixed-size ids. Console parts draw their
 * models from the interface held by the base class, and most builders accept a null interface by
 * passing null models on or returning nothing. Strips are delegated to ModernInputStrip with this
 * product's options.
 */
#include "products/factories/Zel4Factory.h"

#include "app/ConsoleWindow.h"
#include "app/FixedSizeWindow.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/factories/ModernInputStrip.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/MixMasterComponent.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/ZelSystemComponent.h"
#include "ui/dialogues/FileManagementComponent.h"

#include "products/zel4/Zel4Defaults.h"

std::unique_ptr<StatefulDocumentWindow> Zel4Factory::buildWindow(VyxTypes::GUI_WINDOW_ID id,
                                                                 const WindowDefinition& definition,
                                                                 juce::MenuBarModel* menuBarModel,
                                                                 VyxTypes::GUI_STYLE style,
                                                                 const std::function<void()>& closeCallback)
{
    // These two ids must stay in step with the cases of buildWindowComponent, which returns no
    // content for other ids.
    if (id == VyxTypes::MAIN_WINDOW || id == VyxTypes::PRESET_MANAGER_WINDOW)
        return std::make_unique<FixedSizeWindow>(this, menuBarModel, id, definition, closeCallback);
    if (id == VyxTypes::LOOPBACK_MIXER_WINDOW)
        return std::make_unique<ConsoleWindow>(quorvelInterface, this, menuBarModel, style, id, definition,
                                               closeCallback);
    return nullptr;
}

std::unique_ptr<juce::Component> Zel4Factory::buildModernMasterSection(ModernWindowContent* content)
{
    // The section receives this factory by reference, so the factory has to outlive any use the
    // section makes of it.
    return std::make_unique<MasterSectionComponent>(content, quorvelInterface, *this, true);
}

std::unique_ptr<MixMasterBaseComponent> Zel4Factory::buildMixMasterComponent(MixerOutputChannelModel* left,
                                                                             MixerOutputChannelModel* right,
                                                                             MonitorControllerModel* monitor)
{
    // Without an interface the mix master is still built, with a null output control model.
    return std::make_unique<MixMasterComponent>(
        left, right, monitor,
        quorvelInterface != nullptr ? quorvelInterface->getOutputControlModel() : nullptr);
}

// The loop-back mixer has no monitor section.
std::unique_ptr<juce::Component> Zel4Factory::buildModernMonitorSection(WindowContent*)
{
    return nullptr;
}

// The last flag is false as well, so no input control block is added even when left has input
// controls. A null left gives no strip, and a null right gives a mono one.
std::unique_ptr<ModernChannelStripComponent> Zel4Factory::buildModernChannelStrip(int mixView,
                                                                                  bool inputControlsVisible,
                                                                                  InputChannelModel* left,
                                                                                  InputChannelModel* right)
{
    // Neither solo and mute nor the polarity and +10 dB row on this product.
    return ModernInputStrip::build(mixView, inputControlsVisible, left, right, false, false, false);
}

std::unique_ptr<ModernChannelStripComponent>
Zel4Factory::buildModernTalkbackStrip(int mixView, bool inputControlsVisible, InputChannelModel* channel)
{
    // Either the interface or its mixer may be absent; the strip is then built with a null monitor
    // controller.
    auto* mixer = quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr;
    return ModernInputStrip::buildTalkback(mixView, inputControlsVisible, channel,
                                           mixer != nullptr ? mixer->getMonitorController() : nullptr,
                                           ModernInputStrip::TalkbackInputControls::none);
}

std::unique_ptr<WindowContentComponent> Zel4Factory::buildWindowComponent(int windowId)
{
    switch (windowId)
    {
    case VyxTypes::MAIN_WINDOW:
        if (quorvelInterface == nullptr)
            return nullptr;
        return std::make_unique<ZelSystemComponent>(quorvelInterface);
    // The braces give the local pointer its own scope; without them the jump to the default label
    // would cross its initialisation and not compile.
    case VyxTypes::PRESET_MANAGER_WINDOW:
    {
        if (quorvelInterface == nullptr)
            return nullptr;
        // The whole window: nothing to cover, no console view state, no title to follow.
        auto presets = std::make_unique<FileManagementComponent>(quorvelInterface, nullptr, nullptr, nullptr);
        // The content is sized before it is handed over, so the caller receives it at 800 by 677.
        presets->setSize(presetWindowWidth, presetWindowHeight);
        return presets;
    }
    default:
        return nullptr;
    }
}

std::unique_ptr<Product::Defaults> Zel4Factory::buildDefaults()
{
    // Needs a non-null interface, because the defaults take it by reference. The assertion checks
    // this in debug builds only.
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel4Defaults>(*quorvelInterface);
}

// The base class declares this pure virtual, so an empty body is needed for the class to be
// created. The menu is left as it was.
void Zel4Factory::populateSystrayMenu(juce::ApplicationCommandManager*, juce::PopupMenu*) {}
