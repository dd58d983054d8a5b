#pragma once

// A window manager on the simulated bus with a scripted host, scripted message boxes and the
// recording platform layer, for the shell's tests.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ShellDialogues.h"
#include "app/ShellHost.h"
#include "app/StatefulDocumentWindow.h"
#include "app/UpdateManager.h"
#include "app/VyxSystemTrayIcon.h"
#include "app/WindowManager.h"
#include "app/platform/RecordingShellPlatform.h"
#include "model/SaveRestore.h"
#include "products/ProductDictionary.h"
#include "products/zel4/Zel4ProductDefinition.h"
#include "products/zel8/Zel8ProductDefinition.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogues.h"
#include "support/SimulatedQuorvelInterface.h"
#include "support/TemporaryConfigHome.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/SimulatedUsbBus.h"

namespace shelltest
{

using UacLib::SimulatedProduct;
using zeltest::productFor;

/** Stands where the application object stands: a command manager, the window manager, and a
    record of quit requests. */
class ScriptedHost : public quorvel::ShellHost
{
public:
    ScriptedHost() { quorvel::ShellHost::setForTesting(this); }
    ~ScriptedHost() override
    {
        windowManager.reset();
        quorvel::ShellHost::setForTesting(nullptr);
    }

    juce::ApplicationCommandManager* getCommandManager() override { return &commandManager; }
    WindowManager* getWindowManager() override { return windowManager.get(); }
    juce::ApplicationCommandTarget* getApplicationCommandTarget() override { return nullptr; }
    void requestQuit() override { ++quitRequests; }
    bool isStillInitialising() override { return initialising; }
    UpdateManager* getUpdateManager() override { return updateManager.get(); }
    void stateNotSaved() override { ++stateNotSavedReports; }

    /** None unless a test makes one. */
    std::unique_ptr<UpdateManager> updateManager;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<WindowManager> windowManager;
    int quitRequests = 0;
    int stateNotSavedReports = 0;
    bool initialising = false;
};

using zeltest::ScriptedDialogues;

/** A menu as lines of text: the item's name, " (off)" when disabled, " [x]" when ticked, sub-menu
    items indented under their name, "---" for a separator and "[name]" for a section header. */
inline std::vector<std::string> menuLines(const juce::PopupMenu& menu, const std::string& indent = {})
{
    std::vector<std::string> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.push_back(indent + "---");
            continue;
        }
        if (item.isSectionHeader)
        {
            lines.push_back(indent + "[" + item.text.toStdString() + "]");
            continue;
        }
        std::string line = indent + item.text.toStdString();
        if (!item.isEnabled)
            line += " (off)";
        if (item.isTicked)
            line += " [x]";
        lines.push_back(line);
        if (item.subMenu != nullptr)
            for (auto& sub : menuLines(*item.subMenu, indent + "  "))
                lines.push_back(sub);
    }
    return lines;
}

/** Puts an empty simulated bus in place of the process's device list (undone by
    UsbDevices::deleteInstance), with the network on loopback and the simulated host clock. */
inline UacLib::SimulatedUsbBus* installSimulatedBus()
{
    zeltest::keepNetworkOnLoopback();
    zeltest::useSimulatedHostClock();
    auto owned = std::make_unique<UacLib::SimulatedUsbBus>();
    auto* bus = owned.get();
    UacLib::UsbDevices::createForTesting(std::move(owned));
    return bus;
}

/** A window manager on a simulated bus, in a temporary configuration folder. A framework assertion
    fails the test. */
class ShellFixture : public zeltest::AssertionFreeTest
{
protected:
    ShellFixture() { bus = installSimulatedBus(); }

    ~ShellFixture() override
    {
        host.windowManager.reset();
        UacLib::UsbDevices::deleteInstance();
    }

    /** Builds the window manager and lets it connect what is on the bus, as start-up does. */
    WindowManager& start(const juce::String& presetPath = {}, float clockCorrection = 0.0f)
    {
        host.windowManager = std::make_unique<WindowManager>(host);
        host.windowManager->setInitPresetFile(presetPath);
        host.windowManager->setClockCorrection(clockCorrection);
        host.windowManager->initDevices();
        return *host.windowManager;
    }

    WindowManager& windows() { return *host.windowManager; }

    /** The menu bar's menu of that name, as text. */
    std::vector<std::string> menu(const juce::String& name)
    {
        return menuLines(windows().getMenuForIndex(windows().getMenuBarNames().indexOf(name), name));
    }

    std::vector<std::string> menuBarNames()
    {
        std::vector<std::string> names;
        for (const auto& name : windows().getMenuBarNames())
            names.push_back(name.toStdString());
        return names;
    }

    /** The product's state file as written. */
    std::unique_ptr<juce::XmlElement> savedGui(SimulatedProduct product)
    {
        return SaveRestore::getGuiElementFromPreviousState(productFor(product));
    }

    std::unique_ptr<juce::XmlElement> savedDevice(SimulatedProduct product)
    {
        return SaveRestore::getDeviceElementFromPreviousState(productFor(product));
    }

    zeltest::TemporaryConfigHome configHome;
    quorvel::RecordingShellPlatform platform;
    ScriptedDialogues dialogues;
    ScriptedHost host;
    UacLib::SimulatedUsbBus* bus = nullptr;
};

} // namespace shelltest
