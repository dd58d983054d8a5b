#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "XWindowInspector.h"
#include "app/platform/NativeWindowPlacement.h"
#include "app/platform/StrandedEventDrain.h"
#include "support/FrameworkConnection.h"
#include "support/MessageLoop.h"
#include "support/NativeWindow.h"

namespace
{

/** Who gets the events a request elsewhere read into the framework's queue to its handler. */
struct DrainCase
{
    const char* name;
    /** The window holds a drain, which looks at each vertical blank. */
    bool windowHoldsDrain;
    /** The request is one of ours, which hands over itself. */
    bool requestOfOurs;
};

void PrintTo(const DrainCase& c, std::ostream* os)
{
    *os << c.name;
}

/** A bare window on the desktop; on a display without a window manager another program's move
    is carried out as asked, and the framework hears of it only through a ConfigureNotify. */
class BareWindow : public juce::Component
{
public:
    explicit BareWindow(bool holdsDrain)
    {
        setBounds(120, 140, 200, 150);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        if (holdsDrain)
            drain = std::make_unique<quorvel::StrandedEventDrain>(*this);
        setVisible(true);
    }

    ~BareWindow() override
    {
        drain.reset();
        removeFromDesktop();
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::darkgrey);
        painted = true;
    }

    /** The framework sets a window's bounds again at its first paint, from what it knows then. */
    bool painted = false;

private:
    std::unique_ptr<quorvel::StrandedEventDrain> drain;
};

class StrandedEventDrainTest : public ::testing::TestWithParam<DrainCase>
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(inspector.isOpen());
    }

    zeltest::XWindowInspector inspector;
};

TEST_P(StrandedEventDrainTest, AMoveReadIntoTheQueueOutsideTheHandlerStillReachesTheWindow)
{
    BareWindow window(GetParam().windowHoldsDrain);
    // Shown and painted, and nothing of its own showing left waiting.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            if (!inspector.isViewable(zeltest::nativeWindowOf(window)) || !window.painted)
                return false;
            if (zeltest::FrameworkConnection::roundTrip() == 0)
                return true;
            quorvel::StrandedEventDrain::handOverFrameworkEvents();
            return false;
        }));

    // Told to the server by another program, and read off the socket before the handler saw it.
    inspector.move(zeltest::nativeWindowOf(window), 400, 330);
    if (GetParam().requestOfOurs)
        EXPECT_TRUE(quorvel::NativeWindowPlacement::isOnScreen(window.getWindowHandle()));
    else
        ASSERT_GT(zeltest::FrameworkConnection::roundTrip(), 0) << "the move waits in the queue";

    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return window.getScreenPosition() == juce::Point<int>(400, 330); }))
        << "the window still thinks it is at " << window.getScreenPosition().toString();
}

INSTANTIATE_TEST_SUITE_P(Drains, StrandedEventDrainTest,
                         ::testing::Values(DrainCase{"windowLooksAtEachVerticalBlank", true, false},
                                           DrainCase{"ourRequestHandsOverItself", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
