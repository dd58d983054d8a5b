/*
 * Builds the user interface parts and factory defaults of one product around the interface pointer
 * held by the factory. Window requests are chosen by window id and give null for an id without a
 * window here. The console parts get their models through that pointer: it leads to the mixer, and
 * the mixer to the monitor controller, with a null passed on when a link is absent. The defaults
 * are stricter and need a real interface. Tray menu entries carry command ids, so choosing one
 * goes through the command manager rather than back into this class.
 */
#include "products/factories/ZelRackFactory.h"

#include "app/ConsoleWindow.h"
#include "app/FixedSizeWindow.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/factories/ModernInputStrip.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/MixMasterComponent.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/MonitorSectionComponent.h"
#include "ui/console/SystemComponent.h"
#include "ui/console/Zel16MonitorControls.h"

#include "products/zelrack/ZelRackDefaults.h"

std::unique_ptr<StatefulDocumentWindow>
ZelRackFactory::buildWindow(VyxTypes::GUI_WINDOW_ID id, const WindowDefinition& definition,
                            juce::MenuBarModel* menuBarModel, VyxTypes::GUI_STYLE style,
                            const std::function<void()>& closeCallback)
{
    // The main window takes the interface and the GUI style; the system panel below takes neither,
    // so a style passed with its id has no effect.
    if (id == VyxTypes::MAIN_WINDOW)
        return std::make_unique<ConsoleWindow>(quorvelInterface, this, menuBarModel, style, id, definition,
                                               closeCallback);
    if (id == VyxTypes::SYSTEM_PANEL_WINDOW)
        return std::make_unique<FixedSizeWindow>(this, menuBarModel, id, definition, closeCallback);
    // Other ids give null, so the caller must test the result before using the window.
    return nullptr;
}

std::unique_ptr<juce::Component> ZelRackFactory::buildModernMasterSection(ModernWindowContent* content)
{
    // No colour stripe: the monitor section beside the column closes the console here.
    return std::make_unique<MasterSectionComponent>(content, quorvelInterface, *this, false);
}

std::unique_ptr<MixMasterBaseComponent>
ZelRackFactory::buildMixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                                        MonitorControllerModel* monitor)
{
    return std::make_unique<MixMasterComponent>(
        left, right, monitor,
        quorvelInterface != nullptr ? quorvelInterface->getOutputControlModel() : nullptr);
}

std::unique_ptr<juce::Component> ZelRackFactory::buildModernMonitorSection(WindowContent* content)
{
    // Both steps are tested because either the interface or its mixer may be null; the controls
    // are then built with a null monitor controller instead of the call failing.
    auto* mixer = quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr;
    return std::make_unique<MonitorSectionComponent>(
        quorvelInterface, content,
        new Zel16MonitorControls(mixer != nullptr ? mixer->getMonitorController() : nullptr));
}

std::unique_ptr<ModernChannelStripComponent>
ZelRackFactory::buildModernChannelStrip(int mixView, bool inputControlsVisible, InputChannelModel* left,
                                        InputChannelModel* right)
{
    // Solo and mute, and the polarity and +10 dB row.
    return ModernInputStrip::build(mixView, inputControlsVisible, left, right, true, true, true);
}

std::unique_ptr<ModernChannelStripComponent>
ZelRackFactory::buildModernTalkbackStrip(int mixView, bool inputControlsVisible, InputChannelModel* channel)
{
    // Same two-step lookup as in buildModernMonitorSection, so the strip is still built when there
    // is no mixer.
    auto* mixer = quorvelInterface != nullptr ? quorvelInterface->getMixer() : nullptr;
    return ModernInputStrip::buildTalkback(mixView, inputControlsVisible, channel,
                                           mixer != nullptr ? mixer->getMonitorController() : nullptr,
                                           ModernInputStrip::TalkbackInputControls::whenAvailable);
}

std::unique_ptr<WindowContentComponent> ZelRackFactory::buildWindowComponent(int windowId)
{
    // Holds content for the system panel id alone; MAIN_WINDOW gets null here although buildWindow
    // accepts it.
    if (windowId == VyxTypes::SYSTEM_PANEL_WINDOW)
        return std::make_unique<SystemComponent>(quorvelInterface);
    return nullptr;
}

std::unique_ptr<Product::Defaults> ZelRackFactory::buildDefaults()
{
    // A non-null interface is a precondition, since the defaults object takes a reference. jassert
    // tests it in debug builds only.
    jassert(quorvelInterface != nullptr);
    return std::make_unique<Product::ZelRackDefaults>(*quorvelInterface);
}

void ZelRackFactory::populateSystrayMenu(juce::ApplicationCommandManager* commandManager,
                                         juce::PopupMenu* menu)
{
    // Without both a manager and a menu there is nothing to fill, so the menu is left as it was.
    if (commandManager == nullptr || menu == nullptr)
        return;

    juce::PopupMenu clockSources;
    // JUCE takes an item's text and state from the manager's registration and adds nothing for an
    // unregistered id, so these commands must be registered before the menu is filled.
    for (int id : {0x20039, 0x2003A, 0x2003B})
        clockSources.addCommandItem(commandManager, id);
    menu->addSubMenu(TRANS("Set Clock Source"), clockSources);

    juce::PopupMenu routing;
    routing.addSectionHeader(TRANS("ADAT 15+16 / Loop-back Input Source"));
    // The entries appear in the order of this list, not in numeric order: 0x20041 comes first and
    // 0x20042 follows 0x20040.
    for (int id :
         {0x20041, 0x2003C, 0x2003D, 0x2003E, 0x2003F, 0x20040, 0x20042, 0x20043, 0x20044, 0x20045, 0x20046})
        routing.addCommandItem(commandManager, id);
    menu->addSubMenu(TRANS("Input Routing"), routing);
}
