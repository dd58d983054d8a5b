/*
 * Connects the application to one audio interface at a time and keeps its windows, menus, commands
 * and saved state in step with that connection. An arrival goes through deviceAdded, which finds
 * and opens a device and then either offers new firmware or builds the interface model, restores
 * its settings and reopens the recorded windows; a removal takes this down again. Modal boxes run
 * the message loop, so arrivals are held back while one is up and looked at afterwards, and code
 * that follows a box has to test again what it relied on. The window layout lives in guiElement
 * and is written with the device settings by way of unsavedStates, which keeps what could not be
 * saved. Teardown has a fixed order: windows, product factory, interface model, and the
 * look-and-feel last.
 */
#include "app/WindowManager.h"

#include <mutex>

#include "app/LookAndFeelFactory.h"
#include "app/NoDeviceWindow.h"
#include "app/ShellDialogues.h"
#include "app/ShellHost.h"
#include "app/StatefulDocumentWindow.h"
#include "app/VyxSystemTrayIcon.h"
#include "app/WindowGeometry.h"
#include "app/platform/ShellPlatform.h"
#include "model/DeviceSettingsWatch.h"
#include "model/QuorvelInterface.h"
#include "model/SaveRestore.h"
#include "products/Defaults.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "products/factories/ProductFactory.h"
#include "ui/console/PresetManagmentInterface.h"
#include "ui/controls/MeterTimer.h"
#include "ui/dialogues/GenericProgressDialogueWindow.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/UsbAudioDevice.h"

namespace
{

// The gui element carries the style name; each window entry below it carries an id and an open
// flag. These strings are the saved format, so changing one makes existing states unreadable for
// that part.
constexpr const char* guiTag = "gui";
constexpr const char* guiTypeAttribute = "gui-type";
constexpr const char* windowOpenAttribute = "window-open";
constexpr const char* idAttribute = "id";
constexpr std::uint8_t correctedClockSourceId = 41;

// The static is built on first use, whatever the order in which other files initialise theirs. A
// default-constructed juce::File means that no override is set.
juce::File& manualFileOverride()
{
    static juce::File file;
    return file;
}

/** Builds a menu of command items: an item appears only for a registered command, and a separator
    only between two items, never first, last or twice. */
class MenuBuilder
{
public:
    MenuBuilder(juce::PopupMenu& menu_, juce::ApplicationCommandManager* commandManager_)
        : menu(menu_), commandManager(commandManager_)
    {
    }

    // An id that is not registered is skipped before the separator is flushed, so the line stays
    // pending for the next item. A, separator, unregistered B, C therefore gives A, line, C.
    void command(juce::CommandID id)
    {
        if (commandManager == nullptr || commandManager->getCommandForID(id) == nullptr)
            return;
        flushSeparator();
        menu.addCommandItem(commandManager, id);
    }

    // Sets a flag and draws nothing. Two calls in a row make one line, and one with no item after
    // it leaves no trace.
    void separator() { separatorPending = true; }

    // An empty sub-menu is left out and a pending separator is kept for whatever follows it.
    void subMenu(const juce::String& name, const juce::PopupMenu& subMenu)
    {
        if (subMenu.getNumItems() == 0)
            return;
        flushSeparator();
        menu.addSubMenu(name, subMenu);
    }

    /** Appends another menu's items, separators included. */
    void items(const juce::PopupMenu& other)
    {
        // The iterator walks the top level; a sub-menu comes across whole inside its item.
        // Separators are turned into the pending flag, so those at the edges of the other menu
        // cannot double up with ours.
        for (juce::PopupMenu::MenuItemIterator it(other); it.next();)
        {
            if (it.getItem().isSeparator)
            {
                separator();
                continue;
            }
            flushSeparator();
            menu.addItem(it.getItem());
        }
    }

private:
    // The flag is cleared even when the menu is still empty: a separator asked for before the
    // first item is dropped, not drawn after it. The test looks at the menu itself, so a second
    // builder over a filled menu still gets its line.
    void flushSeparator()
    {
        if (separatorPending && menu.getNumItems() > 0)
            menu.addSeparator();
        separatorPending = false;
    }

    // Held by reference: the caller's menu has to outlive the builder.
    juce::PopupMenu& menu;
    juce::ApplicationCommandManager* const commandManager;
    bool separatorPending = false;
};

/** Keeps the log lines written while it lives (once each) and passes them on, so a failure can
    name the cause that the layer below logged. */
class LogRecorder : public juce::Logger
{
public:
    // The current logger is one per process. Recorders have to be destroyed in the reverse order
    // of their creation, since each puts back the logger it found here.
    LogRecorder() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~LogRecorder() override { juce::Logger::setCurrentLogger(previous); }

    void logMessage(const juce::String& message) override
    {
        {
            // The lock covers the list and is released before the line is passed on, so the
            // previous logger does not run with it held.
            const std::lock_guard<std::mutex> guard(lock);
            lines.addIfNotAlreadyThere(message);
        }
        // The logger in place before this one gets the line as if this were not there.
        juce::Logger::setCurrentLogger(previous);
        // Goes through writeToLog and not through the previous logger's own method, because that
        // pointer may be null; JUCE then sends the line to the debug output.
        juce::Logger::writeToLog(message);
        juce::Logger::setCurrentLogger(this);
    }

    // Returns a copy, which the caller can keep after the recorder has gone, as
    // findDeviceConnectIfPresent does.
    juce::StringArray getLines() const
    {
        const std::lock_guard<std::mutex> guard(lock);
        return lines;
    }

private:
    // Not owned; it is put back by the destructor and not deleted.
    juce::Logger* const previous;
    mutable std::mutex lock;
    juce::StringArray lines;
};

// The candidates that updateGuiStyleFromGuiState compares with the saved name. A style missing
// here would be written to the state but not recognised when read back.
constexpr VyxTypes::GUI_STYLE allStyles[] = {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_MODERN,
                                             VyxTypes::GUI_STYLE_ZEL};

// The name is written to the saved state and matched again when it is read. Renaming one would
// make existing states fall back to the product's default style. A value outside the cases is
// named "modern".
const char* styleName(VyxTypes::GUI_STYLE style)
{
    switch (style)
    {
    case VyxTypes::GUI_STYLE_CLASSIC:
        return "classic";
    case VyxTypes::GUI_STYLE_ZEL:
        return "zel";
    case VyxTypes::GUI_STYLE_MODERN:
    default:
        return "modern";
    }
}

bool productDefines(const ProductDefinition* product, VyxTypes::GUI_WINDOW_ID id)
{
    return product != nullptr && product->getWindowDefinitions().count(id) > 0;
}

} // namespace

// The look-and-feel comes first, then the commands, then the saver and the tray icon. No device is
// looked for here; that waits for initDevices.
WindowManager::WindowManager(quorvel::ShellHost& host_) : host(host_)
{
    quorvel::FirmwareUpdateFlow::Host& flowHost = *this;
    firmwareFlow = std::make_unique<quorvel::FirmwareUpdateFlow>(flowHost);

    // The member owns the object while the default refers to it through a raw pointer, so whoever
    // replaces or deletes it has to change the default first.
    lookAndFeel = quorvel::LookAndFeelFactory::create(guiStyle);
    CustomLookAndFeel::installAsDefault(lookAndFeel.get());

    auto& commandManager = commands();
    setApplicationCommandManagerToWatch(&commandManager);
    if (auto* applicationTarget = host.getApplicationCommandTarget())
        commandManager.registerAllCommandsForTarget(applicationTarget);
    // Has to be set before this object's commands are registered: registration asks
    // getAllCommands, which lists openManual only when the flag is true.
    manualListed = getManualFile().existsAsFile();
    commandManager.registerAllCommandsForTarget(this);
    commandManager.setFirstCommandTarget(this);

    // Run by the saver after a change: it takes device settings and layout, leaves the recorded
    // open flags alone and asks the file layer to write only if something differs.
    stateSaver = std::make_unique<quorvel::StateSaver>([this] { return writeState(false, true); });

    systemTrayIcon = std::make_unique<VyxSystemTrayIcon>();
    systemTrayIcon->setDoubleClickHandler([this] { toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false); });
    systemTrayIcon->setSingleClickHandler(
        [this]
        {
            // Every window in front of other applications, in id order. Not by switching
            // always-on-top on and off: the framework cannot change that flag on a window the
            // desktop shows, and builds a new one each time.
            for (auto& entry : openWindows)
            {
                // toFront(false) raises a window without giving it the focus, so the windows do
                // not take it from one another as the loop goes through them.
                entry.second->setWantsKeyboardFocus(true);
                entry.second->toFront(false);
            }
        });
}

// First cuts off the sources of callbacks, then saves while the model and the windows still exist
// to be read, and then takes the objects down in order of dependence.
WindowManager::~WindowManager()
{
    stopTimer();
    // An index answer still on its way is dropped.
    firmwareFlow->dropPendingRelease();
    if (listeningForAppUpdate)
        if (auto* updates = host.getUpdateManager())
            updates->removeListener(this);
    // The first target is cleared only if it is still this object; one installed by someone else
    // since then stays.
    if (auto* commandManager = host.getCommandManager())
        if (commandManager->getFirstCommandTarget(0) == this)
            commandManager->setFirstCommandTarget(nullptr);
    setApplicationCommandManagerToWatch(nullptr);
    if (deviceList != nullptr)
        deviceList->removeListener(this);

    // Must come before the windows and the model are reset below, since writeState reads both.
    // hasUnsavedState then tells whether a state is still waiting to be written.
    saveState(false);
    if (hasUnsavedState())
    {
        juce::Logger::writeToLog("The state was not saved before quitting: " + saveFailure);
        host.stateNotSaved();
    }
    // With the saver gone, stateChanged ignores whatever the windows and the model report while
    // they are torn down.
    stateSaver.reset();

    // Windows go before the factory and the root object they show; the look-and-feel goes last,
    // and only once it is no longer the default.
    noDeviceWindow.reset();
    openWindows.clear();
    productFactory.reset();
    // The announcer was made from the interface model and has to go before it.
    if (systemTrayIcon != nullptr)
        systemTrayIcon->destroyModelAnnouncer();
    settingsWatch.reset();
    quorvelInterface.reset();
    // Closed but not deleted: the pointer came from the device list.
    if (connectedDevice != nullptr)
        connectedDevice->close();
    connectedDevice = nullptr;
    audioDevice.reset();
    // The update dialogue's destructor stops its monitor thread; its window is drawn with the
    // look-and-feel, which goes later.
    updateProgressBox.reset();
    firmwareFlow.reset();
    systemTrayIcon.reset();
    guiElement.reset();
    // If something else has become the default meanwhile, it stays installed.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        CustomLookAndFeel::installAsDefault(nullptr);
    lookAndFeel.reset();
}

// For code that cannot work without a command manager. Where there may be none, as in the menus
// and the destructor, the host is asked directly and the pointer tested.
juce::ApplicationCommandManager& WindowManager::commands() const
{
    auto* commandManager = host.getCommandManager();
    jassert(commandManager != nullptr);
    return *commandManager;
}

//==============================================================================
// Start-up

void WindowManager::setInitPresetFile(const juce::String& path)
{
    // A relative path is fixed against the working directory of this moment, since a juce::File
    // holds an absolute path: "a.preset" given in /tmp becomes /tmp/a.preset, wherever the process
    // moves later. An empty path removes the preset file.
    if (path.isEmpty())
        presetFile = juce::File();
    else if (juce::File::isAbsolutePath(path))
        presetFile = juce::File(path);
    else
        presetFile = juce::File::getCurrentWorkingDirectory().getChildFile(path);

    // A file that cannot be used is told at once, not only once an interface is connected.
    presetFileProblem.clear();
    // The result is dropped; the call is made for the line it logs. Clearing the noted problem
    // first makes a fault heard again even if it was told before.
    readPresetFile();
}

void WindowManager::initDevices()
{
    // The listener is added before the first look, so an interface plugged in between the two is
    // not missed. A null device passed to deviceAdded means "look at what is attached".
    deviceList = UacLib::UsbDevices::getInstance();
    deviceList->addListener(this);
    deviceAdded(nullptr);

    // deviceAdded refreshes the no-device window but does not make it due; a start without an
    // interface does that here.
    if (!isDeviceConnected())
        showNoDeviceWindow();
}

//==============================================================================
// Device connection

juce::XmlElement* WindowManager::findSavedWindowEntry(VyxTypes::GUI_WINDOW_ID id) const
{
    // An entry counts only if it has a child element, which holds the window's own settings;
    // callers use that child without testing it. The returned pointer belongs to guiElement and
    // dies when another state is loaded into it.
    if (guiElement != nullptr)
        if (auto* windows = guiElement->getChildByName(WINDOW_COLLECTION_TAG_NAME))
            for (auto* entry : windows->getChildWithTagNameIterator(WINDOW_STATE_TAG_NAME))
                if (WindowGeometry::readInt(*entry, idAttribute, -1) == id &&
                    entry->getFirstChildElement() != nullptr)
                    return entry;
    return nullptr;
}

// Gives ids and not entries, so the answer stays valid while windows open, boxes run and
// guiElement changes. Unlike findSavedWindowEntry it also counts entries that hold no settings.
juce::Array<int> WindowManager::getRecordedOpenWindowIds() const
{
    juce::Array<int> ids;
    if (guiElement != nullptr)
        if (auto* windows = guiElement->getChildByName(WINDOW_COLLECTION_TAG_NAME))
            for (auto* entry : windows->getChildWithTagNameIterator(WINDOW_STATE_TAG_NAME))
                if (entry->getBoolAttribute(windowOpenAttribute, false))
                    ids.add(WindowGeometry::readInt(*entry, idAttribute, -1));
    return ids;
}

// Handles a real arrival as well as a repeated look, which passes null. Steps: hold back if a box
// or the firmware check is running, connect, then offer firmware or build the interface, then open
// the windows.
void WindowManager::deviceAdded(UacLib::UsbDevice* device)
{
    // A device with fewer than two configuration descriptors is ignored, unless one is awaited
    // after a firmware transfer, when whatever arrives is worth a look.
    const bool relevant =
        device == nullptr || isReconnectPending() || device->getNumConfigurationDescriptors() >= 2;

    // A box of ours runs the message loop, and the firmware check spans several: an arrival now
    // would connect a device underneath them. It waits until they have ended, and the device is
    // looked for again then.
    if (modalDepth > 0 || isFirmwareCheckRunning())
    {
        // Once set, the flag stays set: an irrelevant device that arrives second does not cancel
        // the wait for a relevant first one.
        arrivalDeferred = arrivalDeferred || relevant;
        // The interface is back all the same: nothing may say otherwise under the box.
        updateNoDeviceWindow();
        return;
    }

    // The update dialogue connects the device itself once it closes.
    const bool connected =
        relevant && !isDeviceConnected() && getUpdateDialogue() == nullptr && findDeviceConnectIfPresent();
    // Connected, it goes before a firmware offer or the windows show; an arrival held back may also
    // have found nothing to connect once looked at again.
    updateNoDeviceWindow();
    if (!connected)
        return;

    // Which windows the saved state records open, read before anything opens.
    const auto recordedOpen = getRecordedOpenWindowIds();

    // The condition below starts with a call that does the work of the connection, so it has to
    // stay first; the later tests only decide about windows. With a usable preset file the
    // settings are loaded and no window is opened.
    bool launched = false;
    if (updateFirmwareOrCreateInterface() && getDisplayGuiOnLaunch() && isDeviceConnected() &&
        deviceProvidesWindow(VyxTypes::MAIN_WINDOW))
    {
        launched = true;
        // Without a menu-bar icon to open it from, a first connection shows the main window.
        if (launchGuiIfConnected() && recordedOpen.isEmpty())
            toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false);
    }

    // The interface exists even if no window opened, so the notice is no longer due and stays away
    // until it is asked for again.
    if (quorvelInterface != nullptr)
        closeNoDeviceWindow();
    if (!launched)
        applyDockIconRule();
}

// Takes the connection down from the outside in: announcer and windows, which use the model, then
// the model, then the audio device, then the pointer. The firmware flow is told twice, once while
// these objects still exist and once when they are gone. product is left set on purpose of later
// use by the menus and saved states.
void WindowManager::deviceRemoved(UacLib::UsbDevice* device)
{
    if (device == nullptr || device != connectedDevice)
    {
        // It may be the interface an arrival held back was waiting to connect.
        updateNoDeviceWindow(device);
        return;
    }

    // Windows the check closed count as open here, unless a transfer brings the device back.
    const bool windowsClosedForUpdate = getReopenAfterUpdate() && !isReconnectPending();
    // Raised on connecting and on removal alike, so a number noted earlier no longer matches after
    // either.
    ++connectionSerial;
    firmwareFlow->deviceRemoved(device);

    systemTrayIcon->destroyModelAnnouncer();
    // Has to run before destroyInterface: it saves the state first, and writeState has nothing to
    // read once the model is gone.
    const bool closedWindows = closeGui();
    destroyInterface();
    audioDevice.reset();
    connectedDevice = nullptr;
    menuItemsChanged();
    commands().commandStatusChanged();

    firmwareFlow->deviceTornDown();

    // Somebody who had windows open is told that the interface has gone. With none open, a notice
    // already due is brought up to date and no new one is asked for.
    if (closedWindows || windowsClosedForUpdate)
        showNoDeviceWindow(device);
    else
        updateNoDeviceWindow(device);
}

// The order of the product dictionary sets the priority. With devices of products A and B attached
// and A listed first, the answer is A's first device. The leaving device is taken out because the
// list may still hold it while its removal is being reported.
std::pair<ProductDefinition*, UacLib::UsbDevice*>
WindowManager::findSupportedDevice(UacLib::UsbDevice* leaving) const
{
    juce::Array<ProductDefinition*> definitions;
    ProductDictionary::getInstance()->getProductDefinitions(definitions);

    for (auto* definition : definitions)
    {
        auto devices = deviceList->getDevices(static_cast<std::uint16_t>(definition->getVID()),
                                              static_cast<std::uint16_t>(definition->getPID()));
        devices.removeFirstMatchingValue(leaving);
        // The first product with a device decides, and only its first device is tried.
        if (!devices.isEmpty())
            return {definition, devices.getFirst()};
    }
    return {nullptr, nullptr};
}

// Looks up a supported device, opens it and loads its layout and style. It does not build the
// interface model; updateFirmwareOrCreateInterface does that afterwards, because old firmware has
// to be dealt with first.
bool WindowManager::findDeviceConnectIfPresent()
{
    if (deviceList == nullptr)
        return false;

    const auto [definition, device] = findSupportedDevice(nullptr);
    if (device == nullptr)
        return false;

    // Set before the device has proved valid or has opened, and not cleared by deviceRemoved. A
    // product that is not null is therefore no proof of a connection; code that needs one tests
    // for it as well.
    product = definition;
    if (!checkDeviceValid(device))
        return false;

    bool opened = false;
    juce::StringArray causes;
    {
        // The inner scope puts the previous logger back before the error box below runs its
        // message loop.
        LogRecorder recorder;
        // open returns 0 on success. A pause follows each failure, the last one too, and the
        // calling thread waits through them.
        for (int attempt = 0; attempt < openAttempts && !opened; ++attempt)
        {
            opened = device->open() == 0;
            if (!opened)
                quorvel::ShellPlatform::get().sleepMilliseconds(openRetryPauseMs);
        }
        causes = recorder.getLines();
    }

    if (!opened)
    {
        // Power cycling the interface while this box is up counts as a held-back arrival:
        // showModalBox releases it when the box closes, and the search starts again.
        auto text = TRANS("Cannot connect, please powercycle your Quorvel audio interface.");
        if (!causes.isEmpty())
            text << "\n\n" << causes.joinIntoString("\n");
        showModalBox("Connection error", text, false, false);
        return false;
    }

    connectedDevice = device;
    ++connectionSerial;
    audioDevice.reset();
    // For a device that is not an audio device audioDevice stays null, which
    // connectedDeviceNeedsFirmware takes as a need for firmware.
    if (UacLib::UsbAudioDevice::isUsbAudioDevice(device))
    {
        audioDevice = std::make_unique<UacLib::UsbAudioDevice>(device);
        // An empty root is made when nothing was saved, so the first window to open has somewhere
        // to be recorded. Pointers into the previous guiElement are invalid from here on.
        guiElement = getSavedState(StatePart::gui);
        if (guiElement == nullptr)
            guiElement = std::make_unique<juce::XmlElement>(guiTag);
        // Has to follow the loading of guiElement, which names the style, and to come before
        // windows are built, since they are given guiStyle.
        updateGuiStyleFromGuiState();
        commands().commandStatusChanged();
    }
    return true;
}

// A device that is not an audio device needs firmware in any case. Otherwise release numbers are
// compared as signed 16-bit values: 0x0120 is below a minimum of 0x0130, an equal number is
// enough, and 0x8001 becomes -32767 and so lies below any positive minimum. Without a definition
// there is no minimum and the answer is false.
bool WindowManager::firmwareNeedsUpdating(UacLib::UsbDevice* device) const
{
    if (device == nullptr)
        return false;
    if (!UacLib::UsbAudioDevice::isUsbAudioDevice(device))
        return true;
    const auto* definition =
        product != nullptr ? product : ProductDictionary::getInstance()->getProductDefinition(device);
    return definition != nullptr && static_cast<std::int16_t>(device->getDeviceReleaseNumber()) <
                                        static_cast<std::int16_t>(definition->getMinimumFirmwareVersion());
}

bool WindowManager::checkDeviceValid(UacLib::UsbDevice* device) const
{
    return device != nullptr && device->getVid() == UacLib::quorvelVendorId &&
           device->getConfigurationDescriptorAtIndex(0) != nullptr;
}

// False means that firmware was offered or the offer was put off, and that there is no interface
// model. While the host is still starting, a box would run the message loop too early, so a timer
// waits for it.
bool WindowManager::updateFirmwareOrCreateInterface()
{
    if (connectedDeviceNeedsFirmware())
    {
        if (host.isStillInitialising())
        {
            firmwareOfferPending = true;
            startTimer(startUpTimerMs);
        }
        else
        {
            displayFirmwareUpdateRequiredModal();
            performCheckForFirmwareUpdate();
        }
        return false;
    }

    createQuorvelInterface();
    return true;
}

// The timer repeats until the host has started. It is stopped and the flag cleared before the box
// opens, because the box runs the message loop and another tick would make the offer again on top
// of it.
void WindowManager::timerCallback()
{
    if (host.isStillInitialising())
        return;

    stopTimer();
    if (firmwareOfferPending)
    {
        firmwareOfferPending = false;
        displayFirmwareUpdateRequiredModal();
        performCheckForFirmwareUpdate();
    }
}

void WindowManager::displayFirmwareUpdateRequiredModal()
{
    const auto name = product != nullptr ? product->getName() : juce::String("interface");
    showModalBox(
        "Firmware Update Required",
        TRANS("Your ") + name +
            TRANS(" requires a firmware update to operate correctly with this application. Click 'OK' "
                  "to continue."),
        false, false);
}

// With nothing connected audioDevice is null and the answer is true, so callers have to make sure
// of a connection first.
bool WindowManager::connectedDeviceNeedsFirmware() const
{
    return firmwareNeedsUpdating(connectedDevice) || audioDevice == nullptr;
}

// connectedDevice stays set although it is closed, so deviceRemoved still recognises the device
// when it leaves the bus. The windows must be closed before this call, since the models they show
// are destroyed here.
void WindowManager::closeDeviceForTransfer()
{
    systemTrayIcon->destroyModelAnnouncer();
    if (connectedDevice != nullptr)
        connectedDevice->close();
    // The factory was built on the root object and holds it: both go. The audio device stays
    // until the device leaves the bus.
    destroyInterface();
    menuItemsChanged();
    commands().commandStatusChanged();
}

// Runs before it returns, and through the command, so an inactive one is not performed: with the
// main window already open or windows held for an update, nothing happens.
void WindowManager::reopenMainWindow()
{
    commands().invokeDirectly(showMainWindow, false);
}

// Calls have to come in pairs. Above zero, deviceAdded holds arrivals back; letting them go
// afterwards is a separate step, releaseDeferredArrivals.
void WindowManager::setInModalLoop(bool inLoop)
{
    modalDepth += inLoop ? 1 : -1;
}

void WindowManager::quitNow()
{
    // A menu still down would outlive the windows and commands its items belong to.
    juce::PopupMenu::dismissAllActiveMenus();
    host.requestQuit();
}

// When the firmware flow answers true it has taken the request over, and the application must not
// quit in the middle of a transfer. quitNow is the way past that test.
void WindowManager::requestQuit()
{
    if (firmwareFlow->deferQuitDuringTransfer())
        return;
    quitNow();
}

void WindowManager::performCheckForAppUpdate()
{
    auto* updates = host.getUpdateManager();
    if (updates == nullptr)
    {
        // Nothing to ask: as if no application update exists.
        performCheckForFirmwareUpdate();
        return;
    }

    // A box already open is replaced; it counts once.
    const bool replacing = updateProgressBox != nullptr;
    updateProgressBox.reset();
    updateProgressBox = std::make_unique<GenericProgressDialogueWindow>(
        TRANS("Checking For Updates"), TRANS("Contacting the Quorvel web site for available updates."),
        updateProgress, guiStyle);
    if (!replacing)
        setDialogueVisible(true);
    updateProgressBox->showDialogue(nullptr);
    updateProgressBox->setProgressBarPercentageDisplay(true);

    // Registered before the check starts, so an answer given at once is not missed.
    updates->addListener(this);
    listeningForAppUpdate = true;
    updates->checkUpdateAvailability();
}

// The progress box goes before anything else is shown. An application update that was found takes
// precedence; when none was found, or the check gave no result, the firmware check follows.
void WindowManager::updateAvailabilityComplete(UpdateManager::Status status)
{
    auto* updates = host.getUpdateManager();
    if (updateProgressBox != nullptr)
    {
        updateProgressBox.reset();
        setDialogueVisible(false);
    }

    switch (status)
    {
    case UpdateManager::updateFound:
        if (updates != nullptr)
            updates->promptInstallationOfAvailableUpdate();
        break;
    case UpdateManager::noResult:
    case UpdateManager::noUpdate:
        performCheckForFirmwareUpdate();
        break;
    }

    if (updates != nullptr)
        updates->removeListener(this);
    listeningForAppUpdate = false;
}

// The watch observes the model and the factory was built from it, so both go first. Members that
// are already null do no harm, so it can be called twice.
void WindowManager::destroyInterface()
{
    settingsWatch.reset();
    productFactory.reset();
    quorvelInterface.reset();
}

// Builds the model, then the factory and the watch, then restores the settings, and starts the
// polling timer last. Without an audio device or a product it leaves everything as it is.
void WindowManager::createQuorvelInterface()
{
    if (audioDevice == nullptr || product == nullptr)
        return;

    destroyInterface();
    // Dialogues shown by the model report through this callback, so they count towards the dock
    // icon like our own.
    quorvelInterface = std::make_unique<QuorvelInterface>(
        audioDevice.get(), *product, [this](bool visible) { setDialogueVisible(visible); }, &commands());
    productFactory = product->build(quorvelInterface.get());

    // Every change of a setting is saved soon after, whoever made it: the restore below too, which
    // may bring a preset's settings.
    settingsWatch = std::make_unique<DeviceSettingsWatch>(*quorvelInterface, [this] { stateChanged(); });

    restoreDeviceState();

    // Zero means that no correction is waiting. It is cleared after one use, so a later connection
    // does not apply it a second time.
    if (clockCorrection != 0.0f)
    {
        for (int i = 0; i < audioDevice->getNumClockSources(); ++i)
            if (auto* source = audioDevice->getClockSourceAtIndex(static_cast<unsigned int>(i)))
                if (source->getId() == correctedClockSourceId)
                    source->setClockCorrection(clockCorrection);
        clockCorrection = 0.0f;
    }

    if (product->hasAccessibilitySupport())
        systemTrayIcon->createModelAnnouncer(quorvelInterface.get());

    // After a fresh connection no window is open yet, so the meters stay unread until
    // toggleWindowVisibility opens one and calls this again.
    updateMeterReads();
    if (isSwitchedOffForBenchmark("meters"))
        MeterTimer::getInstance()->setMetersActive(false);
    if (!isSwitchedOffForBenchmark("poll"))
        quorvelInterface->getPollingTimer().start();
}

void WindowManager::updateMeterReads()
{
    // Levels are read only while a window can show them.
    if (quorvelInterface != nullptr)
        quorvelInterface->getMeterService().setActive(!openWindows.empty() &&
                                                      !isSwitchedOffForBenchmark("meters"));
}

// The variable holds names separated by commas: "meters,poll" switches both off. Names have to
// match exactly, and blanks are not trimmed, so "meters, poll" switches off the meters alone.
bool WindowManager::isSwitchedOffForBenchmark(const juce::String& part)
{
    // bench/idle_cpu.sh switches parts off to tell their costs apart.
    return juce::StringArray::fromTokens(juce::SystemStats::getEnvironmentVariable("ZEL_BENCH_OFF", {}), ",",
                                         {})
        .contains(part);
}

// There are three results: no file set gives a null read and no problem; a usable file gives a
// read and no problem; an unusable one gives a read and a problem. An empty problem alone does not
// mean that there is a preset.
WindowManager::PresetFileCheck WindowManager::checkPresetFile() const
{
    PresetFileCheck check;
    if (presetFile == juce::File())
        return check;

    // Read quietly: what is wrong with it is told once, by the caller. Until a product is known,
    // any preset will do; then it must hold that product's settings.
    check.read = std::make_unique<SaveRestore::VyxPresetFile>(presetFile.getFullPathName(), false, false);
    check.problem = check.read->whyNoSettings(product);
    return check;
}

// The quiet test, which logs nothing. It reads the file again on each call.
bool WindowManager::presetFileIsUsable() const
{
    const auto check = checkPresetFile();
    return check.read != nullptr && check.problem.isEmpty();
}

// Null stands for no file as well as for an unusable one; the caller falls back to the saved state
// in both cases. A file that has become usable clears the noted problem, so a later return of the
// same fault is logged again.
std::unique_ptr<SaveRestore::VyxPresetFile> WindowManager::readPresetFile()
{
    auto check = checkPresetFile();
    // Each connection reads it again: the same fault is told once, a new one when it comes.
    if (check.problem != presetFileProblem)
    {
        if (check.problem.isNotEmpty())
            juce::Logger::writeToLog("Cannot use the preset file " + presetFile.getFullPathName() + ": " +
                                     check.problem + "; using the saved state instead");
        presetFileProblem = check.problem;
    }
    return check.problem.isEmpty() ? std::move(check.read) : nullptr;
}

// Needs a product. The two parts are looked up separately: if a failed save left a gui element but
// no device element, the first comes from memory and the second from the file. The kept element is
// copied, as it still has to be written.
std::unique_ptr<juce::XmlElement> WindowManager::getSavedState(StatePart part) const
{
    // A state that could not be written yet is newer than the file's.
    if (const auto kept = unsavedStates.find(product); kept != unsavedStates.end())
        if (const auto& element = part == StatePart::device ? kept->second.device : kept->second.gui)
            return std::make_unique<juce::XmlElement>(*element);
    return part == StatePart::device ? SaveRestore::getDeviceElementFromPreviousState(*product)
                                     : SaveRestore::getGuiElementFromPreviousState(*product);
}

// The settings come from the preset file if it is usable, else from the saved state, else from the
// factory defaults. A usable preset keeps the saved state from being read at all.
void WindowManager::restoreDeviceState()
{
    if (quorvelInterface == nullptr || product == nullptr)
        return;

    std::unique_ptr<juce::XmlElement> device;
    // One read of the preset file both decides whether it is usable and gives its device element.
    if (const auto preset = readPresetFile())
    {
        if (auto* element = preset->getDeviceElement(*product))
            device = std::make_unique<juce::XmlElement>(*element);
    }
    else
    {
        // An unusable preset, one without this product's settings too, would otherwise give
        // factory defaults, which the next save writes over the saved state.
        device = getSavedState(StatePart::device);
    }

    if (device != nullptr)
    {
        if (auto deserialiser = product->buildSettingsDeserialiser(quorvelInterface.get()))
            deserialiser->deserialiseDeviceSettings(*device, true);
    }
    else if (productFactory != nullptr)
    {
        if (auto defaults = productFactory->buildDefaults())
            defaults->restore();
    }
}

// True means that windows may be shown, not that one was opened: with none recorded open it still
// returns true. That is why callers open the main window themselves afterwards.
bool WindowManager::launchGuiIfConnected()
{
    if (connectedDevice == nullptr || quorvelInterface == nullptr || quorvelInterface->isDeviceRebooting())
        return false;
    if (windowsHeldForUpdate())
        return false;

    if (firmwareNeedsUpdating(connectedDevice))
    {
        displayFirmwareUpdateRequiredModal();
        // Invoked asynchronously, so the check starts after this method and its caller have
        // returned.
        commands().invokeDirectly(checkForUpdates, true);
        return false;
    }

    menuItemsChanged();

    if (productFactory == nullptr)
    {
        juce::Logger::writeToLog("Device Factory not present");
        performCheckForFirmwareUpdate();
        return false;
    }

    // The ids first: opening a window may show a box, and the state may change underneath it.
    for (auto id : getRecordedOpenWindowIds())
        toggleWindowVisibility(static_cast<VyxTypes::GUI_WINDOW_ID>(id), false);
    return true;
}

// Called when the application is started again while it runs. Without a model the notice is shown
// and raised, unless a device is connected and waits for firmware. Otherwise the main window is
// opened.
void WindowManager::showGuiForSecondLaunch()
{
    if (quorvelInterface == nullptr)
    {
        if (!isDeviceConnected())
        {
            showNoDeviceWindow();
            // Not while an interface waits for a box to end.
            if (noDeviceWindow != nullptr)
                noDeviceWindow->toFront(true);
        }
        return;
    }

    // toggleWindowVisibility returns false for a window that is already open, which is then
    // raised; if it could not be opened, bringWindowToFront finds nothing and does nothing.
    if (launchGuiIfConnected() && !toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false))
        bringWindowToFront(VyxTypes::MAIN_WINDOW);
}

// The connection is tested as well because product outlives it.
bool WindowManager::deviceProvidesWindow(VyxTypes::GUI_WINDOW_ID id) const
{
    return isDeviceConnected() && productDefines(product, id);
}

// A usable preset file makes the application start without windows: its settings are applied and
// nothing is shown.
bool WindowManager::getDisplayGuiOnLaunch() const
{
    return !presetFileIsUsable();
}

VyxTypes::GUI_STYLE WindowManager::getDefaultGuiStyleForDevice() const
{
    if (connectedDevice != nullptr && product != nullptr)
        return product->getDefaultGuiStyle();
    return guiStyle;
}

void WindowManager::windowVisibilityChange()
{
    applyDockIconRule();
}

// Calls come in pairs, one per dialogue. The floor of zero absorbs a surplus close; without it the
// count would go to -1, and the next dialogue would bring it to 0 and be shown without a dock
// icon.
void WindowManager::setDialogueVisible(bool visible)
{
    openDialogueCount = juce::jmax(0, openDialogueCount + (visible ? 1 : -1));
    applyDockIconRule();
}

// Windows that an update closed and will reopen still count, so the icon does not vanish and
// return during the update.
bool WindowManager::isDockIconWanted() const
{
    return !openWindows.empty() || getReopenAfterUpdate() || openDialogueCount > 0;
}

void WindowManager::applyDockIconRule()
{
    if (systemTrayIcon != nullptr)
        systemTrayIcon->windowVisibilityChange(isDockIconWanted());
}

// The box keeps the dock icon while it is up. It runs the message loop, in which this object may
// be destroyed, so the count is touched afterwards only if the weak reference still holds.
quorvel::ShellDialogues::Answer WindowManager::showCountedBox(const juce::String& title,
                                                              const juce::String& text, bool warning)
{
    juce::WeakReference<WindowManager> self(this);
    setDialogueVisible(true);
    const auto answer = showModalBox(title, text, warning, false);
    if (self != nullptr)
        setDialogueVisible(false);
    return answer;
}

// Counts its nesting in modalDepth, which holds back arrivals meanwhile. The title is translated
// here; the text is used as given, so callers translate its parts themselves.
quorvel::ShellDialogues::Answer WindowManager::showModalBox(const juce::String& title,
                                                            const juce::String& text, bool warning,
                                                            bool withCancel)
{
    quorvel::ShellDialogues::Box box;
    box.title = TRANS(title);
    box.text = text;
    box.style = guiStyle;
    box.kind = warning ? quorvel::ShellDialogues::Kind::warning : quorvel::ShellDialogues::Kind::plain;
    box.withCancel = withCancel;

    juce::WeakReference<WindowManager> self(this);
    ++modalDepth;
    const auto answer = quorvel::ShellDialogues::get().showModal(box, nullptr);
    // The object was destroyed while the box was up: no member may be touched, so the answer goes
    // straight back.
    if (self == nullptr)
        return answer;
    --modalDepth;

    releaseDeferredArrivals();
    return answer;
}

// The look is posted and not made here, so the code that showed the box finishes before a device
// is connected underneath it. The flag is cleared first, and one look stands for however many
// arrivals were held back.
void WindowManager::releaseDeferredArrivals()
{
    if (modalDepth > 0 || isFirmwareCheckRunning() || !arrivalDeferred)
        return;
    arrivalDeferred = false;
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<WindowManager>(this)]
        {
            if (auto* windowManager = self.get())
                windowManager->deviceAdded(nullptr);
        });
}

// Also counts an interface that is attached but waits for a box to end. The device list is asked
// only in that case: a device that is attached but could not be opened does not hide the notice.
bool WindowManager::isInterfaceThere(UacLib::UsbDevice* leaving) const
{
    if (isDeviceConnected() || isReconnectPending())
        return true;
    if (!arrivalDeferred || deviceList == nullptr)
        return false;
    auto* waiting = findSupportedDevice(leaving).second;
    return waiting != nullptr && checkDeviceValid(waiting);
}

// Making the notice due is kept apart from showing it. While an interface is thought to be there
// the notice is hidden but stays due, and it comes back if that interface does not connect after
// all.
void WindowManager::showNoDeviceWindow(UacLib::UsbDevice* leaving)
{
    noDeviceWindowDue = true;
    updateNoDeviceWindow(leaving);
}

void WindowManager::updateNoDeviceWindow(UacLib::UsbDevice* leaving)
{
    if (!noDeviceWindowDue || isInterfaceThere(leaving))
    {
        noDeviceWindow.reset();
        return;
    }
    if (noDeviceWindow == nullptr)
    {
        // The handler is called by the window itself, so it only posts the closing: deleting the
        // window there would destroy the object whose code is running. The weak reference covers a
        // manager that has gone before the post is handled.
        noDeviceWindow =
            std::make_unique<NoDeviceWindow>(this,
                                             [this]
                                             {
                                                 // Closing it leaves the application running, waiting for an
                                                 // interface.
                                                 juce::MessageManager::callAsync(
                                                     [self = juce::WeakReference<WindowManager>(this)]
                                                     {
                                                         if (auto* windowManager = self.get())
                                                             windowManager->closeNoDeviceWindow();
                                                     });
                                             });
        answerShortcuts(*noDeviceWindow);
    }
}

// Lets the command shortcuts work in this window. JUCE keeps a plain pointer to the listener, so
// the command manager's key mappings must outlive the window.
void WindowManager::answerShortcuts(MenuBarWindow& window)
{
    window.addKeyListener(commands().getKeyMappings());
}

// Unlike updateNoDeviceWindow this also withdraws the request, so a later refresh does not bring
// the window back.
void WindowManager::closeNoDeviceWindow()
{
    noDeviceWindowDue = false;
    noDeviceWindow.reset();
}

//==============================================================================
// Windows

StatefulDocumentWindow* WindowManager::getWindow(VyxTypes::GUI_WINDOW_ID id) const
{
    const auto found = openWindows.find(id);
    return found != openWindows.end() ? found->second.get() : nullptr;
}

// Returns true only if this call opened the window; closing it, finding it open and failing to
// open it all return false. closeIfOpen decides whether a second call closes it.
bool WindowManager::toggleWindowVisibility(VyxTypes::GUI_WINDOW_ID id, bool closeIfOpen)
{
    if (quorvelInterface == nullptr)
        return false;

    if (isWindowOpen(id))
    {
        if (closeIfOpen)
            closeWindow(id);
        return false;
    }

    // The transfer deletes the models a window would show, under it.
    if (windowsHeldForUpdate())
        return false;

    // The main window needs the software monitor mode, which overrides the knob on the interface,
    // so it is switched on only after consent. Button 1 is the answer that goes on; any other
    // leaves the mode and the windows as they were.
    if (id == VyxTypes::MAIN_WINDOW && !quorvelInterface->getSWMonitorModeShouldBeTicked())
    {
        if (showModalBox("Warning",
                         TRANS("The software mixer will load your previous settings which will override the "
                               "value of the monitor mix knob, do you wish to continue?"),
                         true, true)
                .button != 1)
            return false;
        // The interface may have gone while the box was open.
        if (quorvelInterface == nullptr)
            return false;
        quorvelInterface->setSoftwareMonitorMixMode(true);
    }

    // Tested here and not at the top, because the box above may have run the message loop and the
    // connection may have changed.
    if (product == nullptr || productFactory == nullptr)
        return false;
    const auto& definition = product->getWindowDefinition(id);
    if (!definition.openable)
        return false;

    auto window =
        productFactory->buildWindow(id, definition, this, guiStyle, [this, id] { closeWindow(id); });
    if (window == nullptr)
        return false;

    // Restored before the window is shown, so that it appears with its saved settings and does not
    // change in view.
    if (auto* entry = findSavedWindowEntry(id))
        window->restoreSerialisedSettings(*entry->getFirstChildElement());

    answerShortcuts(*window);
    window->showInPlace();
    window->onStateChanged = [this]
    {
        stateChanged();
    };

    // Must come before recordWindowOpen, which for a window without an entry goes through
    // updateWindowState, and that finds the window in this map.
    openWindows[id] = std::move(window);
    // The preset manager never reopens at the next connection.
    recordWindowOpen(id, id != VyxTypes::PRESET_MANAGER_WINDOW);
    firmwareFlow->windowOpened();
    updateMeterReads();
    if (id == VyxTypes::MAIN_WINDOW)
        closeNoDeviceWindow();
    applyDockIconRule();
    notifyWindowVisibilityChange(id, true);
    stateChanged();
    return true;
}

bool WindowManager::closeWindow(VyxTypes::GUI_WINDOW_ID id)
{
    return closeWindow(id, true);
}

// With recordClosed false the entry keeps its open flag, so the window comes back at the next
// launch; that is how closeGui uses it.
bool WindowManager::closeWindow(VyxTypes::GUI_WINDOW_ID id, bool recordClosed)
{
    auto found = openWindows.find(id);
    if (found == openWindows.end())
        return false;

    // The window's settings are read while it still exists.
    updateWindowState(id);
    if (recordClosed)
        recordWindowOpen(id, false);
    // Taken out of the map before it is destroyed: whatever runs during its destruction already
    // sees it as closed, and its iterator is no longer needed.
    auto window = std::move(found->second);
    openWindows.erase(found);
    window.reset();
    updateMeterReads();

    applyDockIconRule();
    for (auto& entry : openWindows)
        entry.second->windowManagerVisibilityChanged(id, false);
    // Closed with the rest, just saved open, it has changed nothing the record holds.
    if (recordClosed)
        stateChanged();
    return true;
}

// The result tells whether windows other than the preset manager were closed: saveState has closed
// that one before the counting starts.
bool WindowManager::closeGui()
{
    saveState(false);
    // Saved with the windows open: they are to come back as they were, whatever is saved next.
    bool closedAny = false;
    // Each close erases from the map, so the loop starts from begin() again and holds no iterator.
    // closeWindow stands left of the "or" because, once closedAny is true, it would otherwise be
    // skipped and the loop would not end.
    while (!openWindows.empty())
        closedAny = closeWindow(openWindows.begin()->first, false) || closedAny;
    return closedAny;
}

bool WindowManager::bringWindowToFront(VyxTypes::GUI_WINDOW_ID id)
{
    auto* window = getWindow(id);
    if (window == nullptr)
        return false;
    window->toFront(true);
    return true;
}

// Works both ways: the open windows hear of the change, and a window that has just opened hears of
// each of the others.
void WindowManager::notifyWindowVisibilityChange(VyxTypes::GUI_WINDOW_ID id, bool visible)
{
    for (auto& entry : openWindows)
        entry.second->windowManagerVisibilityChanged(id, visible);

    // A window that has just opened learns which others are open.
    if (visible)
        if (auto* window = getWindow(id))
            for (auto& entry : openWindows)
                if (entry.first != id)
                    window->windowManagerVisibilityChanged(entry.first, true);
}

// The preset manager's own window is tried first. Where the product offers none, the first open
// window whose content can show presets takes the request; without one nothing happens.
void WindowManager::showPresetManager(bool load)
{
    auto show = [load](juce::Component* content)
    {
        // A window without content gives null here as well and is passed over.
        auto* presets = dynamic_cast<PresetManagmentInterface*>(content);
        if (presets == nullptr)
            return false;
        if (load)
            presets->showLoadPresetUI();
        else
            presets->showSavePresetUI();
        return true;
    };

    toggleWindowVisibility(VyxTypes::PRESET_MANAGER_WINDOW, false);
    if (auto* presetManager = getWindow(VyxTypes::PRESET_MANAGER_WINDOW))
    {
        show(presetManager->getContentComponent());
        return;
    }

    for (auto& entry : openWindows)
        if (show(entry.second->getContentComponent()))
            return;
}

// Copies the settings of an open window into guiElement; for a window that is not open it does
// nothing, so the last record stays.
void WindowManager::updateWindowState(VyxTypes::GUI_WINDOW_ID id)
{
    auto* window = getWindow(id);
    if (window == nullptr || guiElement == nullptr)
        return;

    auto state = window->getSerialisedSettings();
    if (auto* saved = findSavedWindowEntry(id))
    {
        // Replaces the settings child alone, so the entry keeps its id and open flag. The entry
        // takes ownership of the new element and deletes the old one.
        saved->replaceChildElement(saved->getFirstChildElement(), state.release());
        return;
    }

    auto* windows = guiElement->getChildByName(WINDOW_COLLECTION_TAG_NAME);
    if (windows == nullptr)
        windows = guiElement->createNewChildElement(WINDOW_COLLECTION_TAG_NAME);
    // The new entry has no open flag yet and so reads as closed until recordWindowOpen or
    // recordOpenWindows sets one.
    auto* entry = windows->createNewChildElement(WINDOW_STATE_TAG_NAME);
    entry->setAttribute(idAttribute, static_cast<int>(id));
    entry->addChildElement(state.release());
}

// Saves at once, without waiting for the saver. A gui-only save that succeeds does not tell the
// saver, because a change to a device setting may still be waiting.
void WindowManager::saveState(bool guiOnly)
{
    // The preset manager never reopens at the next connection.
    closeWindow(VyxTypes::PRESET_MANAGER_WINDOW);
    const bool saved = writeState(guiOnly, false);
    // A whole save takes along whatever was waiting to be saved; one that failed is tried again.
    if (stateSaver != nullptr && (!guiOnly || !saved))
        stateSaver->saved(saved);
}

// Without an interface model there are no settings to read, so the report is dropped.
void WindowManager::stateChanged()
{
    if (stateSaver != nullptr && quorvelInterface != nullptr)
        stateSaver->changed();
}

// Works in two steps: it puts a snapshot of the current state into unsavedStates and then tries to
// write whatever is there. The result is true only if nothing is left waiting, for other products
// too. Without an interface the first step is skipped and older failures are tried again.
bool WindowManager::writeState(bool guiOnly, bool afterChange)
{
    if (quorvelInterface != nullptr && product != nullptr && guiElement != nullptr)
    {
        std::unique_ptr<juce::XmlElement> device;
        if (!guiOnly)
        {
            device = std::make_unique<juce::XmlElement>("device");
            if (auto serialiser = product->buildSettingsSerialiser(quorvelInterface.get()))
                serialiser->serialiseDeviceSettings(*device);
        }

        // While the device reboots the layout is not refreshed; guiElement goes into the snapshot
        // as it last was.
        if (!quorvelInterface->isDeviceRebooting())
        {
            // Clears the attributes of the root alone; the window entries below it stay. The style
            // is written back a few lines further on.
            guiElement->removeAllAttributes();
            for (auto& entry : openWindows)
                updateWindowState(entry.first);
            if (!afterChange)
                recordOpenWindows();
            guiElement->setAttribute(guiTypeAttribute, styleName(guiStyle));
        }

        // What is written now supersedes what an earlier failure left, but for a "device" element
        // this save does not bring.
        auto& state = unsavedStates[product];
        if (device != nullptr)
            state.device = std::move(device);
        // A copy, since guiElement goes on changing while the snapshot may wait for another try.
        state.gui = std::make_unique<juce::XmlElement>(*guiElement);
    }
    return writeUnsavedStates(afterChange);
}

// One failure does not stop the others: with two products waiting and one write failing, the other
// is erased, one stays and the result is false. If several fail, the message of the last is the
// one noted.
bool WindowManager::writeUnsavedStates(bool onlyWhenChanged)
{
    // The file takes the elements it is given; these stay for another try.
    const auto copyOf = [](const std::unique_ptr<juce::XmlElement>& element)
    {
        return element != nullptr ? new juce::XmlElement(*element) : nullptr;
    };
    juce::String failure;
    for (auto it = unsavedStates.begin(); it != unsavedStates.end();)
    {
        const auto written = SaveRestore::saveToStateFile(copyOf(it->second.device), copyOf(it->second.gui),
                                                          *it->first, onlyWhenChanged);
        if (written.wasOk())
        {
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = unsavedStates.erase(it);
            continue;
        }
        failure = written.getErrorMessage();
        ++it;
    }
    noteSaveFailure(failure);
    return unsavedStates.empty();
}

// Logs changes and not attempts: the same error on two saves gives one line, and the next success
// gives "saved again". A success with no failure before it logs nothing.
void WindowManager::noteSaveFailure(const juce::String& failure)
{
    if (failure == saveFailure)
        return;
    if (failure.isNotEmpty())
        juce::Logger::writeToLog("The state could not be saved: " + failure);
    else
        juce::Logger::writeToLog("The state is saved again");
    saveFailure = failure;
}

// Brings the open flags in line with the windows now open. It needs guiElement, which writeState
// has tested, and touches existing entries only; writeState has just made one for each open
// window.
void WindowManager::recordOpenWindows()
{
    auto* windows = guiElement->getChildByName(WINDOW_COLLECTION_TAG_NAME);
    // Windows that a firmware update closed are still the user's: they are to come back.
    if (windows == nullptr || (getReopenAfterUpdate() && openWindows.empty()))
        return;
    for (auto* entry : windows->getChildWithTagNameIterator(WINDOW_STATE_TAG_NAME))
    {
        const auto id =
            static_cast<VyxTypes::GUI_WINDOW_ID>(WindowGeometry::readInt(*entry, idAttribute, -1));
        // Saved while it is open, the preset manager is still recorded closed.
        entry->setAttribute(windowOpenAttribute,
                            isWindowOpen(id) && id != VyxTypes::PRESET_MANAGER_WINDOW ? 1 : 0);
    }
}

// A window that is closed and has no entry is left unrecorded, since there are no settings to
// read.
void WindowManager::recordWindowOpen(VyxTypes::GUI_WINDOW_ID id, bool open)
{
    if (guiElement == nullptr)
        return;
    // An open window without an entry gets one.
    if (findSavedWindowEntry(id) == nullptr)
        updateWindowState(id);
    // Sets each entry with this id, even those that findSavedWindowEntry passes over for want of
    // settings. getRecordedOpenWindowIds reads them too, and one left open would bring the window
    // back.
    if (auto* windows = guiElement->getChildByName(WINDOW_COLLECTION_TAG_NAME))
        for (auto* entry : windows->getChildWithTagNameIterator(WINDOW_STATE_TAG_NAME))
            if (WindowGeometry::readInt(*entry, idAttribute, -1) == static_cast<int>(id))
                entry->setAttribute(windowOpenAttribute, open ? 1 : 0);
}

// The saved style wins if the product supports it, otherwise the product's default applies. A
// state that names "zel" on a product without that style gives the default, and so does a missing
// or unknown name.
void WindowManager::updateGuiStyleFromGuiState()
{
    // While a device is connected, product is its definition.
    const auto* definition = connectedDevice != nullptr ? product : nullptr;
    auto style = definition != nullptr ? definition->getDefaultGuiStyle() : guiStyle;

    if (definition != nullptr && guiElement != nullptr)
    {
        const auto saved = guiElement->getStringAttribute(guiTypeAttribute);
        for (auto candidate : allStyles)
            if (saved == styleName(candidate))
                style = candidate;
        if (!definition->isGuiStyleSupported(style))
            style = definition->getDefaultGuiStyle();
    }

    setGuiStyle(style);
}

// Builds the new look-and-feel, closes the windows, makes the new one the default and only then
// deletes the old. The windows come back through their saved open flags, which closeGui leaves
// set.
void WindowManager::setGuiStyle(VyxTypes::GUI_STYLE style)
{
    if (style == guiStyle)
        return;

    // Set before closeGui, whose save writes the style name: the state then already records the
    // new style.
    guiStyle = style;
    auto replacement = quorvel::LookAndFeelFactory::create(style);

    // The old look-and-feel stays the default until every window drawn with it has gone and the
    // new one is in force; only then is it deleted.
    const bool hadWindows = closeGui();
    CustomLookAndFeel::installAsDefault(replacement.get());
    // After the swap replacement holds the old look-and-feel, which the next line deletes.
    std::swap(lookAndFeel, replacement);
    replacement.reset();

    if (hadWindows)
        launchGuiIfConnected();
}

//==============================================================================
// Menus

juce::StringArray WindowManager::getMenuBarNames()
{
    // The names are translated here, and getMenuForIndex compares with the same translated words,
    // so a name has to be changed in both places.
    juce::StringArray names{TRANS("File")};
    if (product != nullptr)
    {
        if (product->hasChannelFilters() || productDefines(product, VyxTypes::SYSTEM_PANEL_WINDOW))
            names.add(TRANS("View"));
        // Either of the two commands brings up the Setup menu. The product's own items are added
        // to it later but do not make it appear by themselves.
        if (isProductCommandListed(storeStandaloneState) || isProductCommandListed(enableArtistMix))
            names.add(TRANS("Setup"));
    }
    names.add(TRANS("Help"));
    return names;
}

bool WindowManager::isProductCommandListed(juce::CommandID id) const
{
    // Registrations outlive the device that made them: a command counts only when the product
    // last connected lists it too.
    if (product == nullptr || host.getCommandManager() == nullptr ||
        host.getCommandManager()->getCommandForID(id) == nullptr)
        return false;
    juce::Array<int> listed;
    product->getAllCommands(listed);
    return listed.contains(id);
}

// Goes by name and ignores the index, because positions shift: Help is at 1 without a product and
// at 3 when View and Setup are both there.
juce::PopupMenu WindowManager::getMenuForIndex(int, const juce::String& menuName)
{
    juce::PopupMenu menu;
    auto* commandManager = host.getCommandManager();
    MenuBuilder builder(menu, commandManager);

    if (menuName == TRANS("File"))
    {
        builder.command(openPreset);
        builder.command(savePreset);
        builder.separator();
        builder.command(closeWindows);
        builder.separator();
        builder.command(quitApplication);
    }
    else if (menuName == TRANS("View") && product != nullptr)
    {
        if (product->hasChannelFilters())
        {
            // These ids are passed as plain numbers; the builder leaves out those that are not
            // registered.
            builder.command(0x20009);
            if (product->getNumberOfOpticalInputs() > 0)
                builder.command(0x2000A);
            builder.command(0x2000B);
            builder.separator();
        }
        if (quorvelInterface != nullptr && quorvelInterface->getInputControlModel() != nullptr)
        {
            builder.command(0x20049);
            builder.separator();
        }
        if (guiStyle != VyxTypes::GUI_STYLE_CLASSIC && productDefines(product, VyxTypes::SYSTEM_PANEL_WINDOW))
            builder.command(showSystemPanelWindow);

        juce::PopupMenu styles;
        MenuBuilder styleBuilder(styles, commandManager);
        if (product->isGuiStyleSupported(VyxTypes::GUI_STYLE_CLASSIC))
            styleBuilder.command(classicStyle);
        if (product->isGuiStyleSupported(VyxTypes::GUI_STYLE_MODERN))
            styleBuilder.command(modernStyle);
        // The sub-menu appears only when there is a choice: a product that supports one of the two
        // styles gives one item, and the sub-menu is left out.
        if (styles.getNumItems() > 1)
        {
            builder.separator();
            builder.subMenu(TRANS("User Interface Style"), styles);
        }
    }
    else if (menuName == TRANS("Setup"))
    {
        if (productFactory != nullptr)
        {
            juce::PopupMenu productItems;
            productFactory->populateSystrayMenu(commandManager, &productItems);
            builder.items(productItems);
        }
        builder.separator();
        if (isProductCommandListed(storeStandaloneState))
            builder.command(storeStandaloneState);
        if (isProductCommandListed(enableArtistMix))
            builder.command(enableArtistMix);
    }
    else if (menuName == TRANS("Help"))
    {
        createHelpMenuItems(menu, commandManager);
        // A new builder, since createHelpMenuItems used its own. Its separator is drawn all the
        // same, because the test for earlier items looks at the shared menu.
        MenuBuilder after(menu, commandManager);
        after.separator();
        after.command(showAbout);
    }
    return menu;
}

void WindowManager::createHelpMenuItems(juce::PopupMenu& menu,
                                        juce::ApplicationCommandManager* commandManager)
{
    MenuBuilder builder(menu, commandManager);
    builder.command(openManual);
    // Goes by product, which stays set after a removal; the tray menu goes by the live connection
    // instead, so the two can offer different pages.
    builder.command(product != nullptr ? visitProductKnowledgeBase : visitQuorvelKnowledgeBase);
    builder.separator();
    builder.command(checkForUpdates);
}

// The caller owns the result. The window items stay listed after a removal because product does;
// getCommandInfo then makes them inactive.
std::unique_ptr<juce::PopupMenu>
WindowManager::buildSystrayMenu(juce::ApplicationCommandManager* commandManager)
{
    auto menu = std::make_unique<juce::PopupMenu>();
    MenuBuilder builder(*menu, commandManager);

    if (product != nullptr)
    {
        if (productDefines(product, VyxTypes::MAIN_WINDOW))
            builder.command(showMainWindow);
        if (productDefines(product, VyxTypes::LOOPBACK_MIXER_WINDOW))
            builder.command(showLoopbackMixerWindow);
    }
    builder.separator();
    builder.command(showAbout);
    builder.command(isDeviceConnected() ? visitProductKnowledgeBase : visitQuorvelKnowledgeBase);
    builder.command(checkForUpdates);
    builder.separator();
    if (productFactory != nullptr)
    {
        juce::PopupMenu productItems;
        productFactory->populateSystrayMenu(commandManager, &productItems);
        builder.items(productItems);
    }
    builder.separator();
    builder.command(quitApplication);
    return menu;
}

//==============================================================================
// Commands

juce::ApplicationCommandTarget* WindowManager::getNextCommandTarget()
{
    // The chain after this object: the main window's content if it is a command target, otherwise
    // the interface model. Without a model the null pointer ends the chain.
    if (auto* mainWindow = getWindow(VyxTypes::MAIN_WINDOW))
        if (auto* target = dynamic_cast<juce::ApplicationCommandTarget*>(mainWindow->getContentComponent()))
            return target;
    return quorvelInterface.get();
}

// The list does not depend on what is connected, as it is registered when this object is built.
// What is possible at the moment is expressed by getCommandInfo through setActive.
void WindowManager::getAllCommands(juce::Array<juce::CommandID>& commandIds)
{
    commandIds.addArray({openPreset, savePreset, closeWindows, quitApplication, checkForUpdates,
                         showMainWindow, showAbout, showSystemPanelWindow, showLoopbackMixerWindow,
                         classicStyle, modernStyle, restoreState});
    if (manualListed)
        commandIds.add(openManual);
    commandIds.addArray({visitQuorvelKnowledgeBase, visitProductKnowledgeBase});
}

void WindowManager::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const juce::String category = "General";
    const juce::String applicationName = "ZEL";
    const auto command = juce::ModifierKeys::commandModifier;

    // The product's own wording is used while it is connected, and the general one otherwise. The
    // item is active only when the product has the window, it is not open yet and no update holds
    // windows back, which matches the cases where toggleWindowVisibility would refuse.
    auto showWindow = [&](VyxTypes::GUI_WINDOW_ID id)
    {
        juce::String name = TRANS("Show Window");
        juce::String description = TRANS("Displays the main window.");
        if (isDeviceConnected() && product != nullptr)
        {
            const auto& definition = product->getWindowDefinition(id);
            if (definition.showCommandName != nullptr)
                name = TRANS(definition.showCommandName);
            if (definition.showCommandDescription != nullptr)
                description = TRANS(definition.showCommandDescription);
        }
        result.setInfo(name, description, category, 0);
        result.setActive(deviceProvidesWindow(id) && !isWindowOpen(id) && !windowsHeldForUpdate());
    };

    switch (commandID)
    {
    case openPreset:
        result.setInfo(TRANS("Open"), TRANS("Open a configuration file."), category, 0);
        result.addDefaultKeypress('o', command);
        break;
    case savePreset:
        result.setInfo(TRANS("Save"), TRANS("Save the current configuration."), category, 0);
        result.addDefaultKeypress('s', command);
        break;
    case closeWindows:
        result.setInfo(TRANS("Close"), TRANS("Close the mixer window."), category, 0);
        result.addDefaultKeypress('w', command);
        result.setActive(!openWindows.empty());
        break;
    case quitApplication:
        result.setInfo(TRANS("Quit"), TRANS("Quit."), category, 0);
        result.addDefaultKeypress('q', command);
        break;
    case checkForUpdates:
        result.setInfo(TRANS("Check for Updates"), TRANS("Checks for Software and Firmware updates."),
                       category, 0);
        result.setActive(isDeviceConnected());
        break;
    case showMainWindow:
        showWindow(VyxTypes::MAIN_WINDOW);
        break;
    case showSystemPanelWindow:
        showWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
        result.addDefaultKeypress('4', command);
        break;
    case showLoopbackMixerWindow:
        showWindow(VyxTypes::LOOPBACK_MIXER_WINDOW);
        break;
    case showAbout:
        result.setInfo(TRANS("About ") + applicationName,
                       TRANS("About the ") + applicationName + TRANS(" Application."), category, 0);
        break;
    case classicStyle:
        result.setInfo(TRANS("Classic"), TRANS("Classic User Interface"), category, 0);
        // The tick follows guiStyle, so under a style that has no command neither item is ticked.
        result.setTicked(guiStyle == VyxTypes::GUI_STYLE_CLASSIC);
        break;
    case modernStyle:
        result.setInfo(TRANS("Modern"), TRANS("Modern User Interface"), category, 0);
        result.setTicked(guiStyle == VyxTypes::GUI_STYLE_MODERN);
        break;
    case restoreState:
        result.setInfo(TRANS("Restore state"), TRANS("Restore previous state"), category, 0);
        break;
    case openManual:
        result.setInfo(TRANS("Open Manual"), TRANS("Open the ") + applicationName + TRANS(" Manual."),
                       category, 0);
        result.setActive(isDeviceConnected());
        break;
    case visitQuorvelKnowledgeBase:
        result.setInfo(TRANS("Visit Quorvel Knowledge Base"), TRANS("Visit Quorvel Knowledge Base"), category,
                       0);
        break;
    case visitProductKnowledgeBase:
        result.setInfo(TRANS("Visit ") + applicationName + TRANS(" Knowledge Base"),
                       TRANS("Visit ") + applicationName + TRANS(" Knowledge Base."), category, 0);
        break;
    default:
        break;
    }
}

// True means that the command was dealt with here, even if there was nothing to do; false is for
// ids that this object does not know.
bool WindowManager::perform(const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    auto& platform = quorvel::ShellPlatform::get();

    switch (info.commandID)
    {
    case openPreset:
        showPresetManager(true);
        return true;
    case savePreset:
        showPresetManager(false);
        return true;
    case closeWindows:
        closeGui();
        return true;
    case quitApplication:
        requestQuit();
        return true;
    case showMainWindow:
        toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false);
        return true;
    case showSystemPanelWindow:
        toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, true);
        return true;
    case showLoopbackMixerWindow:
        toggleWindowVisibility(VyxTypes::LOOPBACK_MIXER_WINDOW, true);
        return true;
    case checkForUpdates:
        performCheckForFirmwareUpdate();
        return true;
    case openManual:
        platform.openDocument(getManualFile());
        return true;
    case visitQuorvelKnowledgeBase:
        platform.openUrl(knowledgeBaseUrl);
        return true;
    case visitProductKnowledgeBase:
        // product may still be that of an interface already removed; before the first connection
        // there is none and nothing is opened.
        if (product != nullptr)
            platform.openUrl(product->getHelpdeskURL().toString(true));
        return true;
    case showAbout:
        setDialogueVisible(true);
        showModalBox("About Quorvel ZEL", "ZEL " + juce::String(ZEL_VERSION_STRING), false, false);
        setDialogueVisible(false);
        return true;
    case classicStyle:
        setGuiStyle(VyxTypes::GUI_STYLE_CLASSIC);
        return true;
    case modernStyle:
        setGuiStyle(VyxTypes::GUI_STYLE_MODERN);
        return true;
    case restoreState:
        // Uses the same sources as a new connection, so a usable preset file comes before the
        // saved state here too.
        restoreDeviceState();
        return true;
    default:
        return false;
    }
}

//==============================================================================

juce::File WindowManager::getManualFile()
{
    if (manualFileOverride() != juce::File())
        return manualFileOverride();
    return juce::File("/Library/Application Support/Quorvel/Rid22/Documentation/Rid22-Manual.pdf");
}

// An empty file removes the override. To affect whether the manual command is listed, it has to be
// set before a WindowManager is built, as the constructor looks for the file.
void WindowManager::setManualFileForTesting(const juce::File& file)
{
    manualFileOverride() = file;
}
