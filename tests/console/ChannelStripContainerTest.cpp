/*
 * Checks how a strip container turns the modes of one or two input channels into a view: its
 * format, its width, the strips it builds and whether the link button shows. Modes reach it in two
 * ways, read when it is built and reported later by the channels, and the tests cover both, along
 * with the button that writes modes back. Strips come from a factory, either the test one, whose
 * strips say what they are, or the product's own, which builds none. Modes live in the channels
 * and outlast a container.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "console/ChannelModeLog.h"
#include "console/ClassicTestFactory.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "ui/console/ChannelStripContainer.h"

namespace
{

using classictest::asClassicStrip;
using classictest::ClassicKind;
using classictest::ClassicTestFactory;
using Format = ChannelStripContainer::ViewFormat;
using Mode = InputChannelModel::Mode;

class ChannelStripContainerTest : public zeltest::AssertionFreeTest
{
protected:
    ~ChannelStripContainerTest() override
    {
        // This body runs before the members are destroyed. The log would be the first of them to
        // go, while the channels in the console still pointed to it, so it comes off here. It
        // comes off before the mode is set, so these resets are not logged.
        for (auto* channel : {second(), first(), single()})
        {
            channel->removeListener(&modeLog);
            channel->setMode(InputChannelModel::MONO);
        }
    }

    // The ZEL 8's first analogue pair, and its third input on its own.
    InputChannelModel* first() { return console.mixer().getInputChannels()[0]; }
    InputChannelModel* second() { return console.mixer().getInputChannels()[1]; }
    InputChannelModel* single() { return console.mixer().getInputChannels()[2]; }

    /** The test factory's strips, or the product's own (empty) classic builders. */
    ProductFactory* factoryFor(bool withStrips) { return withStrips ? &strips : &console.productFactory(); }

    // An empty `sized` is enough for a pair, which keeps its width and does not call it.
    std::unique_ptr<ChannelStripContainer> makePair(ProductFactory* factory, std::function<void()> sized = {})
    {
        return std::make_unique<ChannelStripContainer>(first(), second(), nullptr, factory, std::move(sized));
    }

    /** Logs the pair's reports from here on (a new listener hears the current modes first). */
    void logModes() { modeLog.watch({first(), second()}); }

    // Needs logModes() first: it waits for two more entries in the log, one per channel, and with
    // the log not on the channels it would wait in vain. The ASSERT ends this helper, not the
    // calling test.
    void clickLink(ChannelStripContainer& container)
    {
        const auto before = modeLog.modes.size();
        // triggerClick() posts the click rather than running it, so the message loop has to turn
        // before anything changes.
        container.getLinkButton().triggerClick();
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return modeLog.modes.size() >= before + 2; }));
    }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    ClassicTestFactory strips{&console.interface()};
    containertest::ChannelModeLog modeLog;
};

// The order is first, second, stereo, and empty places are skipped: a pair built as stereo gives
// {stereo}, while one linked from two mono strips gives {mono, mono, stereo}.
std::vector<ClassicKind> kindsOf(const ChannelStripContainer& container)
{
    std::vector<ClassicKind> kinds;
    for (auto* strip : {container.getFirstStrip(), container.getSecondStrip(), container.getStereoStrip()})
        if (auto* classic = asClassicStrip(strip))
            kinds.push_back(classic->kind);
    return kinds;
}

TEST_F(ChannelStripContainerTest, TheModesChooseFormatSizeLinkButtonAndStrips)
{
    struct Case
    {
        Mode firstMode, secondMode;
        bool pair;
        Format format;
        int width;
        bool linkShown, linkOn;
        std::vector<ClassicKind> kinds; // first, second, stereo strip, where built
    };
    using K = ClassicKind;
    // The first channel's mode decides almost alone: talkback there gives talkbackAndMono whatever
    // the second has, and a stereo half gives stereo. The second channel counts when it is
    // talkback beside a mono first. Each row is run with and without strips, so the format must
    // not depend on what the factory builds.
    const Case cases[] = {
        {Mode::MONO, Mode::MONO, true, Format::twoMono, 200, true, false, {K::mono, K::mono}},
        {Mode::STEREO_LEFT, Mode::STEREO_RIGHT, true, Format::stereo, 200, true, true, {K::stereo}},
        {Mode::TALKBACK,
         Mode::MONO,
         true,
         Format::talkbackAndMono,
         200,
         false,
         false,
         {K::talkback, K::mono}},
        {Mode::MONO,
         Mode::TALKBACK,
         true,
         Format::monoAndTalkback,
         200,
         false,
         false,
         {K::mono, K::talkback}},
        // Pairs the model does not make.
        {Mode::STEREO_RIGHT, Mode::MONO, true, Format::stereo, 200, true, true, {K::stereo}},
        {Mode::TALKBACK,
         Mode::STEREO_RIGHT,
         true,
         Format::talkbackAndMono,
         200,
         false,
         false,
         {K::talkback, K::mono}},
        {Mode::TALKBACK,
         Mode::TALKBACK,
         true,
         Format::talkbackAndMono,
         200,
         false,
         false,
         {K::talkback, K::mono}},
        {Mode::MONO, Mode::STEREO_RIGHT, true, Format::twoMono, 200, true, false, {K::mono, K::mono}},
        {Mode::MONO, Mode::STEREO_LEFT, true, Format::twoMono, 200, true, false, {K::mono, K::mono}},
        // A single input.
        {Mode::TALKBACK, Mode::MONO, false, Format::talkbackOnly, 100, false, false, {K::talkback}},
        {Mode::MONO, Mode::MONO, false, Format::none, 0, false, false, {}},
    };

    for (const auto& c : cases)
        for (const bool withStrips : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << "modes " << c.firstMode << "/" << c.secondMode << (c.pair ? " pair" : " single")
                         << (withStrips ? ", test strips" : ", no strips"));
            auto* firstChannel = c.pair ? first() : single();
            auto* secondChannel = c.pair ? second() : nullptr;
            // Both modes are in place before the container exists, so what follows tests its
            // reading of them at construction and not its handling of reports.
            second()->setMode(c.secondMode);
            firstChannel->setMode(c.firstMode);

            int sized = 0;
            ChannelStripContainer container(firstChannel, secondChannel, nullptr, factoryFor(withStrips),
                                            [&] { ++sized; });

            EXPECT_EQ(container.getViewFormat(), c.format);
            // Each strip place is 100 wide: 200 for a pair, 100 for a lone talkback, 0 for a
            // single input with nothing to show. The height starts at 640 in every row, although
            // the test strips are 600 high.
            EXPECT_EQ(container.getBounds(), juce::Rectangle<int>(0, 0, c.width, 640));
            auto& link = container.getLinkButton();
            EXPECT_EQ(link.isVisible(), c.linkShown);
            EXPECT_EQ(link.getToggleState(), c.linkOn);
            EXPECT_EQ(link.getParentComponent(), &container);
            // Only the single formats size themselves, and say so.
            EXPECT_EQ(sized, c.pair ? 0 : 1);

            if (withStrips)
            {
                EXPECT_EQ(kindsOf(container), c.kinds);
                // The link button sits where the strip under it says, else where it was put.
                const int y = c.format == Format::stereo    ? ClassicTestFactory::stereoLinkHeight
                              : c.format == Format::twoMono ? ClassicTestFactory::monoLinkHeight
                                                            : ChannelStripContainer::linkButtonY;
                // At x 83 and 35 wide, the button leaves 82 to its right in a pair 200 wide, which
                // centres it to within a pixel.
                EXPECT_EQ(link.getBounds(), juce::Rectangle<int>(83, y, 35, 35));
            }
            else
            {
                EXPECT_EQ(container.getFirstStrip(), nullptr);
                EXPECT_EQ(container.getSecondStrip(), nullptr);
                EXPECT_EQ(container.getStereoStrip(), nullptr);
                // The button is a child in every format, hidden or not, so one child means no
                // strips.
                EXPECT_EQ(container.getNumChildComponents(), 1);
                EXPECT_EQ(link.getBounds(), juce::Rectangle<int>(83, 217, 35, 35));
            }
            // JUCE draws later children over earlier ones, so being last keeps the button on top
            // of the strips, where it can be clicked.
            if (c.linkShown)
                EXPECT_EQ(container.getChildComponent(container.getNumChildComponents() - 1), &link);

            // The modes outlast the container, so they go back to mono for the next row. The
            // container is still listening here, but its checks are done.
            second()->setMode(Mode::MONO);
            firstChannel->setMode(Mode::MONO);
        }
}

TEST_F(ChannelStripContainerTest, TheLinkButtonWritesTheSecondChannelFirstAndTheReportsRelayThePair)
{
    for (const bool withStrips : {true, false})
    {
        SCOPED_TRACE(withStrips ? "test strips" : "no strips");
        auto container = makePair(factoryFor(withStrips));
        ASSERT_EQ(container->getViewFormat(), Format::twoMono);
        logModes();

        clickLink(*container);
        using Pair = std::pair<InputChannelModel*, int>;
        // The format changes on the first channel's report. With the second written first, that
        // report arrives when both halves are already in their new modes.
        EXPECT_EQ(modeLog.modes,
                  (std::vector<Pair>{{second(), Mode::STEREO_RIGHT}, {first(), Mode::STEREO_LEFT}}));
        EXPECT_EQ(container->getViewFormat(), Format::stereo);
        EXPECT_TRUE(container->getLinkButton().getToggleState());
        EXPECT_TRUE(container->getLinkButton().isVisible());

        modeLog.modes.clear();
        clickLink(*container);
        EXPECT_EQ(modeLog.modes, (std::vector<Pair>{{second(), Mode::MONO}, {first(), Mode::MONO}}));
        EXPECT_EQ(container->getViewFormat(), Format::twoMono);
        EXPECT_FALSE(container->getLinkButton().getToggleState());
        EXPECT_EQ(container->getWidth(), 200);

        // The log comes off here because logModes() adds it again on the next pass.
        for (auto* channel : {first(), second()})
            channel->removeListener(&modeLog);
    }
}

TEST_F(ChannelStripContainerTest, ModeReportsChangeTheFormat)
{
    struct Step
    {
        int channel; // 0 first, 1 second
        Mode mode;
        Format format;
        std::vector<ClassicKind> kinds;
    };
    using K = ClassicKind;
    // One continuous walk: each row starts from the modes and strips the rows before it left.
    // Where both channels are talkback, the one that reported last shows its talkback strip: the
    // second's report gives monoAndTalkback, the first's gives talkbackAndMono. After linking, the
    // two mono strips are still held beside the stereo strip, hence three kinds.
    const Step steps[] = {
        {1, Mode::TALKBACK, Format::monoAndTalkback, {K::mono, K::talkback}},
        {1, Mode::MONO, Format::twoMono, {K::mono, K::mono}},
        {0, Mode::TALKBACK, Format::talkbackAndMono, {K::talkback, K::mono}},
        {0, Mode::MONO, Format::twoMono, {K::mono, K::mono}},
        // A right half alone changes nothing; the left half's report makes the pair stereo.
        {1, Mode::STEREO_RIGHT, Format::twoMono, {K::mono, K::mono}},
        {0, Mode::STEREO_LEFT, Format::stereo, {K::mono, K::mono, K::stereo}},
        {1, Mode::MONO, Format::stereo, {K::mono, K::mono, K::stereo}},
        // Split: the stereo strip is let go.
        {0, Mode::MONO, Format::twoMono, {K::mono, K::mono}},
        // Both talkback for a moment: the second leaving talkback leaves the first's strip alone.
        {0, Mode::TALKBACK, Format::talkbackAndMono, {K::talkback, K::mono}},
        {1, Mode::TALKBACK, Format::monoAndTalkback, {K::mono, K::talkback}},
        {1, Mode::MONO, Format::talkbackAndMono, {K::talkback, K::mono}},
        {0, Mode::MONO, Format::twoMono, {K::mono, K::mono}},
        // The first reporting mono while the second is talkback keeps the talkback strip.
        {1, Mode::TALKBACK, Format::monoAndTalkback, {K::mono, K::talkback}},
        {0, Mode::TALKBACK, Format::talkbackAndMono, {K::talkback, K::mono}},
        {0, Mode::MONO, Format::monoAndTalkback, {K::mono, K::talkback}},
        {1, Mode::MONO, Format::twoMono, {K::mono, K::mono}},
        // Linked and split again from talkback beside mono.
        {0, Mode::STEREO_LEFT, Format::stereo, {K::mono, K::mono, K::stereo}},
        {1, Mode::TALKBACK, Format::monoAndTalkback, {K::mono, K::talkback}},
        {0, Mode::MONO, Format::monoAndTalkback, {K::mono, K::talkback}},
        {1, Mode::MONO, Format::twoMono, {K::mono, K::mono}},
    };

    // The model moves both sides of a pair together, and the half pairs are what this is about: the
    // second channel is the right side of the next pair, which the first's changes leave alone.
    auto* second = console.mixer().getInputChannels()[3];
    // The walk ends with both channels in mono, so the second pass starts where the first did.
    // That matters for this fourth channel, which the fixture's destructor does not reset.
    for (const bool withStrips : {true, false})
    {
        SCOPED_TRACE(withStrips ? "test strips" : "no strips");
        int sized = 0;
        auto container = std::make_unique<ChannelStripContainer>(first(), second, nullptr,
                                                                 factoryFor(withStrips), [&] { ++sized; });
        for (const auto& step : steps)
        {
            SCOPED_TRACE(testing::Message() << "channel " << step.channel << " to mode " << step.mode);
            (step.channel == 0 ? first() : second)->setMode(step.mode);
            // The format is checked straight after setMode() with no message loop in between, so
            // the report must be handled inside that call.
            EXPECT_EQ(container->getViewFormat(), step.format);
            EXPECT_EQ(container->getLinkButton().isVisible(),
                      step.format == Format::twoMono || step.format == Format::stereo);
            EXPECT_EQ(container->getWidth(), 200);
            if (withStrips)
            {
                EXPECT_EQ(kindsOf(*container), step.kinds);
                // Only the strips it holds, and the link button, are its children.
                EXPECT_EQ(container->getNumChildComponents(), static_cast<int>(step.kinds.size()) + 1);
            }
        }
        // A pair keeps its width: nobody needs telling.
        EXPECT_EQ(sized, 0);
    }

    // A single input grows for a talkback strip and takes no room without one.
    int sized = 0;
    ChannelStripContainer alone(single(), nullptr, nullptr, &strips, [&] { ++sized; });
    ASSERT_EQ(alone.getViewFormat(), Format::none);
    // A height other than the initial 640, so that keeping it can be told from setting it anew.
    alone.setSize(0, 600);
    single()->setMode(Mode::TALKBACK);
    EXPECT_EQ(alone.getViewFormat(), Format::talkbackOnly);
    EXPECT_EQ(alone.getBounds(), juce::Rectangle<int>(0, 0, 100, 600)) << "the content's height is kept";
    ASSERT_NE(asClassicStrip(alone.getFirstStrip()), nullptr);
    EXPECT_EQ(asClassicStrip(alone.getFirstStrip())->kind, ClassicKind::talkback);
    single()->setMode(Mode::MONO);
    EXPECT_EQ(alone.getViewFormat(), Format::none);
    EXPECT_EQ(alone.getWidth(), 0);
    EXPECT_EQ(alone.getFirstStrip(), nullptr);
    // One call for construction, one for growing from 0 to 100 and one for going back to 0. The
    // setSize() from outside adds none.
    EXPECT_EQ(sized, 3);
}

TEST_F(ChannelStripContainerTest, LinkingSlidesTheMonoStripsOutAndSplittingSlidesNewOnesIn)
{
    auto container = makePair(&strips);
    auto* oldFirst = container->getFirstStrip();
    auto* oldSecond = container->getSecondStrip();
    ASSERT_NE(oldFirst, nullptr);
    ASSERT_NE(oldSecond, nullptr);
    EXPECT_EQ(oldFirst->getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(oldSecond->getPosition(), juce::Point<int>(100, 0));

    second()->setMode(Mode::STEREO_RIGHT);
    first()->setMode(Mode::STEREO_LEFT);
    auto& animator = container->getSlideAnimator();
    auto* stereo = container->getStereoStrip();
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->getBounds(), juce::Rectangle<int>(0, 0, 200, 600));
    EXPECT_EQ(container->getChildComponent(0), stereo) << "behind the strips sliding away";
    // getComponentDestination() gives the end of a slide without waiting for it. The first strip
    // leaves to the left by its own width, to -100, and the second to the right edge of the pair,
    // at 200.
    EXPECT_EQ(animator.getComponentDestination(oldFirst), juce::Rectangle<int>(-100, 0, 100, 600));
    EXPECT_EQ(animator.getComponentDestination(oldSecond), juce::Rectangle<int>(200, 0, 100, 600));

    second()->setMode(Mode::MONO);
    first()->setMode(Mode::MONO);
    auto* newFirst = container->getFirstStrip();
    auto* newSecond = container->getSecondStrip();
    ASSERT_NE(newFirst, nullptr);
    ASSERT_NE(newSecond, nullptr);
    // No message loop has run since the split, so the strips still stand where their slide starts:
    // just outside the pair, on the side each belongs to.
    EXPECT_EQ(newFirst->getX(), -100);
    EXPECT_EQ(newSecond->getX(), 200);
    EXPECT_EQ(container->getStereoStrip(), nullptr) << "the split lets the stereo strip go";
    EXPECT_EQ(animator.getComponentDestination(newFirst), juce::Rectangle<int>(0, 0, 100, 600));
    EXPECT_EQ(animator.getComponentDestination(newSecond), juce::Rectangle<int>(100, 0, 100, 600));
    EXPECT_TRUE(animator.isAnimating(newFirst));

    // Relinking while the new strips still slide sends them out from where they were heading.
    second()->setMode(Mode::STEREO_RIGHT);
    first()->setMode(Mode::STEREO_LEFT);
    EXPECT_EQ(animator.getComponentDestination(newFirst), juce::Rectangle<int>(-100, 0, 100, 600));
    EXPECT_EQ(animator.getComponentDestination(newSecond), juce::Rectangle<int>(200, 0, 100, 600));

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !animator.isAnimating(); }));
    EXPECT_EQ(newFirst->getX(), -100);
    EXPECT_EQ(newSecond->getX(), 200);
}

TEST_F(ChannelStripContainerTest, AContainerGoneHearsNoMoreReports)
{
    // Built and destroyed at once. The next statement does the same for a single input, whose
    // temporary goes at the end of that statement.
    makePair(&strips).reset();
    ChannelStripContainer(single(), nullptr, nullptr, &strips, nullptr);
    // Counted after both containers had their strips built. Linking and talkback are changes that
    // make a living container ask for new strips, so any growth from here would come from one
    // still listening.
    const auto builtBefore = strips.built.size();
    second()->setMode(Mode::STEREO_RIGHT);
    first()->setMode(Mode::STEREO_LEFT);
    single()->setMode(Mode::TALKBACK);
    EXPECT_EQ(strips.built.size(), builtBefore);
}

} // namespace
