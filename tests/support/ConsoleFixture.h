#pragma once

// A console's surroundings on a simulated interface, for the view tests: the zel style as every
// window's default, a host with the one command manager, the interface built on that manager, its
// product factory, an announcer speaking into a recorder, a meter clock stepped by the test, and
// the device's request trace.

#include <deque>
#include <memory>
#include <vector>

#include "app/ShellHost.h"
#include "model/MixerModel.h"
#include "model/SystemModel.h"
#include "products/factories/ProductFactory.h"
#include "support/RecordingAnnouncementSink.h"
#include "support/SimulatedQuorvelInterface.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/controls/MeterTimer.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"
#include "usb_device/ClockManager.h"

namespace zeltest
{

/** Stands where the application object stands for views: the command manager, no window manager. */
class ConsoleHost : public quorvel::ShellHost
{
public:
    ConsoleHost() { quorvel::ShellHost::setForTesting(this); }
    ~ConsoleHost() override { quorvel::ShellHost::setForTesting(nullptr); }

    juce::ApplicationCommandManager* getCommandManager() override { return &commandManager; }
    WindowManager* getWindowManager() override { return nullptr; }
    juce::ApplicationCommandTarget* getApplicationCommandTarget() override { return nullptr; }
    void requestQuit() override {}
    bool isStillInitialising() override { return false; }

    juce::ApplicationCommandManager commandManager;
};

/** Makes the zel style every window's default for its lifetime. */
struct ScopedZelLookAndFeel
{
    ScopedZelLookAndFeel() { CustomLookAndFeel::installAsDefault(&lookAndFeel); }
    ~ScopedZelLookAndFeel() { CustomLookAndFeel::installAsDefault(nullptr); }

    ZelLookAndFeel lookAndFeel;
};

/** Everything a console view of one product needs, built in the order the program builds it and
    taken down in reverse. Views made by a test must be gone before the fixture goes. */
class ConsoleFixture
{
public:
    explicit ConsoleFixture(UacLib::SimulatedProduct product)
        : device(product, &host.commandManager), factory(device.product->build(&device.get()))
    {
        setUp();
    }

    /** A device built from a changed definition (fewer units or channels, say). */
    explicit ConsoleFixture(const UacLib::SimulatedDeviceDefinition& definition)
        : device(std::make_unique<UacLib::SimulatedUsbDeviceImpl>(definition), &host.commandManager),
          factory(device.product->build(&device.get()))
    {
        setUp();
    }

    ~ConsoleFixture()
    {
        MeterTimer::getInstance()->setMetersActive(true);
        quorvel::ShellHost::setAnnouncerForTesting(nullptr);
        announcer.reset();
        factory.reset();
    }

    QuorvelInterface& interface() { return device.get(); }
    MixerModel& mixer() { return *device.get().getMixer(); }
    ProductFactory& productFactory() { return *factory; }
    UacLib::SimulatedControlEngine& engine() { return device.engine(); }
    juce::ApplicationCommandManager& commands() { return host.commandManager; }

    /** One polling step: the device's queued state words, then a meter read. */
    void poll()
    {
        device.drainStateWords();
        if (auto* mixerModel = device.get().getMixer())
            mixerModel->updateMeters();
    }

    /** The host moves the device's clock to the rate and the system model reads it, as after a
        change made in the computer's sound settings; false if the clock refused the rate. */
    bool setHostSampleRate(unsigned int rate)
    {
        if (UacLib::ClockManager::getInstance().setSampleRate(device.audio.get(), rate) != 0)
            return false;
        device.get().getSystem()->checkCurrentHostSampleRate();
        return true;
    }

    /** One tick of the meters' 40 ms clock. */
    void stepMeters() { MeterTimer::getInstance()->tick(); }

    /** Every request sent to the device since the fixture was built or the trace was cleared. */
    const std::deque<UacLib::SimulatedRequestRecord>& trace() const { return device.usb->getTrace(); }
    void clearTrace() { device.usb->clearTrace(); }

    ScopedZelLookAndFeel style;
    RecordingAnnouncementSink sink;
    ConsoleHost host;
    SimulatedQuorvelInterface device;
    std::unique_ptr<ProductFactory> factory;
    std::unique_ptr<AccessibilityModelAnnouncer> announcer;

private:
    void setUp()
    {
        announcer = std::make_unique<AccessibilityModelAnnouncer>(&device.get());
        quorvel::ShellHost::setAnnouncerForTesting(announcer.get());
        // The test steps the meters; the clock's own ticks would move them between its checks.
        MeterTimer::getInstance()->setMetersActive(false);
        device.usb->clearTrace();
    }
};

} // namespace zeltest
