/*
 * Builds the parts of a product whose single window is the main console. The monitor section is
 * placed inside the master column, so the separate monitor builder returns nothing. Strips come
 * from ModernInputStrip with solo and mute and with input control blocks where the channel has
 * them. The interface held by the base class supplies the models, and most builders pass null
 * models on when it is absent. The product also adds its own routing submenu to the tray menu.
 */
#include "products/factories/Zel8Factory.h"

#include "app/ConsoleWindow.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/factories/ModernInputStrip.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/ModernWindowContent.h"
#include "ui/console/MonitorSectionComponent.h"
#include "ui/console/WindowContentComponent.h"
#include "ui/console/ZelMixMasterComponent.h"
#include "ui/console/zelMonitorControls.h"

#include "products/zel8/Zel8Defaults.h"

std::unique_ptr<StatefulDocumentWindow> Zel8Factory::buildWindow(VyxTypes::GUI_WINDOW_ID id,
                                                                 const WindowDefinition& definition,
                                                                 juce::MenuBarModel* menuBarModel,
                                                                 VyxTypes::GUI_STYLE style,
                                                                 const std::function<void()>& closeCallback)
{
    // Other ids are refused, which tells the caller that the product lacks that window.
    if (id != VyxTypes::MAIN_WINDOW)
        return nullptr;
    return std::make_unique<ConsoleWindow>(quorvelInterface, this, menuBarModel, style, id, definition,
                                           closeCallback);
}

std::unique_ptr<juce::Component> Zel8Factory::buildModernMasterSection(ModernWindowContent* content)
{
    auto section = std::make_unique<MasterSectionComponent>(content, quorvelInterface, *this, true);
    // The monitor section lives at the foot of the master column on this product.
    auto* mixer = quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr;
    // The monitor section goes into the column before the column is returned. Without an interface
    // or a mixer, its controls are built with a null monitor controller.
    section->addCustomComponent(std::make_unique<MonitorSectionComponent>(
        quorvelInterface, content,
        new zelMonitorControls(mixer != nullptr ? mixer->getMonitorController() : nullptr)));
    return section;
}

std::unique_ptr<MixMasterBaseComponent> Zel8Factory::buildMixMasterComponent(MixerOutputChannelModel* left,
                                                                             MixerOutputChannelModel* right,
                                                                             MonitorControllerModel* monitor)
{
    // The output control model is the only thing taken from the interface here; it is null when
    // there is no interface, and the mix master is built all the same.
    return std::make_unique<ZelMixMasterComponent>(
        left, right, monitor,
        quorvelInterface != nullptr ? quorvelInterface->getOutputControlModel() : nullptr);
}

// The monitor section is part of the master column.
std::unique_ptr<juce::Component> Zel8Factory::buildModernMonitorSection(WindowContent*)
{
    return nullptr;
}

// The last flag asks for the input control block, but ModernInputStrip adds it only when left has
// an input control model.
std::unique_ptr<ModernChannelStripComponent> Zel8Factory::buildModernChannelStrip(int mixView,
                                                                                  bool inputControlsVisible,
                                                                                  InputChannelModel* left,
                                                                                  InputChannelModel* right)
{
    // Solo and mute, but no polarity and +10 dB row.
    return ModernInputStrip::build(mixView, inputControlsVisible, left, right, true, false, true);
}

std::unique_ptr<ModernChannelStripComponent>
Zel8Factory::buildModernTalkbackStrip(int mixView, bool inputControlsVisible, InputChannelModel* channel)
{
    auto* mixer = quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr;
    // The rule limits the block to channels the input control unit covers: a talkback channel
    // whose index equals or exceeds the unit's input count gets a strip without one.
    return ModernInputStrip::buildTalkback(mixView, inputControlsVisible, channel,
                                           mixer != nullptr ? mixer->getMonitorController() : nullptr,
                                           ModernInputStrip::TalkbackInputControls::whenBelowInputCount);
}

// There is no fixed-size window to fill, as buildWindow creates nothing but a console window.
std::unique_ptr<WindowContentComponent> Zel8Factory::buildWindowComponent(int)
{
    return nullptr;
}

std::unique_ptr<Product::Defaults> Zel8Factory::buildDefaults()
{
    // The defaults take the interface by reference, so it must exist before this is called; the
    // assertion checks that in debug builds.
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::Zel8Defaults>(*quorvelInterface);
}

void Zel8Factory::populateSystrayMenu(juce::ApplicationCommandManager* commandManager, juce::PopupMenu* menu)
{
    // Both are needed to add the items, so with either one null the menu is left unchanged.
    if (commandManager == nullptr || menu == nullptr)
        return;

    juce::PopupMenu routing;
    routing.addSectionHeader(TRANS("Loop-back Input Source"));
    // The ids are listed one by one because they are not contiguous: 0x2003E is followed by
    // 0x20042. Each item takes its text and state from the command registered under its id, and an
    // id without a registered command adds no item.
    for (int id : {0x2003C, 0x2003D, 0x2003E, 0x20042, 0x20043})
        routing.addCommandItem(commandManager, id);
    // Comes last because the menu takes its own copy of the submenu; items added to the local one
    // afterwards would not appear.
    menu->addSubMenu(TRANS("Input Routing"), routing);
}
