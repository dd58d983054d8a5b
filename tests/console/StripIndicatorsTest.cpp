/*
 * Checks the parts at the top of a channel strip one by one and then drawn together: a colour
 * stripe that crossfades between mix colours, an editable name with a caption that slides in, and
 * an icon that shows when the strip's channel is in the loop-back source. Nothing waits for real
 * time: the stripe's timer callback is called once per fade step, and the name's animator is
 * cancelled to its end state. The icon follows a routing model that the tests change with
 * setSource, and its flag, callback and announcement depend on that source.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/Snapshot.h"
#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/ChannelStripName.h"
#include "ui/console/LoopBackIndicator.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{

/** A window on the test screen, so that editors take focus and components have accessibility. */
struct IndicatorWindow : juce::Component
{
    IndicatorWindow()
    {
        setBounds(0, 0, 300, 200);
        // JUCE gives a component an accessibility handler only when it has a native window, which
        // this call creates for the window and its children.
        addToDesktop(0);
        setVisible(true);
    }
};

class StripIndicatorsTest : public zeltest::AssertionFreeTest
{
protected:
    juce::Colour mixColour(int id) { return console.style.lookAndFeel.findColour(id); }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel16};
};

void expectNear(juce::Colour actual, juce::Colour expected)
{
    // One step per channel is allowed, since a blend rounded to 8 bits can come out one off when
    // computed another way.
    EXPECT_NEAR(actual.getRed(), expected.getRed(), 1);
    EXPECT_NEAR(actual.getGreen(), expected.getGreen(), 1);
    EXPECT_NEAR(actual.getBlue(), expected.getBlue(), 1);
    EXPECT_NEAR(actual.getAlpha(), expected.getAlpha(), 1);
}

//==============================================================================
TEST_F(StripIndicatorsTest, TheStripeCrossfadesInFiveStepsAndASecondSwitchStartsFromTheColourReached)
{
    const auto main = mixColour(CustomColourIds::mix1ColourId);
    const auto cue = mixColour(CustomColourIds::mix2ColourId);
    const auto third = mixColour(CustomColourIds::mix3ColourId);
    // Equal colours would leave nothing to fade and make the checks below fail or pass for the
    // wrong reason.
    ASSERT_NE(main, cue);
    ASSERT_NE(cue, third);

    ChannelIndicatorColour stripe("stripe", 0);
    EXPECT_EQ(stripe.getCurrentColour(), main);
    EXPECT_FALSE(stripe.isFading());

    stripe.setMixNodeView(1, true);
    EXPECT_TRUE(stripe.isFading());
    // The switch only starts the fade; the colour first moves on a tick.
    EXPECT_EQ(stripe.getCurrentColour(), main);
    for (int step = 1; step <= 4; ++step)
    {
        stripe.timerCallback();
        // Each tick adds a fifth of the way, so step 3 is 60 % of the way from main to cue.
        expectNear(stripe.getCurrentColour(), main.interpolatedWith(cue, 0.2f * static_cast<float>(step)));
        EXPECT_TRUE(stripe.isFading());
    }
    // The fifth tick must land on the target exactly, hence the strict comparison, and end the
    // fade.
    stripe.timerCallback();
    EXPECT_EQ(stripe.getCurrentColour(), cue);
    EXPECT_FALSE(stripe.isFading());

    // Two steps towards the third mix, then back to the main mix: the fade goes on from where it got.
    stripe.setMixNodeView(2, true);
    stripe.timerCallback();
    stripe.timerCallback();
    const auto reached = stripe.getCurrentColour();
    expectNear(reached, cue.interpolatedWith(third, 0.4f));
    stripe.setMixNodeView(0, true);
    EXPECT_EQ(stripe.getCurrentColour(), reached);
    stripe.timerCallback();
    // The new fade has five steps of its own, counted from the colour reached, so its first tick
    // covers 0.2 of what is left to main, and four more arrive there.
    expectNear(stripe.getCurrentColour(), reached.interpolatedWith(main, 0.2f));
    for (int step = 0; step < 4; ++step)
        stripe.timerCallback();
    EXPECT_EQ(stripe.getCurrentColour(), main);

    // Without the fade the colour is there at once, and a fade under way stops.
    stripe.setMixNodeView(1, true);
    stripe.timerCallback();
    stripe.setMixNodeView(2, false);
    EXPECT_EQ(stripe.getCurrentColour(), third);
    EXPECT_FALSE(stripe.isFading());

    // What the look-and-feel draws is the colour reached.
    stripe.setSize(60, 12);
    const auto image = stripe.createComponentSnapshot(stripe.getLocalBounds(), false);
    // Alpha is set to 1 on both sides, so only the drawn colour counts.
    EXPECT_EQ(image.getPixelAt(5, 5).withAlpha(1.0f), third.withAlpha(1.0f));
}

TEST_F(StripIndicatorsTest, MixViewsPastTheLastMixColourTakeTheLastOne)
{
    // Views count from 0 and colour ids from 1, so view 4 is the last with a colour of its own.
    // View -2 falls back to the first colour, and views 5 and 40 to the last.
    const struct
    {
        int mix;
        int colourId;
    } cases[] = {
        {-2, CustomColourIds::mix1ColourId}, {0, CustomColourIds::mix1ColourId},
        {3, CustomColourIds::mix4ColourId},  {4, CustomColourIds::mix5ColourId},
        {5, CustomColourIds::mix5ColourId},  {40, CustomColourIds::mix5ColourId},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mix);
        EXPECT_EQ(ChannelIndicatorColour::colourIdForMix(c.mix), c.colourId);

        // No lookup of a colour the look-and-feel does not have (the fixture fails on the assertion).
        ChannelIndicatorColour stripe("stripe", c.mix);
        EXPECT_EQ(stripe.getCurrentColour(), mixColour(c.colourId));
        // The step to the next view covers both ends: -2 to -1 stays on the first colour and 4 to
        // 5 on the last, while 3 to 4 moves from the fourth to the fifth.
        stripe.setMixNodeView(c.mix + 1, true);
        // Between two views of one colour there is nothing to fade, so no timer runs.
        const bool newColour = mixColour(ChannelIndicatorColour::colourIdForMix(c.mix)) !=
                               mixColour(ChannelIndicatorColour::colourIdForMix(c.mix + 1));
        EXPECT_EQ(stripe.isFading(), newColour);
        // Five ticks finish a fade, and where none runs they must leave the colour alone.
        for (int step = 0; step < 5; ++step)
            stripe.timerCallback();
        EXPECT_EQ(stripe.getCurrentColour(), mixColour(ChannelIndicatorColour::colourIdForMix(c.mix + 1)));
    }
}

TEST_F(StripIndicatorsTest, AStripeUnderALookAndFeelWithoutMixColoursAssertsNothing)
{
    // The fixture fails the test on the framework's assertion for an unknown colour id.
    juce::LookAndFeel_V4 plain;
    juce::LookAndFeel::setDefaultLookAndFeel(&plain);
    {
        // The inner block destroys the stripe while the plain look-and-feel is still the default.
        ChannelIndicatorColour stripe("stripe", 1);
        stripe.setMixNodeView(2, true);
        stripe.timerCallback();
        stripe.setMixNodeView(0, false);
        EXPECT_EQ(stripe.getStripeWidth(), 0);
    }
    // The default has to be put back before plain is destroyed at the end of the test.
    juce::LookAndFeel::setDefaultLookAndFeel(&console.style.lookAndFeel);
}

//==============================================================================
TEST_F(StripIndicatorsTest, TheNameTakesSixteenAllowedCharactersAsTyped)
{
    // The limit counts accepted characters, not keys. "Kick #1 <in> @ 50%" is 18 keys, of which #,
    // <, >, @ and % are refused, leaving 13; the 0 is the 17th key and still goes in. The two
    // spaces around the refused @ both stay.
    const struct
    {
        const char* what;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"sixteen fit", "Lead Vocal (L) 1", "Lead Vocal (L) 1"},
        {"the seventeenth is refused", "Overhead Mic Left", "Overhead Mic Lef"},
        {"characters outside the set are refused", "Kick #1 <in> @ 50%", "Kick 1 in  50"},
        {"punctuation of the set is kept", "Gtr-1/2; a&b?!", "Gtr-1/2; a&b?!"},
    };

    IndicatorWindow window;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChannelStripName name("Channel Name", VyxTypes::ANALOGUE_INPUT);
        name.setText("MIC 1");
        window.addAndMakeVisible(name);
        name.setBounds(0, 0, 100, 60);

        auto& label = name.getScribbleStrip();
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        // Typing then replaces "MIC 1"; otherwise its five characters would use up part of the
        // sixteen.
        editor->selectAll();
        // Characters go in one at a time, as from a keyboard, so that refusing one does not affect
        // the rest.
        for (const char* key = c.typed; *key != 0; ++key)
            editor->insertTextAtCaret(juce::String::charToString(static_cast<juce::juce_wchar>(*key)));
        // False keeps what was typed and commits it to the label.
        label.hideEditor(false);
        EXPECT_EQ(name.getText(), c.expected);
    }
}

TEST_F(StripIndicatorsTest, TheCaptionNamesTheChannelKindAndSlidesInOnce)
{
    const struct
    {
        VyxTypes::ChannelType type;
        const char* caption;
    } captions[] = {
        {VyxTypes::ANALOGUE_INPUT, "ANALOGUE"}, {VyxTypes::DIGITAL_INPUT, "DIGITAL"},
        {VyxTypes::DAW_INPUT, "DAW"},           {VyxTypes::TALKBACK_INPUT, "TALKBACK"},
        {VyxTypes::MAIN_MIX_OUTPUT, ""},
    };
    for (const auto& c : captions)
    {
        ChannelStripName name("Channel Name", c.type);
        EXPECT_EQ(name.getCaption().getText(), c.caption) << c.caption;
    }

    ChannelStripName name("Channel Name", VyxTypes::DAW_INPUT);
    name.setBounds(0, 0, 100, 50);
    auto& label = name.getScribbleStrip();
    auto& caption = name.getCaption();
    auto& animator = name.getAnimator();
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(0, 0, 100, 50));
    // The caption is 24 high and sits at the bottom, so y = 50 - 24 = 26. It shares that area with
    // the label but is transparent.
    EXPECT_EQ(caption.getBounds(), juce::Rectangle<int>(0, 26, 100, 24));
    EXPECT_EQ(caption.getAlpha(), 0.0f);
    EXPECT_FALSE(caption.isAccessible());

    name.showChannelInfo(true);
    // State and accessibility change with the call, while bounds and alpha follow with the
    // animation.
    EXPECT_EQ(name.getState(), ChannelStripName::nameWithCaption);
    EXPECT_TRUE(animator.isAnimating(&label));
    EXPECT_TRUE(animator.isAnimating(&caption));
    EXPECT_TRUE(caption.isAccessible());
    animator.cancelAllAnimations(true);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(0, 0, 100, 36));
    EXPECT_EQ(caption.getAlpha(), 1.0f);

    // Already shown: no second slide.
    name.showChannelInfo(true);
    EXPECT_FALSE(animator.isAnimating());

    name.showChannelInfo(false);
    EXPECT_EQ(name.getState(), ChannelStripName::nameOnly);
    EXPECT_FALSE(caption.isAccessible());
    animator.cancelAllAnimations(true);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(0, 0, 100, 50));
    EXPECT_EQ(caption.getAlpha(), 0.0f);
    name.showChannelInfo(false);
    EXPECT_FALSE(animator.isAnimating());

    // A resize during a slide lands the label in the new size's place, not the old.
    name.showChannelInfo(true);
    // In a 30 high component the label takes the whole height even with the caption shown, and the
    // caption starts at 30 - 24 = 6.
    name.setBounds(0, 0, 100, 30);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(0, 0, 100, 30));
    EXPECT_EQ(caption.getBounds(), juce::Rectangle<int>(0, 6, 100, 24));
}

TEST_F(StripIndicatorsTest, ANameSetByTheProgramReachesNoListener)
{
    ChannelStripName name("Channel Name", VyxTypes::ANALOGUE_INPUT);
    struct Counter : juce::Label::Listener
    {
        void labelTextChanged(juce::Label*) override { ++changes; }
        int changes = 0;
    } counter;
    name.getScribbleStrip().addListener(&counter);
    name.setText("Kick");
    EXPECT_EQ(name.getText(), "Kick");
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(name.getScribbleStrip().getTitle(), "Kick edit");
    // The counter is destroyed before the name, so it has to be taken off the label first.
    name.getScribbleStrip().removeListener(&counter);
}

//==============================================================================
class LoopBackIndicatorTest : public StripIndicatorsTest
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can use routing without
    // a null check.
    void SetUp() override
    {
        routing = console.interface().getLoopbackRoutingModel();
        ASSERT_NE(routing, nullptr);
    }

    /** A DAW source of the loop-back routing, as the device reports it. */
    static VyxTypes::RoutingSource daw(int index) { return {VyxTypes::ROUTING_DIRECT, index}; }

    RoutingModel* routing = nullptr;
};

TEST_F(LoopBackIndicatorTest, ADawStripMatchesThePairStartingAtItOrAtTheChannelBefore)
{
    routing->setSource(daw(0));
    LoopBackIndicator indicator(routing, 4, VyxTypes::ROUTING_DIRECT, "DAW 5");
    EXPECT_FALSE(indicator.getIndicatorVisibility());

    std::vector<bool> reports;
    indicator.setLoopbackChangedCallback([&](bool matches) { reports.push_back(matches); });
    EXPECT_TRUE(reports.empty()) << "the callback is not called when it is set";

    // A source stands for a stereo pair, itself and the next channel. The strip has index 4, so it
    // is in the pairs 3/4 and 4/5 but not in 5/6.
    routing->setSource(daw(3));
    EXPECT_TRUE(indicator.getIndicatorVisibility());
    routing->setSource(daw(4));
    EXPECT_TRUE(indicator.getIndicatorVisibility());
    routing->setSource(daw(5));
    EXPECT_FALSE(indicator.getIndicatorVisibility());
    // A report goes out for each source change here, even when the answer stays true.
    EXPECT_EQ(reports, (std::vector<bool>{true, true, false}));

    // Already matching at construction: the first report sets the flag.
    routing->setSource(daw(4));
    LoopBackIndicator late(routing, 4, VyxTypes::ROUTING_DIRECT, "DAW 5");
    EXPECT_TRUE(late.getIndicatorVisibility());
}

TEST_F(LoopBackIndicatorTest, AStripOfAnotherKindNeverMatches)
{
    LoopBackIndicator indicator(routing, 4, VyxTypes::ROUTING_INVALID, "MIC 5");
    EXPECT_EQ(indicator.getAlternativeSource(), (VyxTypes::RoutingSource{VyxTypes::ROUTING_INVALID, 4}));

    std::vector<bool> reports;
    indicator.setLoopbackChangedCallback([&](bool matches) { reports.push_back(matches); });
    // The routing may report the invalid type with this very index.
    for (const auto source : {VyxTypes::RoutingSource{VyxTypes::ROUTING_INVALID, 4}, daw(4), daw(3)})
    {
        routing->setSource(source);
        // Makes sure the model took the source, or a false below would say nothing about the
        // indicator.
        ASSERT_EQ(routing->getLeftRoutingSource(), source);
        EXPECT_FALSE(indicator.getIndicatorVisibility());
    }
    EXPECT_EQ(reports, (std::vector<bool>{false, false, false}));
}

TEST_F(LoopBackIndicatorTest, WithoutARoutingModelNothingEverMatches)
{
    LoopBackIndicator indicator(nullptr, 0, VyxTypes::ROUTING_DIRECT, "DAW 1");
    int reports = 0;
    indicator.setLoopbackChangedCallback([&](bool) { ++reports; });
    routing->setSource(daw(0));
    // Even a routing handed in directly must not count, though its source would match channel 0.
    indicator.routingChanged(routing);
    EXPECT_FALSE(indicator.getIndicatorVisibility());
    EXPECT_EQ(reports, 0);

    // The zel style places the icon; a look-and-feel of the framework's does not.
    juce::Rectangle<int> bounds(0, 0, 100, 400);
    EXPECT_TRUE(indicator.getChannelStripIndicatorBounds(bounds, true));
    // The rectangle goes in as the strip's area and comes back as the icon's.
    EXPECT_EQ(bounds, console.style.lookAndFeel.getLoopbackIndicatorBounds(true, {0, 0, 100, 400}));

    juce::LookAndFeel_V4 plain;
    indicator.setLookAndFeel(&plain);
    bounds = {0, 0, 100, 400};
    EXPECT_FALSE(indicator.getChannelStripIndicatorBounds(bounds, false));
    EXPECT_EQ(bounds, juce::Rectangle<int>(0, 0, 100, 400));
    // The local look-and-feel is destroyed before the indicator, so the indicator has to let go of
    // it first.
    indicator.setLookAndFeel(nullptr);
}

TEST_F(LoopBackIndicatorTest, TheNewSourceIsAnnouncedOnlyWhenItMatchesAndCanBeHeard)
{
    LoopBackIndicator indicator(routing, 4, VyxTypes::ROUTING_DIRECT, "DAW 5");
    routing->setSource(daw(4));

    // Off screen it has no accessibility to speak through.
    indicator.dispatchSourceChangedAnnouncement();
    EXPECT_TRUE(console.sink.spoken.empty());

    IndicatorWindow window;
    window.addAndMakeVisible(indicator);
    indicator.setBounds(0, 0, 30, 30);
    indicator.dispatchSourceChangedAnnouncement();
    ASSERT_EQ(console.sink.spoken.size(), 1u);
    EXPECT_EQ(console.sink.spoken[0].first, "New loopback source is DAW 5");
    EXPECT_EQ(console.sink.spoken[0].second, AnnouncementSink::Priority::medium);

    routing->setSource(daw(6));
    indicator.dispatchSourceChangedAnnouncement();
    // Pair 6/7 leaves out channel 4, so nothing is added to the one announcement.
    EXPECT_EQ(console.sink.spoken.size(), 1u);

    routing->setSource(daw(4));
    // The source matches again, so only the sink's listening flag can hold the announcement back.
    console.sink.listening = false;
    indicator.dispatchSourceChangedAnnouncement();
    EXPECT_EQ(console.sink.spoken.size(), 1u);
}

TEST_F(LoopBackIndicatorTest, TheIconShowsOnlyWhileMatching)
{
    LoopBackIndicator indicator(routing, 4, VyxTypes::ROUTING_DIRECT, "DAW 5");
    indicator.setBounds(0, 0, 30, 30);
    auto inkOf = [&indicator]
    {
        // The snapshot holds the component alone, so pixels with some alpha are the icon's ink.
        const auto image = indicator.createComponentSnapshot(indicator.getLocalBounds(), false);
        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return ink;
    };

    routing->setSource(daw(0));
    EXPECT_EQ(inkOf(), 0);
    routing->setSource(daw(4));
    EXPECT_GT(inkOf(), 20);
}

//==============================================================================
TEST_F(LoopBackIndicatorTest, TheTopOfAStripReadsAsOne)
{
    struct StripTop : juce::Component
    {
        StripTop(RoutingModel* routingModel)
            : stripe("stripe", 1), name("Channel Name", VyxTypes::DAW_INPUT),
              icon(routingModel, 4, VyxTypes::ROUTING_DIRECT, "DAW 5")
        {
            for (auto* child : std::initializer_list<juce::Component*>{&stripe, &name, &icon})
                addAndMakeVisible(child);
            name.setText("DAW 5");
            // Has to come before the icon is placed, since the icon's area is derived from the
            // strip's local bounds.
            setBounds(0, 0, 100, 120);
            stripe.setBounds(0, 0, 100, stripe.getStripeWidth() + 2);
            name.setBounds(0, stripe.getBottom() + 4, 100, 60);
            auto iconArea = getLocalBounds();
            icon.getChannelStripIndicatorBounds(iconArea, true);
            icon.setBounds(iconArea);
        }
        // The grey has a brightness of 32 / 255, about 0.13, below the 0.25 that inkIn counts, so
        // the background adds no ink.
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff202020)); }

        ChannelIndicatorColour stripe;
        ChannelStripName name;
        LoopBackIndicator icon;
    };

    routing->setSource(daw(4));
    StripTop top(routing);
    top.name.showChannelInfo(true);
    // Ends the slide, so the picture shows the caption in place and not halfway.
    top.name.getAnimator().cancelAllAnimations(true);
    const auto image = zeltest::writeSnapshot(top, "strip-top-daw-looped-back");

    EXPECT_EQ(zeltest::pixelArgb(image, 50, 5), mixColour(CustomColourIds::mix2ColourId).getARGB());
    auto inkIn = [&image](juce::Rectangle<int> area)
    {
        int ink = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ink += image.getPixelAt(x, y).getBrightness() > 0.25f ? 1 : 0;
        return ink;
    };
    const auto nameArea = top.name.getBounds();
    EXPECT_GT(inkIn(nameArea.withHeight(ChannelStripName::nameHeight)), 30) << "the name";
    EXPECT_GT(inkIn(top.icon.getBounds()), 20) << "the loop-back icon";
}

} // namespace
