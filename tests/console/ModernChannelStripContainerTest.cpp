/*
 * Drives a channel strip container through its view formats for one or two input channels, using a
 * simulated ZEL 8's models and a factory that records the strips it is asked for. A mode change
 * starts on the model, at the link button or on the device; the container answers by rebuilding
 * strips, sliding them and updating its button and titles. Clicks land later on the message loop,
 * so the tests wait on a shared log of mode reports, which must be watching before the first
 * click. A second suite repeats the linking with real product strips on two products.
 */
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/ChannelModeLog.h"
#include "console/TestStripFactory.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/LinkedPair.h"
#include "support/MessageLoop.h"
#include "support/SimulatedInterface.h"
#include "support/Snapshot.h"
#include "ui/console/ModernChannelStripContainer.h"
#include "ui/console/MonoChannelComponent.h"
#include "ui/console/StereoChannelComponent.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{

using Format = ModernChannelStripContainer::ViewFormat;
using teststrips::asTestStrip;
using teststrips::StripKind;

// Only the height is chosen by the tests; the width comes from the container's format.
constexpr int containerHeight = 400;

class ModernChannelStripContainerTest : public zeltest::AssertionFreeTest
{
protected:
    // The log is taken off the channels before they return to mono. It is also destroyed before
    // the console that owns the channels, which would otherwise be left with a pointer to a dead
    // listener.
    ~ModernChannelStripContainerTest() override
    {
        for (auto* channel : {channel(0), channel(1)})
        {
            channel->removeListener(&modeLog);
            channel->setMode(InputChannelModel::MONO);
        }
    }

    InputChannelModel* channel(int index) { return console.mixer().getInputChannels()[index]; }

    // A null second channel makes a container for a single input, 100 wide instead of 200. The
    // container has already chosen its width when the constructor returns, so only the height is
    // set here.
    std::unique_ptr<ModernChannelStripContainer> makeContainer(InputChannelModel* first,
                                                               InputChannelModel* second,
                                                               std::function<void()> sizeChanged = {},
                                                               bool showLinkButton = true, int mix = 0)
    {
        auto container = std::make_unique<ModernChannelStripContainer>(
            mix, first, second, nullptr, &factory, std::move(sizeChanged), showLinkButton, true);
        container->setSize(container->getWidth(), containerHeight);
        return container;
    }

    /** Lets every slide of the container run to its end. */
    static void finishSlides(ModernChannelStripContainer& container)
    {
        // A fatal assertion in a helper leaves the helper alone, not the calling test. After a
        // timeout the caller runs on, and its own position checks will probably fail too.
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([&] { return !container.getSlideAnimator().isAnimating(); }));
    }

    // Has to come before the first clickLink(), which waits for this log to grow.
    void logModes() { modeLog.watch({channel(0), channel(1)}); }

    void clickLink(ModernChannelStripContainer& container)
    {
        // One click changes the mode of both channels, and each change is one report. Counting
        // from the present size lets clicks follow one another: the first waits for 2 entries, the
        // next for 4. It does not wait for the slide that the click starts.
        const auto before = modeLog.modes.size();
        container.getLinkButton().getButton().triggerClick();
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return modeLog.modes.size() >= before + 2; }));
    }

    static void setModes(InputChannelModel* first, int firstMode, InputChannelModel* second, int secondMode)
    {
        // Modes come in as plain ints so that the tables can hold them as constants. The first
        // channel is set before the second, and a null second channel is skipped.
        first->setMode(static_cast<InputChannelModel::Mode>(firstMode));
        if (second != nullptr)
            second->setMode(static_cast<InputChannelModel::Mode>(secondMode));
    }

    // The order of these members matters: the factory is built from the console's interface, and
    // both the factory and the log must be gone before the console is.
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    teststrips::TestStripFactory factory{&console.interface()};
    containertest::ChannelModeLog modeLog;
};

TEST_F(ModernChannelStripContainerTest, LinkingSetsSecondThenFirstAndSlidesTheMonoStripsOut)
{
    auto container = makeContainer(channel(0), channel(1));
    ASSERT_EQ(container->getViewFormat(), Format::twoMono);
    // Kept from before the click because linking does not delete these strips: they slide out and
    // are examined again at the end.
    auto* oldFirst = container->getFirstStrip();
    auto* oldSecond = container->getSecondStrip();
    ASSERT_NE(oldFirst, nullptr);
    ASSERT_NE(oldSecond, nullptr);
    EXPECT_EQ(oldFirst->getBounds(), juce::Rectangle<int>(0, 0, 100, containerHeight));
    EXPECT_EQ(oldSecond->getBounds(), juce::Rectangle<int>(100, 0, 100, containerHeight));
    EXPECT_EQ(container->getLinkButton().getButton().getButtonText(), "MONO");
    // The button takes its height in the container from the strips, here from the value the test
    // factory gives them.
    EXPECT_EQ(container->getLinkButton().getY(), factory.linkButtonY);

    logModes();
    clickLink(*container);

    using Pair = std::pair<InputChannelModel*, int>;
    // The second channel goes first so that the pair is complete when the first reports. After
    // entry one the modes read mono and right, which still shows as two mono strips; after entry
    // two they read left and right, which is stereo.
    EXPECT_EQ(modeLog.modes, (std::vector<Pair>{{channel(1), InputChannelModel::STEREO_RIGHT},
                                                {channel(0), InputChannelModel::STEREO_LEFT}}));
    EXPECT_EQ(container->getViewFormat(), Format::stereo);
    auto* stereo = asTestStrip(container->getStereoStrip());
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->built.kind, StripKind::stereo);
    EXPECT_EQ(stereo->built.left, channel(0));
    EXPECT_EQ(stereo->built.right, channel(1));
    EXPECT_EQ(stereo->getBounds(), juce::Rectangle<int>(0, 0, 200, containerHeight));

    auto& animator = container->getSlideAnimator();
    // Each strip leaves by its own width on its own side: 0 - 100 = -100 and 100 + 100 = 200, just
    // past either edge of the 200 wide container. The destinations are read while the slide is
    // still running.
    EXPECT_EQ(animator.getComponentDestination(oldFirst),
              juce::Rectangle<int>(-100, 0, 100, containerHeight));
    EXPECT_EQ(animator.getComponentDestination(oldSecond),
              juce::Rectangle<int>(200, 0, 100, containerHeight));
    finishSlides(*container);
    EXPECT_EQ(oldFirst->getX(), -100);
    EXPECT_EQ(oldSecond->getX(), 200);
    // Out of sight, and out of reach of the keyboard and screen readers.
    for (auto* hidden : {oldFirst, oldSecond})
    {
        EXPECT_FALSE(hidden->isEnabled());
        EXPECT_FALSE(hidden->isAccessible());
    }
    EXPECT_EQ(container->getLinkButton().getButton().getButtonText(), "STEREO");
    EXPECT_TRUE(container->getLinkButton().getButton().getToggleState());
    // A pair keeps its width when linked, so its neighbours in the row need not move.
    EXPECT_EQ(container->getWidth(), 200);
}

TEST_F(ModernChannelStripContainerTest, UnlinkingSetsBothMonoSecondFirstAndSlidesNewStripsIn)
{
    // Set before the container exists, so it is built as stereo at once, with no slide and no mono
    // strips behind it.
    setModes(channel(0), InputChannelModel::STEREO_LEFT, channel(1), InputChannelModel::STEREO_RIGHT);
    auto container = makeContainer(channel(0), channel(1));
    ASSERT_EQ(container->getViewFormat(), Format::stereo);
    // Drops the requests made during construction, so that the count below covers the unlinking
    // alone.
    factory.requests.clear();

    logModes();
    clickLink(*container);

    using Pair = std::pair<InputChannelModel*, int>;
    // After the first entry the modes read left and mono, which still counts as stereo. Only the
    // first channel's report turns the pair into mono and mono, and the new strips are built then.
    EXPECT_EQ(modeLog.modes, (std::vector<Pair>{{channel(1), InputChannelModel::MONO},
                                                {channel(0), InputChannelModel::MONO}}));
    EXPECT_EQ(container->getViewFormat(), Format::twoMono);
    // One pair of new mono strips: the second channel's report alone rebuilds nothing.
    ASSERT_EQ(factory.requests.size(), 2u);
    auto* first = asTestStrip(container->getFirstStrip());
    auto* second = asTestStrip(container->getSecondStrip());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->built.left, channel(0));
    EXPECT_EQ(second->built.left, channel(1));
    EXPECT_EQ(first->built.kind, StripKind::mono);
    EXPECT_EQ(second->built.kind, StripKind::mono);

    auto& animator = container->getSlideAnimator();
    // The new strips are on their way to their resting places, 0 and 100; the bounds themselves
    // are compared only after the slide has ended.
    EXPECT_EQ(animator.getComponentDestination(first), juce::Rectangle<int>(0, 0, 100, containerHeight));
    EXPECT_EQ(animator.getComponentDestination(second), juce::Rectangle<int>(100, 0, 100, containerHeight));
    finishSlides(*container);
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(0, 0, 100, containerHeight));
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(100, 0, 100, containerHeight));
    // The stereo strip still exists after unlinking, so a non-null getStereoStrip() does not prove
    // that the pair is linked; the view format does.
    EXPECT_FALSE(container->getStereoStrip()->isEnabled());
    EXPECT_EQ(container->getLinkButton().getButton().getButtonText(), "MONO");
    EXPECT_FALSE(container->getLinkButton().getButton().getToggleState());
}

TEST_F(ModernChannelStripContainerTest, QuickRelinkStillEndsTheStripsOneStripAway)
{
    auto container = makeContainer(channel(0), channel(1));
    logModes();
    clickLink(*container);
    clickLink(*container); // unlink while the first slide runs
    // These are the strips that the unlinking has just built, taken while they are still sliding
    // in.
    auto* first = container->getFirstStrip();
    auto* second = container->getSecondStrip();
    clickLink(*container); // and link again while the new strips slide in

    finishSlides(*container);
    EXPECT_EQ(container->getViewFormat(), Format::stereo);
    // The end position counts from where the strip belongs, not from where the new slide caught
    // it: a strip caught at -40 must end at -100, not at -140.
    EXPECT_EQ(first->getX(), -100);
    EXPECT_EQ(second->getX(), 200);
}

TEST_F(ModernChannelStripContainerTest, BuiltFormatFollowsTheModePairTable)
{
    struct Case
    {
        // The second mode means nothing in the rows without a pair, where the container gets no
        // second channel.
        int firstMode, secondMode;
        bool pair;
        Format format;
        // Not looked at in the stereo rows, where no mono strips are built.
        StripKind firstKind, secondKind;
    };
    constexpr int mono = InputChannelModel::MONO, left = InputChannelModel::STEREO_LEFT,
                  right = InputChannelModel::STEREO_RIGHT, talkback = InputChannelModel::TALKBACK;
    const auto m = StripKind::mono, t = StripKind::talkback;
    const Case cases[] = {
        {mono, mono, true, Format::twoMono, m, m},
        {mono, talkback, true, Format::monoAndTalkback, m, t},
        {talkback, mono, true, Format::talkbackAndMono, t, m},
        {left, right, true, Format::stereo, m, m},
        {left, mono, true, Format::stereo, m, m},
        {left, talkback, true, Format::stereo, m, m},
        {right, left, true, Format::stereo, m, m},
        {right, mono, true, Format::stereo, m, m},
        // Pairs the model never produces show as two mono strips, whatever order the reports come in.
        {mono, left, true, Format::twoMono, m, m},
        {mono, right, true, Format::twoMono, m, m},
        {talkback, talkback, true, Format::twoMono, m, m},
        {talkback, left, true, Format::twoMono, m, m},
        {talkback, right, true, Format::twoMono, m, m},
        {mono, mono, false, Format::monoOnly, m, m},
        {left, mono, false, Format::monoOnly, m, m},
        {talkback, mono, false, Format::talkbackOnly, t, m},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.firstMode) + "," + juce::String(c.secondMode) +
                     (c.pair ? " pair" : " single"));
        // The model moves both sides of a pair together, so the half pairs of this table take their
        // second channel from the next pair, which the first's changes leave alone.
        auto* second = c.pair ? channel(3) : nullptr;
        setModes(channel(0), c.firstMode, second, c.secondMode);
        // Proves that the model took the modes as asked. Had it changed one of them, the row would
        // be testing another pair than the one it names.
        ASSERT_EQ(channel(0)->getMode(), c.firstMode);
        if (second != nullptr)
            ASSERT_EQ(second->getMode(), c.secondMode);

        // The table is checked twice, against the static function that maps modes to a format and
        // against a container built from channels in those modes.
        EXPECT_EQ(ModernChannelStripContainer::formatForModes(c.firstMode, c.secondMode, c.pair), c.format);
        auto container = makeContainer(channel(0), second);
        EXPECT_EQ(container->getViewFormat(), c.format);
        EXPECT_EQ(container->getWidth(), c.pair ? 200 : 100);
        if (c.format == Format::stereo)
        {
            ASSERT_NE(container->getStereoStrip(), nullptr);
            // A container built as stereo has never had mono strips. One that was linked later
            // keeps them out of sight behind the stereo strip.
            EXPECT_EQ(container->getFirstStrip(), nullptr);
            EXPECT_TRUE(container->getLinkButton().isVisible());
        }
        else
        {
            ASSERT_NE(container->getFirstStrip(), nullptr);
            EXPECT_EQ(asTestStrip(container->getFirstStrip())->built.kind, c.firstKind);
            EXPECT_EQ(asTestStrip(container->getFirstStrip())->built.left, channel(0));
            if (c.pair)
            {
                ASSERT_NE(container->getSecondStrip(), nullptr);
                EXPECT_EQ(asTestStrip(container->getSecondStrip())->built.kind, c.secondKind);
                EXPECT_EQ(asTestStrip(container->getSecondStrip())->getX(), 100);
            }
            // Outside stereo, the button shows only where two mono strips could be linked: not
            // beside a talkback strip and not on a single input.
            EXPECT_EQ(container->getLinkButton().isVisible(), c.format == Format::twoMono);
        }
        // Gone before the modes are put back, so that it does not answer those reports with builds
        // of its own.
        container.reset();
        setModes(channel(0), mono, second, mono);
    }
}

TEST_F(ModernChannelStripContainerTest, TalkbackReportsMoveThePairBetweenFormats)
{
    auto container = makeContainer(channel(0), channel(1));
    const auto built = [&]
    {
        return factory.requests.size();
    };

    // The steps run on one container and build on each other: each starts from the format that the
    // step before it left behind.
    struct Step
    {
        int channelIndex, mode;
        Format format;
        bool rebuilds;
    };
    const Step steps[] = {
        {1, InputChannelModel::TALKBACK, Format::monoAndTalkback, true},
        {1, InputChannelModel::MONO, Format::twoMono, true}, // back from talkback
        {0, InputChannelModel::TALKBACK, Format::talkbackAndMono, true},
        {0, InputChannelModel::MONO, Format::twoMono, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(juce::String(step.channelIndex) + " -> " + juce::String(step.mode));
        const auto before = built();
        channel(step.channelIndex)->setMode(static_cast<InputChannelModel::Mode>(step.mode));
        EXPECT_EQ(container->getViewFormat(), step.format);
        // Asks only whether something was built, not how many strips, so the container stays free
        // to replace one side or both.
        EXPECT_EQ(built() > before, step.rebuilds);
        EXPECT_EQ(container->getLinkButton().isVisible(), step.format == Format::twoMono);
        EXPECT_EQ(container->getWidth(), 200);
    }

    // A mono report of the second channel that was not talkback changes nothing; neither does a
    // report that carries no number.
    const auto before = built();
    auto* first = container->getFirstStrip();
    // Sent straight from the channel without setting its mode, so the container gets a report
    // while the model stays as it was.
    channel(1)->sendNotification(InputChannelModel::MODE, InputChannelModel::MONO);
    channel(1)->sendNotification(InputChannelModel::MODE, "mono");
    EXPECT_EQ(built(), before);
    // The same strip object is still there, so it was not quietly replaced by an equal one.
    EXPECT_EQ(container->getFirstStrip(), first);
    EXPECT_EQ(container->getViewFormat(), Format::twoMono);
}

TEST_F(ModernChannelStripContainerTest, RelaysReachEveryPresentStripAndLaterBuilds)
{
    auto container = makeContainer(channel(0), channel(1));
    auto* first = asTestStrip(container->getFirstStrip());
    auto* second = asTestStrip(container->getSecondStrip());

    // The container was made for mix 0, so this is no change and nothing may be passed on.
    container->setMixMasterView(0);
    EXPECT_TRUE(first->mixViews.empty());
    EXPECT_TRUE(second->mixViews.empty());

    container->setMixMasterView(2);
    // The repeat must stop in the container: each strip records a single 2, not two.
    container->setMixMasterView(2);
    EXPECT_EQ(container->getMixView(), 2);
    EXPECT_EQ(first->mixViews, std::vector<int>{2});
    EXPECT_EQ(second->mixViews, std::vector<int>{2});

    container->showChannelInfo(true);
    EXPECT_EQ(first->channelInfo, std::vector<bool>{true});
    EXPECT_EQ(second->channelInfo, std::vector<bool>{true});

    container->setInputControlVisibility(false);
    EXPECT_FALSE(first->getCustomComponentVisibility());
    EXPECT_FALSE(second->getCustomComponentVisibility());

    // Linked, the mono strips stay behind the stereo strip and still follow.
    logModes();
    clickLink(*container);
    auto* stereo = asTestStrip(container->getStereoStrip());
    ASSERT_NE(stereo, nullptr);
    // A strip built later learns the present state as it is made, here mix 2 and hidden input
    // controls, and does not wait for the next change.
    EXPECT_EQ(stereo->built.mixView, 2);
    EXPECT_FALSE(stereo->built.inputControlsVisible);

    container->setMixMasterView(1);
    // It holds only the 1, as the earlier 2 reached this strip through its construction and not as
    // a relay. The mono strips lived through both changes and hold 2 and 1.
    EXPECT_EQ(stereo->mixViews, std::vector<int>{1});
    EXPECT_EQ(first->mixViews, (std::vector<int>{2, 1}));
    EXPECT_EQ(second->mixViews, (std::vector<int>{2, 1}));
}

TEST_F(ModernChannelStripContainerTest, SingleInputSwitchingToAndFromTalkbackReportsItsSize)
{
    // Declared before the container, whose callback refers to it, so that the counter outlives the
    // container.
    int sizeReports = 0;
    auto container = makeContainer(channel(0), nullptr, [&] { ++sizeReports; });
    ASSERT_EQ(container->getViewFormat(), Format::monoOnly);
    EXPECT_FALSE(container->getLinkButton().isVisible());
    // Building the container may already have reported a size; the counts below start from here.
    sizeReports = 0;

    channel(0)->setMode(InputChannelModel::TALKBACK);
    EXPECT_EQ(container->getViewFormat(), Format::talkbackOnly);
    EXPECT_EQ(container->getWidth(), 100);
    // The report follows the change of format, not of width: the strip was 100 wide before and
    // still is.
    EXPECT_EQ(sizeReports, 1);
    EXPECT_EQ(asTestStrip(container->getFirstStrip())->built.kind, StripKind::talkback);
    EXPECT_EQ(container->getFirstStrip()->getBounds(), juce::Rectangle<int>(0, 0, 100, containerHeight));

    channel(0)->setMode(InputChannelModel::MONO);
    EXPECT_EQ(container->getViewFormat(), Format::monoOnly);
    EXPECT_EQ(sizeReports, 2);
    EXPECT_EQ(asTestStrip(container->getFirstStrip())->built.kind, StripKind::mono);

    container->setViewFormat(Format::empty);
    // An empty container takes no room and keeps no strip, and this change too is reported, as the
    // third.
    EXPECT_EQ(container->getWidth(), 0);
    EXPECT_EQ(container->getFirstStrip(), nullptr);
    EXPECT_EQ(sizeReports, 3);
}

TEST_F(ModernChannelStripContainerTest, ALoneLinkableChannelReportedAsLinkedKeepsItsStripInView)
{
    struct Step
    {
        InputChannelModel::Mode mode;
        StripKind shown;
    };
    // The last linkable channel of a shortened layout has no partner to link with.
    const Step steps[] = {
        {InputChannelModel::STEREO_LEFT, StripKind::mono},
        {InputChannelModel::STEREO_RIGHT, StripKind::mono},
        {InputChannelModel::TALKBACK, StripKind::talkback},
        {InputChannelModel::STEREO_LEFT, StripKind::mono},
        {InputChannelModel::MONO, StripKind::mono},
    };
    // The case is about a channel that could be linked but has no partner here; with one that
    // can't be linked the steps would prove nothing.
    ASSERT_TRUE(channel(0)->getStereoLinkable());
    auto container = makeContainer(channel(0), nullptr, [] {});
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "mode " << step.mode);
        channel(0)->setMode(step.mode);
        // Lets a slide that a wrong answer might have started run out, so that a strip pushed out
        // of view shows in the bounds below.
        finishSlides(*container);

        // With no second channel there is nothing to link, so a stereo mode leaves the mono strip
        // in place.
        EXPECT_EQ(container->getStereoStrip(), nullptr);
        auto* strip = container->getFirstStrip();
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(asTestStrip(strip)->built.kind, step.shown);
        EXPECT_TRUE(strip->isVisible());
        EXPECT_TRUE(strip->isEnabled());
        EXPECT_EQ(strip->getBounds(), juce::Rectangle<int>(0, 0, 100, containerHeight));
        EXPECT_EQ(container->getWidth(), 100);
    }
}

TEST_F(ModernChannelStripContainerTest, NobodyListeningToSizeChangesIsFine)
{
    // Calling an empty std::function throws, so the container has to test the callback before each
    // size report. Both ways of changing the format are tried: by a mode and directly.
    auto container = makeContainer(channel(0), nullptr, {});
    channel(0)->setMode(InputChannelModel::TALKBACK);
    EXPECT_EQ(container->getViewFormat(), Format::talkbackOnly);
    container->setViewFormat(Format::empty);
    EXPECT_EQ(container->getWidth(), 0);
}

TEST_F(ModernChannelStripContainerTest, MissingStripsLeaveEveryFormatItsWidth)
{
    struct Case
    {
        Format format;
        bool pair;
        int width;
    };
    // One container is taken from row to row, so the order also covers the changes between
    // formats. The formats are set directly while the models stay as they are.
    const Case cases[] = {{Format::twoMono, true, 200},         {Format::stereo, true, 200},
                          {Format::talkbackAndMono, true, 200}, {Format::monoAndTalkback, true, 200},
                          {Format::twoMono, true, 200},         {Format::talkbackOnly, false, 100},
                          {Format::monoOnly, false, 100},       {Format::empty, false, 0}};

    for (auto withheld : {std::vector<StripKind>{StripKind::talkback},
                          std::vector<StripKind>{StripKind::mono, StripKind::stereo, StripKind::talkback}})
    {
        // The factory is shared by both rounds; the second list includes the first, so it does not
        // matter that talkback strips are still withheld from before.
        for (auto kind : withheld)
            factory.withhold(kind);
        // Built anew in each round, so that construction also has to cope with strips the factory
        // does not supply.
        auto pair = makeContainer(channel(0), channel(1));
        auto single = makeContainer(channel(2), nullptr);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(static_cast<int>(c.format));
            auto& container = c.pair ? *pair : *single;
            container.setViewFormat(c.format);
            EXPECT_EQ(container.getViewFormat(), c.format);
            EXPECT_EQ(container.getWidth(), c.width);
            // One more than the present view is always a change, so the call gets past the check
            // for an unchanged view and reaches the relay to strips that may be missing.
            container.setMixMasterView(container.getMixView() + 1);
            container.showChannelInfo(true);
            container.setInputControlVisibility(!container.getInputControlsVisible());
        }

        // Linking and unlinking without strips still drives the models and the format.
        pair->setViewFormat(Format::twoMono);
        // clickLink() counts mode reports, so it works here even though there is no strip whose
        // slide or bounds could be watched.
        logModes();
        clickLink(*pair);
        EXPECT_EQ(pair->getViewFormat(), Format::stereo);
        clickLink(*pair);
        EXPECT_EQ(pair->getViewFormat(), Format::twoMono);
        finishSlides(*pair);
    }
}

TEST_F(ModernChannelStripContainerTest, TitlesFollowLinkingAndRenaming)
{
    auto container = makeContainer(channel(0), channel(1));
    auto& link = container->getLinkButton();
    EXPECT_EQ(container->getTitle(), "MIC 1 + MIC 2 container");
    EXPECT_EQ(link.getButton().getTitle(), "MIC 1 + MIC 2 link");
    EXPECT_EQ(link.getButton().getDescription(), link.getMonoDescription());

    channel(0)->setName("Vox");
    // Checked without running the message loop, so the rename has to reach the container within
    // setName() itself.
    EXPECT_EQ(container->getTitle(), "Vox + MIC 2 container");
    EXPECT_EQ(link.getButton().getTitle(), "Vox + MIC 2 link");

    logModes();
    clickLink(*container);
    // A linked pair goes by the first channel's name alone; the second channel's name returns to
    // the title on unlinking.
    EXPECT_EQ(container->getTitle(), "Vox container");
    EXPECT_EQ(link.getButton().getTitle(), "Vox link");
    EXPECT_EQ(link.getButton().getDescription(), link.getStereoDescription());

    channel(0)->setName("Keys");
    EXPECT_EQ(container->getTitle(), "Keys container");
    EXPECT_EQ(link.getButton().getTitle(), "Keys link");

    channel(0)->setName("MIC 1+2"); // the pair name clears the user's name
    EXPECT_EQ(container->getTitle(), "MIC 1+2 container");

    clickLink(*container);
    // Neither Vox nor Keys comes back, since the user's name was cleared while the pair was linked
    // and the first channel falls back to its own default.
    EXPECT_EQ(container->getTitle(), "MIC 1 + MIC 2 container");
    EXPECT_EQ(link.getButton().getTitle(), "MIC 1 + MIC 2 link");
    finishSlides(*container);
}

TEST_F(ModernChannelStripContainerTest, DividerIsTheRightmostColumn)
{
    auto container = makeContainer(channel(0), channel(1));
    const auto divider = container->findColour(CustomColourIds::dividerColourId);
    // Starts out fully transparent, so an alpha of 0 later means that nothing was painted there.
    juce::Image image(juce::Image::ARGB, container->getWidth(), container->getHeight(), true);
    {
        // The block ends the Graphics object before the pixels are read, so that drawing is
        // complete by then.
        juce::Graphics g(image);
        // Called directly, so the picture holds only what the container draws over its strips and
        // not the strips themselves.
        container->paintOverChildren(g);
    }
    for (int y : {0, containerHeight / 2, containerHeight - 1})
    {
        EXPECT_EQ(image.getPixelAt(container->getWidth() - 1, y).getARGB(), divider.getARGB());
        // Shows that the line is a single column: with a width of 200 it fills column 199 and
        // leaves 198 untouched.
        EXPECT_EQ(image.getPixelAt(container->getWidth() - 2, y).getAlpha(), 0);
    }
}

TEST_F(ModernChannelStripContainerTest, ProductStripsLinkAndUnlinkUnderTheButton)
{
    // Uses the product's own factory instead of the recording one, so the strips and their button
    // heights are the real ones.
    auto container = std::make_unique<ModernChannelStripContainer>(
        0, channel(0), channel(1), nullptr, &console.productFactory(), nullptr, true, false);
    if (container->getFirstStrip() == nullptr)
        GTEST_SKIP() << "this product builds no strips yet";
    container->setSize(container->getWidth(), 640);
    auto& link = container->getLinkButton();
    // The strip in view decides where the button sits. After linking the same check is made
    // against the stereo strip, which may ask for another height.
    EXPECT_EQ(link.getY(), container->getFirstStrip()->getStereoLinkButtonVerticalPosition());
    zeltest::writeSnapshot(*container, "container_mono_pair");

    logModes();
    clickLink(*container);
    // The positions and the picture are only meaningful once the strips have stopped moving.
    finishSlides(*container);
    ASSERT_NE(container->getStereoStrip(), nullptr);
    EXPECT_EQ(container->getStereoStrip()->getBounds(), juce::Rectangle<int>(0, 0, 200, 640));
    EXPECT_EQ(link.getY(), container->getStereoStrip()->getStereoLinkButtonVerticalPosition());
    EXPECT_TRUE(link.isVisible());
    zeltest::writeSnapshot(*container, "container_stereo_pair");

    clickLink(*container);
    finishSlides(*container);
    EXPECT_EQ(container->getViewFormat(), Format::twoMono);
    EXPECT_EQ(container->getSecondStrip()->getBounds(), juce::Rectangle<int>(100, 0, 100, 640));
}

/** The first analogue pair of a product under its real strips, each side with its own view. */
class ProductPairTest : public zeltest::AssertionFreeTest,
                        public testing::WithParamInterface<UacLib::SimulatedProduct>
{
protected:
    ProductPairTest()
    {
        container = std::make_unique<ModernChannelStripContainer>(
            0, &left, &right, nullptr, &console.productFactory(), nullptr, true, false);
        container->setSize(container->getWidth(), 640);
        // Brings the device's present state into the models before a test changes anything.
        console.poll();
    }

    ~ProductPairTest() override
    {
        // The container goes first, so it does not rebuild its strips when the mode changes.
        // Setting the right side is enough, as the model moves both sides of a linked pair
        // together.
        container.reset();
        right.setMode(InputChannelModel::MONO);
    }

    StereoChannelComponent* stereoStrip()
    {
        // The format has to be asked first: after unlinking the container still holds its old
        // stereo strip, which would otherwise pass for a linked pair.
        return container->getViewFormat() == Format::stereo
                   ? dynamic_cast<StereoChannelComponent*>(container->getStereoStrip())
                   : nullptr;
    }

    /** What a linked pair is, whatever linked it. */
    void expectWholePair()
    {
        zeltest::expectLinkedPair(left, right);
        auto* stereo = stereoStrip();
        ASSERT_NE(stereo, nullptr);
        EXPECT_EQ(stereo->getRightControls().panKnob.getTitle(), right.getAccessibilityStereoName() + " pan");
        EXPECT_TRUE(stereo->getRightControls().panKnob.getTitle().endsWith(" right pan"));
        // One fader stands for both sides, so a value set here must turn up in both models for mix
        // 0. This changes the levels, so any check of earlier volumes belongs before this call.
        stereo->getFader().setValue(-12.0, juce::sendNotificationSync);
        EXPECT_EQ(left.getVolumeDB(0), -12.0);
        EXPECT_EQ(right.getVolumeDB(0), -12.0);
    }

    // The references below are bound to models that the console owns, so it has to be declared,
    // and thus built, before them and destroyed after them.
    zeltest::ConsoleFixture console{GetParam()};
    InputChannelModel& left = *console.mixer().getInputChannel(0);
    InputChannelModel& right = *console.mixer().getInputChannel(1);
    std::unique_ptr<ModernChannelStripContainer> container;
};

TEST_P(ProductPairTest, LinkingAMutedMicBesideASoloedOneSoundsAsTheStereoStripShows)
{
    auto* first = dynamic_cast<MonoChannelComponent*>(container->getFirstStrip());
    auto* second = dynamic_cast<MonoChannelComponent*>(container->getSecondStrip());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->getMuteButton().triggerClick();
    second->getSoloButton().triggerClick();
    // Both clicks are posted, not run at once. Linking before they have landed would join two
    // channels in their old states.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return left.getCut() && right.getSolo(); }));
    console.poll();

    container->getLinkButton().getButton().triggerClick();
    // The strip appears only after the posted click has changed both modes, so it can't be fetched
    // straight after triggerClick().
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return stereoStrip() != nullptr; }));
    console.poll();

    ASSERT_NE(stereoStrip(), nullptr);
    EXPECT_TRUE(stereoStrip()->getMuteButton().getToggleState());
    // The left side's state wins: the right side enters with cut off and solo on, and leaves with
    // cut on and solo off.
    EXPECT_TRUE(right.getCut()) << "the right side sounds as the strip shows";
    EXPECT_FALSE(stereoStrip()->getSoloButton().getToggleState());
    EXPECT_FALSE(right.getSolo()) << "no solo is left that the strip does not show";
    // Index 1 is the right channel, so the mute must have reached the device too and not just the
    // model.
    EXPECT_EQ(console.engine().getIntValue(InputControlModel::unitId, InputControlModel::MUTE, 1), 1);
    expectWholePair();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !container->getSlideAnimator().isAnimating(); }));
}

TEST_P(ProductPairTest, APairLinkedOnTheDeviceShowsItsStereoStripWhole)
{
    // Changes channel 0 on the device itself, with no click and no model call, so the poll that
    // follows is the way the link gets to the models and the container.
    console.engine().changeOnHardware(InputControlModel::unitId, InputControlModel::LINK, 0,
                                      zeltest::le32(1));
    console.poll();

    expectWholePair();
    // The device was given the link on channel 0 only; finding it on channel 1 as well shows that
    // the other half was written in response.
    EXPECT_EQ(console.engine().getIntValue(InputControlModel::unitId, InputControlModel::LINK, 1), 1);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !container->getSlideAnimator().isAnimating(); }));
}

// gtest accepts only letters, digits and underscores in these names, so hyphens are taken out.
INSTANTIATE_TEST_SUITE_P(
    Products, ProductPairTest,
    testing::Values(UacLib::SimulatedProduct::zel16, UacLib::SimulatedProduct::zel8),
    [](const testing::TestParamInfo<UacLib::SimulatedProduct>& info)
    { return UacLib::SimulatedProducts::getName(info.param).removeCharacters("-").toStdString(); });

} // namespace
