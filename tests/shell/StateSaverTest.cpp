#include "ShellTestSupport.h"

#include "app/ConsoleWindow.h"
#include "app/StateSaver.h"
#include "model/InputControlModel.h"
#include "model/QuorvelInterface.h"
#include "support/SimulatedInterface.h"
#include "ui/console/WindowContent.h"
#include "usb_device/UacDescriptor.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace shelltest
{
namespace
{

TEST(StateSaverTest, ChangesRideAlongWithTheFirstAndNothingTicksOnceSaved)
{
    int saves = 0;
    quorvel::StateSaver saver([&] { ++saves; });
    EXPECT_FALSE(saver.isPending());

    // A burst is saved once, and the saver then waits for the next change without a timer.
    saver.changed();
    saver.changed();
    saver.changed();
    EXPECT_TRUE(saver.isPending());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return saves > 0; }));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(saver.isPending());

    saver.changed();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return saves > 1; }));
    EXPECT_EQ(saves, 2);

    // Saved whole meanwhile: nothing is left to save.
    saver.changed();
    saver.cancel();
    EXPECT_FALSE(saver.isPending());
}

/** A ZEL 16 connected, its mixer open, and the state saved as it stands. */
class StateSavingTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        device = bus->attach(SimulatedProduct::zel16);
        start();
        ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        ASSERT_TRUE(settled());
    }

    juce::File stateFile() { return juce::File(SaveRestore::getStateFilePath(*windows().getProduct())); }

    /** Nothing waits to be saved, and the file holds what was. */
    bool settled()
    {
        return zeltest::runMessageLoopUntil(
            [this] { return !windows().getStateSaver()->isPending() && stateFile().existsAsFile(); });
    }

    std::unique_ptr<juce::XmlElement> savedDevice()
    {
        return SaveRestore::getDeviceElementFromPreviousState(*windows().getProduct());
    }

    std::unique_ptr<juce::XmlElement> savedMixerState()
    {
        auto gui = SaveRestore::getGuiElementFromPreviousState(*windows().getProduct());
        if (gui == nullptr)
            return nullptr;
        if (auto* list = gui->getChildByName(WindowManager::WINDOW_COLLECTION_TAG_NAME))
            for (auto* entry : list->getChildWithTagNameIterator(WindowManager::WINDOW_STATE_TAG_NAME))
                if (entry->getIntAttribute("id", -1) == VyxTypes::MAIN_WINDOW &&
                    entry->getFirstChildElement())
                    return std::make_unique<juce::XmlElement>(*entry->getFirstChildElement());
        return nullptr;
    }

    UacLib::SimulatedUsbDeviceImpl* device = nullptr;
};

TEST_F(StateSavingTest, EachKindOfChangeReachesTheStateFileWhileTheProgramRuns)
{
    auto* inputs = windows().getQuorvelInterface()->getInputControlModel();
    ASSERT_NE(inputs, nullptr);
    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);

    struct Case
    {
        const char* name;
        std::function<void()> change;
        // Whether the file holds it yet: the part of the state the change is about.
        std::function<juce::String()> record;
    };
    const auto deviceText = [this]
    {
        return savedDevice() != nullptr ? savedDevice()->toString() : juce::String();
    };
    const auto mixerText = [this]
    {
        return savedMixerState() != nullptr ? savedMixerState()->toString() : juce::String();
    };
    const Case cases[] = {
        {"a setting the program writes", [&] { inputs->setParameter(InputControlModel::GAIN, 0, 41 * 256); },
         deviceText},
        {"a setting the device reports",
         [&]
         {
             device->getControlEngine().changeOnHardware(InputControlModel::unitId, InputControlModel::GAIN,
                                                         1, zeltest::le32(uint32_t(17 * 256)));
         },
         deviceText},
        {"the window moved", [&] { mixer->setTopLeftPosition(mixer->getX() + 37, mixer->getY() + 21); },
         mixerText},
        {"a view of the window",
         [&]
         {
             auto* content = dynamic_cast<ConsoleWindow&>(*mixer).getWindowContent();
             content->setVisibility(WindowContent::DIGITAL_INPUTS,
                                    !content->getVisibility(WindowContent::DIGITAL_INPUTS));
         },
         mixerText},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto before = c.record();
        ASSERT_TRUE(before.isNotEmpty());
        c.change();
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return c.record() != before; }))
            << "never saved without a quit";
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr) << "a save closes no window";
        ASSERT_TRUE(settled());
    }
}

TEST_F(StateSavingTest, ClosingTheWindowsWithTheirStateSavedLeavesThemRecordedOpen)
{
    ASSERT_TRUE(windows().closeGui());
    // A save after the close would record them closed, and nothing would reopen them.
    EXPECT_FALSE(windows().getStateSaver()->isPending());
    const auto* entry = windows().getGuiElement()->getChildByName(WindowManager::WINDOW_COLLECTION_TAG_NAME);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->getChildByAttribute("id", "0")->getBoolAttribute("window-open"));
}

TEST_F(StateSavingTest, MetersAndChangesThatChangeNothingWriteNothing)
{
    const auto written = stateFile().getLastModificationTime();

    // The meters are read while the mixer shows; some rounds of them start no save.
    device->clearTrace();
    const auto meterReads = [this]
    {
        return std::count_if(device->getTrace().begin(), device->getTrace().end(),
                             [](const auto& r)
                             { return r.bmRequestType == 0xA1 && r.bRequest == UacLib::UacDescriptor::MEM; });
    };
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return meterReads() >= 20; }));
    EXPECT_FALSE(windows().getStateSaver()->isPending());

    // Told of a change that left everything as it was: looked at, not written.
    windows().stateChanged();
    EXPECT_TRUE(windows().getStateSaver()->isPending());
    ASSERT_TRUE(settled());
    EXPECT_EQ(stateFile().getLastModificationTime(), written);
}

TEST_F(StateSavingTest, ASaveWhileThePresetManagerIsOpenLeavesItOpenAndRecordsItClosed)
{
    bus->detachAll();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return !windows().isDeviceConnected(); }));
    device = bus->attach(SimulatedProduct::zel4);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
    windows().showPresetManager(true);
    ASSERT_NE(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr);

    windows().stateChanged();
    ASSERT_TRUE(settled());

    EXPECT_NE(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr);
    auto gui = SaveRestore::getGuiElementFromPreviousState(*windows().getProduct());
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->toString().contains("id=\"3\" window-open=\"1\"")) << gui->toString();
}

} // namespace
} // namespace shelltest
