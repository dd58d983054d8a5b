#include "app/ConsoleApplication.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/UpdateManager.h"
#include "app/WindowManager.h"
#include "app/platform/ShellPlatform.h"
#include "app/platform/XDisplayWatch.h"
#include "model/SaveRestore.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "usb_device/UsbDevices.h"

namespace quorvel
{

namespace
{

/** A run on the simulated interface takes "Classic" or "Modern" from a later launch's
    "--gui-type=", so that a long run can switch styles from outside: no menu offers the switch
    while a product accepts only its own style. 0 for any other line, and in a real run. */
juce::CommandID simulatedStyleCommandFor(const juce::String& commandLine)
{
    if (juce::SystemStats::getEnvironmentVariable(UacLib::UsbDevices::simulatedDeviceVariable, {})
            .trim()
            .isEmpty())
        return 0;
    const auto guiType = CommandLine::parse(juce::StringArray(commandLine)).guiType;
    if (guiType == "classic")
        return WindowManager::classicStyle;
    if (guiType == "modern")
        return WindowManager::modernStyle;
    return 0;
}

} // namespace

ConsoleApplication::ConsoleApplication() = default;

ConsoleApplication::~ConsoleApplication()
{
    windowManager.reset();
    updateManager.reset();
}

ConsoleApplication* ConsoleApplication::getApp()
{
    return dynamic_cast<ConsoleApplication*>(juce::JUCEApplicationBase::getInstance());
}

const juce::String ConsoleApplication::getApplicationName()
{
    return "ZEL";
}

const juce::String ConsoleApplication::getApplicationVersion()
{
    return ZEL_VERSION_STRING;
}

void ConsoleApplication::initialise(const juce::String&)
{
    // Without a display every window would fail: nothing is started that could be left half done.
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr)
    {
        reportNoDisplay();
        setApplicationReturnValue(1);
        quit();
        return;
    }
    XDisplayWatch::watch(display,
                         []
                         {
                             if (auto* app = getApp())
                                 app->displayLost();
                         });

    auto& platform = ShellPlatform::get();

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    platform.registerHotKeys(nullptr);
    platform.checkAccessPermissions();

    const auto options = CommandLine::parse(getCommandLineParameterArray());
    if (options.exitAll)
        quit(); // start-up still completes; the loop ends at its first turn
    if (options.runTests)
    {
        juce::UnitTestRunner runner;
        runner.runAllTests(0);
    }
    if (options.guiType.isNotEmpty())
        setAllGuiTypes(options.guiType);

    windowManager = std::make_unique<WindowManager>(*this);
    windowManager->setInitPresetFile(options.presetPath);
    windowManager->setClockCorrection(options.clockCorrection);
    windowManager->initDevices();

    createUpdateManager();
}

void ConsoleApplication::createUpdateManager()
{
    // A reserved placeholder host: the stand-in updater never contacts it.
    updateManager = std::make_unique<UpdateManager>(
        juce::URL("https://updates.quorvel.example/components/vyx-app-mac/appcast"));
}

void ConsoleApplication::shutdown()
{
    windowManager.reset();
    commandManager.reset();
}

void ConsoleApplication::anotherInstanceStarted(const juce::String& commandLine)
{
    handleSecondLaunch(commandLine, *this);
}

void ConsoleApplication::handleSecondLaunch(const juce::String& commandLine, ShellHost& host)
{
    juce::Logger::writeToLog("Second launch: \"" + commandLine + "\"");

    if (const auto style = simulatedStyleCommandFor(commandLine))
    {
        if (auto* commands = host.getCommandManager())
            commands->invokeDirectly(style, false);
        return;
    }

    switch (CommandLine::handOverActionFor(commandLine))
    {
    case CommandLine::HandOver::quit:
        if (auto* windows = host.getWindowManager())
            windows->requestQuit();
        else
            host.requestQuit();
        break;
    case CommandLine::HandOver::hide:
        if (auto* commands = host.getCommandManager())
            commands->invokeDirectly(WindowManager::closeWindows, true);
        break;
    case CommandLine::HandOver::showWindows:
        if (auto* windows = host.getWindowManager())
        {
            if (commandLine.isEmpty())
                windows->showGuiForSecondLaunch();
            else
                windows->launchGuiIfConnected();
        }
        break;
    }
}

void ConsoleApplication::systemRequestedQuit()
{
    // A menu dropped down is modal to the framework, but it asks nothing: it goes, and the quit
    // goes on. Only a box that waits for an answer holds it back.
    juce::PopupMenu::dismissAllActiveMenus();
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
    {
        // The box keeps the application running, but what the user has set is kept all the same.
        if (windowManager != nullptr)
            windowManager->saveState(false);
        return;
    }
    if (windowManager != nullptr)
        windowManager->requestQuit();
    else
        requestQuit();
}

void ConsoleApplication::suspended()
{
    if (windowManager != nullptr)
        windowManager->saveState(false);
}

void ConsoleApplication::resumed()
{
    if (windowManager != nullptr)
        windowManager->restoreDeviceState();
}

void ConsoleApplication::reportNoDisplay()
{
    std::fprintf(stderr, "ZEL: cannot open the X display '%s'\n",
                 XDisplayWatch::getDisplayName().toRawUTF8());
}

void ConsoleApplication::displayLost()
{
    juce::Logger::writeToLog("The X display has gone: quitting");
    if (windowManager != nullptr)
        windowManager->requestQuit();
    else
        quit();
}

void ConsoleApplication::setAllGuiTypes(const juce::String& guiType)
{
    juce::Array<ProductDefinition*> definitions;
    ProductDictionary::getInstance()->getProductDefinitions(definitions);
    for (auto* definition : definitions)
    {
        auto gui = SaveRestore::getGuiElementFromPreviousState(*definition);
        if (gui == nullptr)
            continue;
        gui->setAttribute("gui-type", guiType);
        auto device = SaveRestore::getDeviceElementFromPreviousState(*definition);
        if (const auto saved = SaveRestore::saveToStateFile(device.release(), gui.release(), *definition);
            saved.failed())
            juce::Logger::writeToLog(saved.getErrorMessage());
    }
}

} // namespace quorvel
