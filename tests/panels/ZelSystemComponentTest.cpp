/*
 * Builds the ZEL 4 control panel on a simulated device and checks both what it shows and which
 * control requests it sends. A click or knob turn becomes a write recorded in the console's trace,
 * console.poll() carries the device's answer back through the models, and the panel's buttons and
 * knobs then follow it. The tests therefore tend to clear the trace, act, check the writes, poll,
 * and only then check the display. Timer callbacks are called by hand, so sweeps and value
 * displays advance by a known number of ticks. Further tests build the product's own resizable
 * window and write snapshots of the panel.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/FixedSizeWindow.h"
#include "console/InputControlTestSupport.h"
#include "model/BlendMixerModel.h"
#include "model/OutputControlModel.h"
#include "products/ProductDefinition.h"
#include "products/factories/ProductFactory.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/LinkedPair.h"
#include "support/MessageLoop.h"
#include "support/SimulatedInterface.h"
#include "support/Snapshot.h"
#include "support/TemporaryConfigHome.h"
#include "ui/console/ZelSystemComponent.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "widgets/WidgetTestSupport.h"

using ictest::valuesWritten;
using zeltest::le32;

namespace
{

constexpr int inputUnit = InputControlModel::unitId;
constexpr int outputUnit = OutputControlModel::unitId;
// The state word of a Trimora run. In the tables below its values go 0 stopped, 1 set up, 2 start
// requested, 3 running, 4 successful and 5 failed.
constexpr int trimoraSelector = InputControlModel::SOUNDCHECK_STATE;
// The units whose controls the panel shows. A request's unit id sits in the high byte of wIndex,
// and a clear top bit in bmRequestType marks a host-to-device write, so these two fields tell
// whether a report was written back to one of these units.
constexpr int panelUnits[] = {inputUnit, outputUnit, BlendMixerModel::unitId};

/** A ZEL 4 without one of its extension units. */
UacLib::SimulatedDeviceDefinition zel4Without(std::uint8_t unitId)
{
    // Taken by value, so removing an entity changes this copy and leaves the definition of the
    // complete ZEL 4 as it is for other tests.
    auto definition = UacLib::SimulatedProducts::getDefinition(UacLib::SimulatedProduct::zel4);
    auto& entities = definition.entities;
    // remove_if moves the kept entities to the front and erase cuts off the rest. An id that
    // matches nothing leaves the list unchanged.
    entities.erase(std::remove_if(entities.begin(), entities.end(),
                                  [unitId](const UacLib::SimulatedEntity& e) { return e.id == unitId; }),
                   entities.end());
    return definition;
}

/** The ZEL 4's control panel on a simulated device that echoes what is written to it, in a window
    driven by mouse events. The device's own time, which paces its Trimora runs, stands still
    unless a test moves it, so a run asked for never starts behind a test's back. */
class ZelSystemComponentTest : public zeltest::AssertionFreeTest
{
protected:
    // Delegates to the template below, so the complete device and the reduced ones are set up by
    // the same steps.
    ZelSystemComponentTest() : ZelSystemComponentTest(UacLib::SimulatedProduct::zel4) {}

    // Device is either a product id or a whole definition, whichever the console fixture can be
    // built from; the derived fixtures pass a definition with a unit taken out.
    template <typename Device>
    explicit ZelSystemComponentTest(const Device& device)
        : console(device), panel(std::make_unique<ZelSystemComponent>(&console.interface()))
    {
        // The engine may have no Trimora, hence the check. The clock reads deviceTimeMs through
        // this on each call, so a test moves the device's time by changing that one member.
        if (auto* trimora = console.engine().getTrimora())
            trimora->setClock([this] { return deviceTimeMs; });
        window.addAndMakeVisible(*panel);
        window.show();
        // Delivers the device's first reports, among them the stopped Trimora state that settles
        // the knob and the SEL buttons. The trace is cleared afterwards, so a test's first check
        // does not count writes made while the panel started up.
        console.poll();
        console.clearTrace();
    }

    ~ZelSystemComponentTest() override
    {
        // The window only refers to the panel, which the unique_ptr owns. It is detached and then
        // deleted here, while the window and the console interface it was built on still exist.
        window.removeAllChildren();
        panel.reset();
    }

    InputChannelModel& channel(int input)
    {
        // Dereferenced without a check, so the input must be one the mixer has.
        return *console.mixer().getInputChannel(static_cast<unsigned>(input));
    }

    /** The device reports a new value of an input's control, as its front panel would. */
    void report(InputControlModel::InputControlParameter parameter, int input, std::uint32_t value)
    {
        // The change is only made on the device here, with the value as four little-endian bytes.
        // The panel learns of it in the poll that follows, so both steps are needed before a test
        // looks at the display.
        console.engine().changeOnHardware(inputUnit, static_cast<std::uint8_t>(parameter),
                                          static_cast<std::uint16_t>(input), le32(value));
        console.poll();
    }
    void reportTrimora(int state)
    {
        // The state belongs to the whole device rather than to an input, so it is reported and
        // read on channel 0.
        report(InputControlModel::SOUNDCHECK_STATE, 0, static_cast<std::uint32_t>(state));
    }

    std::vector<int> trimoraWrites() const
    {
        // The values come in the order they were written since the trace was last cleared; an
        // empty vector means the panel left Trimora alone.
        return valuesWritten(console.trace(), inputUnit, trimoraSelector, 0);
    }

    // Presses at the centre of the component, so it has to be visible and uncovered there. The
    // modifiers apply to this click.
    void click(juce::Component& c, juce::ModifierKeys mods = {}) { window.click(window.centreOf(c), mods); }

    /** Lets the modifier keys change as the windowing system tells the window, with the pointer over c. */
    void keysChangeOver(juce::Component& c, juce::ModifierKeys mods)
    {
        // The pointer is moved first, so the change reaches the window with the pointer over c.
        // currentModifiers is global to JUCE and stays as set, so a test that presses a key here
        // has to call this again with no modifiers before it ends.
        window.moveTo(window.centreOf(c));
        juce::ModifierKeys::currentModifiers = mods;
        window.getPeer()->handleModifierKeysChange();
    }

    // Members are built in this order and destroyed in reverse: the configuration directory is in
    // place before the console starts, and the console outlives the window and the panel.
    zeltest::TemporaryConfigHome configHome;
    zeltest::ConsoleFixture console;
    widgettest::TestWindow window{ZelSystemComponent::defaultSize, ZelSystemComponent::defaultSize};
    std::unique_ptr<ZelSystemComponent> panel;
    // Milliseconds on the simulated device's clock. It stays at 0 until a test adds to it.
    double deviceTimeMs = 0.0;
};

class ZelSystemComponentWithoutOutputControlTest : public ZelSystemComponentTest
{
protected:
    // With the unit gone from the definition, the interface gives a null output control model, and
    // the panel has to be built without it.
    ZelSystemComponentWithoutOutputControlTest() : ZelSystemComponentTest(zel4Without(outputUnit)) {}
};

class ZelSystemComponentWithoutInputControlTest : public ZelSystemComponentTest
{
protected:
    // Trimora is controlled through this same unit, so the device loses its input strips and
    // Trimora together.
    ZelSystemComponentWithoutInputControlTest() : ZelSystemComponentTest(zel4Without(inputUnit)) {}
};

TEST_F(ZelSystemComponentTest, IsBuiltSquareWithTwoInputStripsAndStartsOnTheOutputVolume)
{
    EXPECT_EQ(panel->getName(), "ZelSystemComponent");
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 653, 653));
    // The size limits are the panel's own; the window test further down checks that a window drag
    // obeys them too.
    const auto& limits = panel->getConstrainer();
    EXPECT_EQ(limits.getMinimumWidth(), 400);
    EXPECT_EQ(limits.getMinimumHeight(), 400);
    EXPECT_EQ(limits.getMaximumWidth(), 980);
    EXPECT_EQ(limits.getMaximumHeight(), 980);

    EXPECT_EQ(panel->getInputCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(panel->getGainKnob(i), nullptr);
        // Names count from 0 and labels from 1: the first strip is "Input Gain Slider 0" and is
        // labelled "1".
        EXPECT_EQ(panel->getGainKnob(i)->getName(), "Input Gain Slider " + juce::String(i));
        EXPECT_EQ(panel->getGainLabel(i)->getText(), juce::String(i + 1));
        EXPECT_EQ(panel->getPhantomButton(i)->getButtonText(), "48V");
        EXPECT_EQ(panel->getMuteButton(i)->getButtonText(), "M");
        EXPECT_EQ(panel->getArmButton(i)->getButtonText(), "SEL");
    }
    // One link button serves a pair of inputs, so two inputs have a button at index 0 and null at
    // index 1. A gain knob index past the last input gives null as well.
    ASSERT_NE(panel->getLinkButton(0), nullptr);
    EXPECT_EQ(panel->getLinkButton(1), nullptr);
    EXPECT_EQ(panel->getGainKnob(2), nullptr);

    // The device's first Trimora report (stopped) puts the knob in its mode and the SEL buttons away.
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::outputVolumeMode);
    EXPECT_TRUE(panel->getOutputVolumeButton().getToggleState());
    EXPECT_FALSE(panel->getMixAndPanButton().getToggleState());
    EXPECT_FALSE(panel->getTrimoraButton().getToggleState());
    EXPECT_EQ(panel->getBigKnob().getSlider().getTitle(), "Main knob Output volume");
    EXPECT_EQ(panel->getBigKnob().getSlider().getStyle(), ModernSlider::dotBarStyle);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(panel->getArmButton(i)->isVisible());
        EXPECT_TRUE(panel->getGainKnob(i)->isEnabled());
    }
    EXPECT_FALSE(panel->areMixIconsVisible());
    EXPECT_FALSE(panel->getMicrophoneIcon().isVisible());
    EXPECT_FALSE(panel->getPresetScreens().isVisible());

    // The listening name is looked up directly because the panel is not in a run here. The 7 after
    // it is no mode the panel uses, and yields an empty name.
    EXPECT_EQ(ZelSystemComponent::getBigKnobNameForMode(ZelSystemComponent::trimoraListeningMode),
              "Trimora listening");
    EXPECT_EQ(ZelSystemComponent::getBigKnobNameForMode(static_cast<ZelSystemComponent::BigKnobMode>(7)), "");
}

TEST_F(ZelSystemComponentTest, BuiltUnderAStyleWithoutTheProgramsOwnColoursItsBackgroundTakesTheZelOne)
{
    // The classic style knows none of the program's own colour ids; asking it for one asserts.
    juce::LookAndFeel_V4 plain;
    // The default style is swapped only while the second panel is built, then put back before
    // anything is painted, so the colour check sees what that panel got from its construction
    // under the plain style.
    CustomLookAndFeel::installAsDefault(&plain);
    auto other = std::make_unique<ZelSystemComponent>(&console.interface());
    CustomLookAndFeel::installAsDefault(&console.style.lookAndFeel);

    const auto backgroundOf = [](ZelSystemComponent& built)
    {
        // A cleared four-pixel square is enough: the background fills it, and the pixel read lies
        // away from the edge.
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        juce::Graphics g(image);
        built.getBackground().paint(g);
        return image.getPixelAt(1, 1).getARGB();
    };
    EXPECT_EQ(backgroundOf(*other), 0xff262626u);
    EXPECT_EQ(backgroundOf(*other), backgroundOf(*panel));
    // Deleted before plain leaves scope, since the panel was built while plain was the default
    // style.
    other.reset();
}

TEST_F(ZelSystemComponentTest, TheBigKnobWritesTheOutputVolumeOnlyWhileTrimoraIsStopped)
{
    // The announcer's timer is run by hand to bring it out of its halted state, so that the check
    // after the knob turn can only be met by the turn halting it again.
    auto& announcer = *console.announcer;
    announcer.timerCallback();
    ASSERT_FALSE(announcer.isHalted());

    auto& slider = panel->getBigKnob().getSlider();
    // The synchronous notification makes the write happen inside this call. Volumes travel in
    // steps of 1/256 dB, so -10.5 dB becomes -10.5 * 256 = -2688.
    slider.setValue(-10.5, juce::sendNotificationSync);
    EXPECT_EQ(valuesWritten(console.trace(), outputUnit, OutputControlModel::VOLUME, 0),
              std::vector<int>{-2688});
    EXPECT_TRUE(announcer.isHalted());
    // Nothing is kept until the device answers.
    console.poll();
    EXPECT_EQ(console.interface().getOutputControlModel()->getParameter(OutputControlModel::VOLUME, 0),
              -2688);

    // The states of a run other than stopped. The trace is cleared after each report, so that
    // anything the panel writes in answer to the report itself is not mistaken for a write by the
    // knob.
    for (int state : {1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(testing::Message() << "Trimora state " << state);
        reportTrimora(state);
        console.clearTrace();
        slider.setValue(-30.0, juce::sendNotificationSync);
        EXPECT_FALSE(ictest::anySet(console.trace()));
    }
}

TEST_F(ZelSystemComponentTest, TheBlendAndPanModesWriteTheBlendMixer)
{
    auto* blend = console.interface().getBlendMixerModel();
    ASSERT_NE(blend, nullptr);

    // Held down, the button tells a screen reader what it does.
    auto& mix = panel->getMixAndPanButton();
    // The press and the release are sent separately to look at the button in between: the
    // description is there only while it is held, and the mode changes when the release completes
    // the click.
    window.moveTo(window.centreOf(mix));
    window.press(window.centreOf(mix));
    EXPECT_TRUE(mix.getDescription().startsWith("Main knob set to daw mix control."));
    window.release(window.centreOf(mix));
    EXPECT_EQ(mix.getDescription(), "");
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputMixMode);
    EXPECT_TRUE(panel->getMixAndPanButton().getToggleState());
    EXPECT_FALSE(panel->getOutputVolumeButton().getToggleState());
    EXPECT_EQ(panel->getBigKnob().getSlider().getStyle(), ModernSlider::mixDotStyle);
    EXPECT_EQ(panel->getBigKnob().getSlider().getTitle(), "Main knob Input mix");
    // On entering the mode the knob takes the blend the model already holds, so a first turn
    // starts from the device's value.
    EXPECT_EQ(panel->getBigKnob().getParameterValue(), blend->getInputDawBlend());
    // The blend is written without scaling: 40 on the knob is 40 in the model once the device has
    // answered.
    panel->getBigKnob().getSlider().setValue(40.0, juce::sendNotificationSync);
    console.poll();
    EXPECT_EQ(blend->getInputDawBlend(), 40);

    // Alt held on the click picks the pan at once.
    click(panel->getMixAndPanButton(), juce::ModifierKeys::altModifier);
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputPanMode);
    EXPECT_EQ(panel->getBigKnob().getSlider().getStyle(), ModernSlider::mirroredDotStyle);
    panel->getBigKnob().getSlider().setValue(70.0, juce::sendNotificationSync);
    console.poll();
    EXPECT_EQ(blend->getMonitorPan(), 70);
    // The pan goes to a control of its own, so the blend set before is still 40.
    EXPECT_EQ(blend->getInputDawBlend(), 40);

    // Choosing a mode ends whatever Trimora was doing.
    console.clearTrace();
    // Trimora is stopped already, and the mode button still writes the 0: the write does not
    // depend on the state shown.
    click(panel->getOutputVolumeButton());
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::outputVolumeMode);
    EXPECT_EQ(trimoraWrites(), std::vector<int>{0});
}

TEST_F(ZelSystemComponentTest, AltTogglesBetweenBlendAndPanWhereverThePointerIsOnThePanel)
{
    // The pointer rests on a gain knob, not on the big knob or its mode button, so the panel has
    // to hear of the key wherever the pointer is.
    auto& knob = *panel->getGainKnob(0);
    const juce::ModifierKeys alt(juce::ModifierKeys::altModifier);

    // Output volume: alt means nothing.
    keysChangeOver(knob, alt);
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::outputVolumeMode);
    // Lets go of alt before the click that follows, so that the click chooses the blend and not
    // the pan.
    keysChangeOver(knob, {});

    // A click without modifiers gives the blend. From here holding alt shows the pan, and letting
    // go brings the blend back.
    click(panel->getMixAndPanButton());
    ASSERT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputMixMode);
    keysChangeOver(knob, alt);
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputPanMode);
    // Released over another control, the big knob itself this time.
    keysChangeOver(panel->getBigKnob(), {});
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputMixMode);
    keysChangeOver(panel->getOutputMuteButton(), alt);
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputPanMode);
    keysChangeOver(*panel->getLinkButton(0), {});
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputMixMode);

    // Not while Trimora is doing anything.
    reportTrimora(InputControlModel::SOUNDCHECK_RUNNING);
    keysChangeOver(knob, alt);
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputMixMode);
    // Clears the global modifier state, which would otherwise still hold alt when the next test
    // starts.
    keysChangeOver(knob, {});
}

TEST_F(ZelSystemComponentWithoutOutputControlTest, HasNoBigKnobNorOutputButtons)
{
    // A null model is the precondition of this test. The big knob and its buttons still exist as
    // members, and so can be asked for, but they were not added to a parent.
    ASSERT_EQ(console.interface().getOutputControlModel(), nullptr);
    EXPECT_EQ(panel->getBigKnob().getParentComponent(), nullptr);
    EXPECT_EQ(panel->getOutputVolumeButton().getParentComponent(), nullptr);
    EXPECT_EQ(panel->getOutputMuteButton().getParentComponent(), nullptr);
    EXPECT_EQ(panel->getMixAndPanButton().getParentComponent(), nullptr);
    // The inputs and Trimora work as ever.
    EXPECT_EQ(panel->getTrimoraButton().getParentComponent(), &panel->getBackground());
    ASSERT_NE(panel->getGainKnob(1), nullptr);
    EXPECT_EQ(panel->getGainKnob(1)->getParentComponent(), &panel->getBackground());
    // The stopped state leads to a written 1. The SEL buttons appear only after the poll, since
    // the panel waits for the device to report that state.
    click(panel->getTrimoraButton());
    EXPECT_EQ(trimoraWrites(), std::vector<int>{1});
    console.poll();
    EXPECT_TRUE(panel->getArmButton(0)->isVisible());
}

TEST_F(ZelSystemComponentWithoutInputControlTest, HasNoInputStripsNorTrimoraAndWritesNothingOfThem)
{
    // Without the model there are no strips at all: the count is 0, and even index 0 gives null
    // for the knob and the link button.
    ASSERT_EQ(console.interface().getInputControlModel(), nullptr);
    EXPECT_EQ(panel->getInputCount(), 0);
    EXPECT_EQ(panel->getGainKnob(0), nullptr);
    EXPECT_EQ(panel->getLinkButton(0), nullptr);
    EXPECT_EQ(panel->getTrimoraButton().getParentComponent(), nullptr);

    // Choosing a mode normally writes a Trimora stop as well. With no unit to take it, the mode
    // must still change and nothing may be sent.
    click(panel->getMixAndPanButton());
    EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::inputMixMode);
    EXPECT_TRUE(valuesWritten(console.trace(), inputUnit, trimoraSelector, 0).empty());
    // Laying out with no strips must work too: at 900 wide the big knob stays centred, at 900 / 2
    // = 450.
    panel->setSize(900, 900);
    EXPECT_EQ(panel->getBigKnob().getBounds().getCentreX(), 450);
}

TEST_F(ZelSystemComponentTest, TheTrimoraButtonWritesTheNextStateForEachStateItShows)
{
    struct Case
    {
        // The state the panel shows before the click, whether input 1 is armed, and the state the
        // click must write.
        int shown;
        bool armed;
        int written;
    };
    // Whether an input is armed decides only in states 1 and 5: armed asks for a start (2), not
    // armed goes back to stopped (0). A running state goes back to the set-up (3 to 1), and 7, a
    // state outside the known ones, is answered with 0.
    const Case cases[] = {
        {0, false, 1}, {1, false, 0}, {1, true, 2}, {2, true, 0}, {3, true, 1},
        {4, true, 0},  {5, false, 0}, {5, true, 2}, {7, true, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << (c.armed ? ", armed" : ""));
        // The arming is reported before the state, so the panel knows it when the click comes. One
        // armed input is enough; input 0 stays unarmed throughout.
        report(InputControlModel::INPUT_BIT_STATE, 1, c.armed ? 1u : 0u);
        reportTrimora(c.shown);
        ASSERT_EQ(panel->getTrimoraState(), c.shown);

        console.clearTrace();
        click(panel->getTrimoraButton());
        EXPECT_EQ(trimoraWrites(), std::vector<int>{c.written});
        // The button waits for the device.
        EXPECT_EQ(panel->getTrimoraState(), c.shown);
        // Still the old look: the click has written, but the toggle state follows the reported
        // state and not the mouse.
        EXPECT_EQ(panel->getTrimoraButton().getToggleState(), c.shown != 0);

        console.poll();
        EXPECT_EQ(panel->getTrimoraState(), c.written);
        EXPECT_EQ(panel->getTrimoraButton().getToggleState(), c.written != 0);
        // While running the lit text was red. After the step from 3 to 1 it has to be green again,
        // so the run's colour does not linger in the set-up.
        if (c.shown == 3)
            EXPECT_EQ(panel->getTrimoraButton().findColour(juce::TextButton::textColourOnId),
                      juce::Colour(0xff00ff00));
    }
}

TEST_F(ZelSystemComponentTest, EachReportedTrimoraStateShowsItsColoursFlashingAndKnob)
{
    using B = IlluminatedButton;
    // All written as ARGB with full opacity, to compare with getARGB().
    constexpr juce::uint32 white = 0xffffffff, green = 0xff00ff00, red = 0xffff0000, black = 0xff000000;
    struct Case
    {
        int state;
        // The Trimora button's text colours when unlit and lit. The flags further down say what is
        // enabled or visible, and whether the sweep timer runs.
        juce::uint32 offText, onText;
        B::ButtonFlashMode flash;
        bool knobEnabled, gainEnabled, armsVisible, armsEnabled, sweeping;
    };
    // Each row follows the one before it, as a run goes.
    const Case cases[] = {
        {1, white, green, B::noFlashing, false, false, true, true, false},
        {2, white, green, B::noFlashing, false, false, true, true, false},
        {3, white, red, B::flashWhileOn, true, false, true, false, true},
        {4, black, green, B::flashWhileOn, false, false, true, false, false},
        {5, black, red, B::noFlashing, false, false, true, true, false},
        {3, black, red, B::flashWhileOn, true, false, true, false, true},
        {0, white, green, B::noFlashing, true, true, false, false, false},
    };

    auto& trimora = panel->getTrimoraButton();
    auto& knob = panel->getBigKnob();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        // The order of the rows matters, since state 3 leaves the unlit text colour as it was:
        // white when it follows state 2, black when it follows state 5. Swapping rows would change
        // what is expected.
        reportTrimora(c.state);
        EXPECT_EQ(trimora.getToggleState(), c.state != 0);
        EXPECT_EQ(trimora.findColour(juce::TextButton::textColourOffId).getARGB(), c.offText);
        EXPECT_EQ(trimora.findColour(juce::TextButton::textColourOnId).getARGB(), c.onText);
        EXPECT_EQ(trimora.getFlashMode(), c.flash);
        EXPECT_EQ(knob.isEnabled(), c.knobEnabled);
        // The gain knobs are free only when Trimora is stopped. The SEL buttons show in the other
        // states but can be pressed only in 1, 2 and 5, so not during a run nor after a success.
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(panel->getGainKnob(i)->isEnabled(), c.gainEnabled);
            EXPECT_EQ(panel->getArmButton(i)->isVisible(), c.armsVisible);
            EXPECT_EQ(panel->getArmButton(i)->isEnabled(), c.armsEnabled);
        }
        EXPECT_EQ(panel->isTimerRunning(), c.sweeping);
        // During the sweep the big knob becomes a progress display with its own style and title,
        // and stays readable to a screen reader.
        if (c.sweeping)
        {
            EXPECT_EQ(knob.getSlider().getStyle(), ModernSlider::autoGainStyle);
            EXPECT_EQ(knob.getSlider().getTitle(), "Main knob Trimora listening");
            EXPECT_TRUE(knob.getSlider().isAccessible());
        }
        if (c.state == 1 || c.state == 5)
            EXPECT_FALSE(knob.getSlider().isAccessible());
        // The mode outlives the run; exactly one of the three buttons is lit.
        EXPECT_EQ(panel->getBigKnobMode(), ZelSystemComponent::outputVolumeMode);
        // Once a run is under way the Trimora button is the lit one, so the volume button goes
        // dark although its mode is kept for later.
        EXPECT_EQ(panel->getOutputVolumeButton().getToggleState(), c.state == 0);
    }
    // The last row reported stopped, which must undo all that the sweep changed on the slider.
    EXPECT_EQ(knob.getSlider().getStyle(), ModernSlider::dotBarStyle);
    EXPECT_EQ(knob.getSlider().getTitle(), "Main knob Output volume");
    EXPECT_TRUE(knob.getSlider().isAccessible());
}

TEST_F(ZelSystemComponentTest, TheSweepGoesRoundInTwentyFiveTicksAndStopsWithTheRun)
{
    reportTrimora(InputControlModel::SOUNDCHECK_RUNNING);
    auto& knob = panel->getBigKnob();
    // A sweep starts from 0, so the tick counts below are exact.
    EXPECT_EQ(knob.getParameterValue(), 0.0);
    for (int tick = 1; tick <= 24; ++tick)
        panel->timerCallback();
    // Each tick adds 0.04, so 24 ticks give 0.96 and 25 make a full round. The tolerance allows
    // for the rounding of repeated float additions.
    EXPECT_NEAR(panel->getTrimoraProgress(), 0.96f, 1.0e-4f);
    // Past the end it starts again from 0.
    for (int tick = 0; tick < 3; ++tick)
        panel->timerCallback();
    // After 27 ticks the sweep has passed its end. The limit is loose so that it holds whether
    // rounding puts the wrap on the 25th tick or on the one after.
    EXPECT_LT(panel->getTrimoraProgress(), 0.1f);
    EXPECT_EQ(knob.getParameterValue(), static_cast<double>(panel->getTrimoraProgress()));

    // Successful: the sweep's timer does not stay behind.
    reportTrimora(InputControlModel::SOUNDCHECK_SUCCESSFUL);
    // A tick made by hand after the run must change nothing: the progress keeps its value and the
    // timer is not started again.
    const auto progress = panel->getTrimoraProgress();
    panel->timerCallback();
    EXPECT_FALSE(panel->isTimerRunning());
    EXPECT_EQ(panel->getTrimoraProgress(), progress);
}

// The simulated ZEL 4 runs Trimora itself, as the test moves its time on: no report is made up here.
TEST_F(ZelSystemComponentTest, OnTheSimulatedDeviceARunSweepsThenFailsInSilenceOrSetsTheArmedGain)
{
    // Shared with the simulated meters, so that they and the Trimora run move on the same time.
    const auto clock = [this]
    {
        return deviceTimeMs;
    };
    auto& engine = console.engine();
    ASSERT_NE(engine.getTrimora(), nullptr);
    // Starts with no meters; each run below installs the ones it needs.
    engine.setMeters(nullptr);
    // One 5 ms tick of the polling: the state word is read whether or not anything is queued.
    const auto tick = [this]
    {
        // The update asks the device for its state and the poll then delivers the answer. The
        // simulated run changes the word by itself, so without the update there would be nothing
        // made up by the test to announce it.
        console.interface().getStateSynchroniser()->update();
        console.poll();
    };
    const auto runFor = [&](double ms)
    {
        // The time moves first, so the tick that follows already sees the state the device has
        // reached by then.
        deviceTimeMs += ms;
        tick();
    };
    auto& first = *panel->getGainKnob(0);
    auto& second = *panel->getGainKnob(1);
    // Input 1 gets a gain of its own, 30 * 256 raw and so 30.0 on the knob, to show that a run
    // leaves an unarmed input alone.
    report(InputControlModel::GAIN, 1, 30 * 256);

    click(panel->getTrimoraButton());
    tick();
    ASSERT_EQ(panel->getTrimoraState(), InputControlModel::SOUNDCHECK_SET_UP);
    // The click on the SEL button arms input 0 after the poll. With an input armed, the next click
    // on the Trimora button asks for a start instead of a stop.
    click(*panel->getArmButton(0));
    tick();
    ASSERT_TRUE(panel->getArmButton(0)->getToggleState());

    struct Run
    {
        // The name for the failure message, the meter signal the device will measure, and the
        // state the run must end in.
        const char* name;
        UacLib::SimulatedMeters::Mode meters;
        int outcome;
    };
    // Failed, a click starts the next run at once with the same input armed.
    const Run runs[] = {
        {"silent meters", UacLib::SimulatedMeters::Mode::silence, InputControlModel::SOUNDCHECK_FAILED},
        {"moving meters", UacLib::SimulatedMeters::Mode::moving, InputControlModel::SOUNDCHECK_SUCCESSFUL}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.name);
        // The meters are replaced before the click, so the run listens to them from its start.
        engine.setMeters(UacLib::SimulatedMeters::create(
            UacLib::SimulatedProducts::getDefinition(UacLib::SimulatedProduct::zel4), run.meters, clock));
        click(panel->getTrimoraButton());
        // The trace is not cleared in this test, so only the newest write counts here: the 2 that
        // asks for a start.
        ASSERT_EQ(trimoraWrites().back(), InputControlModel::SOUNDCHECK_START_REQUESTED);
        tick();
        // No device time has passed since the click, so the device still holds the request and has
        // not begun.
        EXPECT_EQ(panel->getTrimoraState(), InputControlModel::SOUNDCHECK_START_REQUESTED);

        runFor(UacLib::SimulatedTrimora::startDelayMs);
        EXPECT_EQ(panel->getTrimoraState(), InputControlModel::SOUNDCHECK_RUNNING);
        EXPECT_TRUE(panel->isTimerRunning()) << "the big knob sweeps";
        for (int sweep = 0; sweep < 5; ++sweep)
            panel->timerCallback();
        // Five ticks of 0.04 give 0.2. The second run expects the same figure, which also shows
        // that each sweep starts over from 0.
        EXPECT_NEAR(panel->getTrimoraProgress(), 0.2f, 1.0e-4f);
        // Holds in the second run too, because the failed first run has set no gain.
        EXPECT_EQ(first.getParameterValue(), 0.0) << "nothing set while the device listens";

        runFor(UacLib::SimulatedTrimora::runMs);
        EXPECT_EQ(panel->getTrimoraState(), run.outcome);
        EXPECT_FALSE(panel->isTimerRunning());
        EXPECT_EQ(second.getParameterValue(), 30.0) << "the input not armed keeps its gain";
    }

    // What the moving meters gave, within the knob's range, is what the armed input's knob shows.
    const auto gain = console.interface().getInputControlModel()->getParameter(InputControlModel::GAIN, 0);
    // Input 0 started at 0, so any other value was set by the successful run. The model keeps the
    // raw value and the knob shows it divided by 256.
    EXPECT_NE(gain, 0);
    EXPECT_EQ(first.getParameterValue(), gain / 256.0);
    EXPECT_GE(first.getParameterValue(), -8.0);
    EXPECT_LE(first.getParameterValue(), 50.0);

    // A click after success stops Trimora, and the gain knobs are the user's again.
    click(panel->getTrimoraButton());
    tick();
    // Success is left by a written 0, unlike failure, from where the loop above started a new run
    // directly.
    EXPECT_EQ(panel->getTrimoraState(), InputControlModel::SOUNDCHECK_STOPPED);
    EXPECT_TRUE(first.isEnabled());
}

TEST_F(ZelSystemComponentTest, EchoesAfterARunWaitForTheKnobToLeaveTheSweep)
{
    // While the big knob sweeps its range is 0 to 1, and it keeps that range after the run until
    // the device reports stopped. The test sends a value for the knob's own mode in that gap.
    constexpr int blendUnit = BlendMixerModel::unitId;
    struct Case
    {
        const char* what;
        ZelSystemComponent::BigKnobMode mode;
        int endState; // where the run ends before the device stops Trimora
        // The control that changes on the device, its raw value, and what the knob shows for it
        // afterwards. The volume is scaled, -20 * 256 giving -20.0, while blend and pan are taken
        // as they are.
        int unit, selector;
        std::uint32_t raw;
        double shown;
    };
    const Case cases[] = {
        {"volume after success", ZelSystemComponent::outputVolumeMode,
         InputControlModel::SOUNDCHECK_SUCCESSFUL, outputUnit, OutputControlModel::VOLUME,
         static_cast<std::uint32_t>(-20 * 256), -20.0},
        {"blend after failure", ZelSystemComponent::inputMixMode, InputControlModel::SOUNDCHECK_FAILED,
         blendUnit, BlendMixerModel::INPUT_DAW_BLEND, 100, 100.0},
        {"pan in the set-up after a run", ZelSystemComponent::inputPanMode,
         InputControlModel::SOUNDCHECK_SET_UP, blendUnit, BlendMixerModel::MONITOR_PAN, 30, 30.0},
    };

    auto& knob = panel->getBigKnob();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The mode is chosen through the buttons, as a user would, before the run starts. The
        // listening mode is no row of the table; its case only completes the switch.
        switch (c.mode)
        {
        case ZelSystemComponent::outputVolumeMode:
            click(panel->getOutputVolumeButton());
            break;
        case ZelSystemComponent::inputMixMode:
            click(panel->getMixAndPanButton());
            break;
        case ZelSystemComponent::inputPanMode:
            click(panel->getMixAndPanButton(), juce::ModifierKeys::altModifier);
            break;
        case ZelSystemComponent::trimoraListeningMode:
            break;
        }
        // Lets the answers to the click arrive before the run is reported, so none of them is
        // delivered in the middle of it.
        console.poll();
        ASSERT_EQ(panel->getBigKnobMode(), c.mode);

        reportTrimora(InputControlModel::SOUNDCHECK_RUNNING);
        for (int tick = 0; tick < 3; ++tick)
            panel->timerCallback();
        reportTrimora(c.endState);
        // Three ticks of 0.04 leave the knob at 0.12. This is the value it must hold while the
        // echo waits.
        const auto sweep = knob.getParameterValue();
        ASSERT_NEAR(sweep, 0.12, 1.0e-4);

        // Shown on the sweep's 0-1 range the echo would throw the ring to an end.
        console.engine().changeOnHardware(c.unit, static_cast<std::uint8_t>(c.selector), 0, le32(c.raw));
        console.poll();
        EXPECT_EQ(knob.getParameterValue(), sweep);

        // Stopped gives the knob back the range of its mode, and the waiting value is shown then.
        // The value comes from what the device reported during the gap, not from a new report.
        reportTrimora(InputControlModel::SOUNDCHECK_STOPPED);
        EXPECT_EQ(panel->getBigKnobMode(), c.mode);
        EXPECT_EQ(knob.getParameterValue(), c.shown);
    }
}

TEST_F(ZelSystemComponentTest, ArmVisibilityShowsTheSelButtonsOrHidesThemAndStopsTrimora)
{
    // Starts in a run so that a sweep timer is there to be stopped.
    reportTrimora(InputControlModel::SOUNDCHECK_RUNNING);
    ASSERT_TRUE(panel->isTimerRunning());
    console.clearTrace();

    // The SEL buttons show already during the run, so the first round repeats what is there; then
    // they are hidden and shown again.
    for (const bool visible : {true, false, true})
    {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        panel->setTrimoraArmVisibility(visible);
        EXPECT_FALSE(panel->isTimerRunning());
        for (int i = 0; i < 2; ++i)
        {
            // The gain knobs and the SEL buttons exclude each other: a gain can be turned only
            // while the SEL buttons are away.
            EXPECT_EQ(panel->getGainKnob(i)->isEnabled(), !visible);
            EXPECT_EQ(panel->getArmButton(i)->isVisible(), visible);
            EXPECT_EQ(panel->getArmButton(i)->isEnabled(), visible);
        }
        // Only hiding them stops Trimora on the device.
        EXPECT_EQ(trimoraWrites(), visible ? std::vector<int>{} : std::vector<int>{0});
        // Cleared in each round, so the stop written when hiding is not counted in the next one.
        console.clearTrace();
    }
}

TEST_F(ZelSystemComponentTest, AStoppedReportWritesStoppedOnceAndTheEchoEndsThere)
{
    reportTrimora(InputControlModel::SOUNDCHECK_RUNNING);
    console.clearTrace();

    // The panel answers the stopped report by writing 0 itself. The device echoes that write, and
    // if the panel answered the echo too, the two would go on for ever.
    reportTrimora(InputControlModel::SOUNDCHECK_STOPPED);
    EXPECT_EQ(trimoraWrites(), std::vector<int>{0});
    // Several polls give such a loop time to show. One write in the trace and an empty queue on
    // the device mean it has ended.
    for (int step = 0; step < 5; ++step)
        console.poll();
    EXPECT_EQ(trimoraWrites(), std::vector<int>{0});
    EXPECT_EQ(console.engine().getNumQueuedStateWords(), 0);
    EXPECT_EQ(panel->getTrimoraState(), 0);
}

TEST_F(ZelSystemComponentTest, SelButtonsFlashUntilAnInputIsArmed)
{
    // The set-up state makes the SEL buttons visible and pressable; with no input armed both of
    // them flash to ask for a choice.
    reportTrimora(InputControlModel::SOUNDCHECK_SET_UP);
    auto& first = *panel->getArmButton(0);
    auto& second = *panel->getArmButton(1);
    ASSERT_TRUE(first.isShowing());
    EXPECT_EQ(first.getFlashMode(), IlluminatedButton::flashWhileOff);
    EXPECT_EQ(second.getFlashMode(), IlluminatedButton::flashWhileOff);

    click(second);
    // Written at once but not yet shown: the button stays unlit, and the other keeps flashing,
    // until the poll brings the echo.
    EXPECT_EQ(valuesWritten(console.trace(), inputUnit, InputControlModel::INPUT_BIT_STATE, 1),
              std::vector<int>{1});
    EXPECT_FALSE(second.getToggleState());
    EXPECT_EQ(first.getFlashMode(), IlluminatedButton::flashWhileOff);
    console.poll();
    EXPECT_TRUE(second.getToggleState());
    EXPECT_FALSE(first.getToggleState());
    // One armed input ends the flashing of both buttons, although the first is still unlit.
    EXPECT_EQ(first.getFlashMode(), IlluminatedButton::noFlashing);
    EXPECT_EQ(second.getFlashMode(), IlluminatedButton::noFlashing);

    // Another bit of the word (instrument input) leaves the SEL state alone.
    report(InputControlModel::INPUT_BIT_STATE, 0, 0b10);
    EXPECT_FALSE(first.getToggleState());
    EXPECT_EQ(first.getFlashMode(), IlluminatedButton::noFlashing);

    console.clearTrace();
    click(second);
    // Bit 0 is the SEL bit, and here it was the only one set for this input, so disarming writes
    // the whole word as 0.
    EXPECT_EQ(valuesWritten(console.trace(), inputUnit, InputControlModel::INPUT_BIT_STATE, 1),
              std::vector<int>{0});
    console.poll();
    EXPECT_FALSE(second.getToggleState());
    // With no input armed any more both buttons ask for a choice again.
    EXPECT_EQ(first.getFlashMode(), IlluminatedButton::flashWhileOff);
    EXPECT_EQ(second.getFlashMode(), IlluminatedButton::flashWhileOff);
}

TEST_F(ZelSystemComponentTest, InputButtonsWriteTheOppositeAndChangeOnlyWithTheEcho)
{
    // Needed for the SEL rows: those buttons can be clicked in the set-up but are hidden while
    // Trimora is stopped.
    reportTrimora(InputControlModel::SOUNDCHECK_SET_UP);
    struct Case
    {
        const char* name;
        // A pointer to the panel's getter, so that one loop can press three kinds of button on
        // either input.
        IlluminatedButton* (ZelSystemComponent::*button)(int) const;
        int selector;
    };
    const Case cases[] = {{"48V", &ZelSystemComponent::getPhantomButton, InputControlModel::PHANTOM_POWER},
                          {"mute", &ZelSystemComponent::getMuteButton, InputControlModel::MUTE},
                          {"SEL", &ZelSystemComponent::getArmButton, InputControlModel::INPUT_BIT_STATE}};

    for (const auto& c : cases)
        for (int input : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << c.name << " " << input);
            auto& button = *((*panel).*c.button)(input);
            // The buttons start unlit, so the first click writes 1 and the second, after the echo,
            // writes 0 and leaves the button as it was found.
            for (int expected : {1, 0})
            {
                console.clearTrace();
                click(button);
                EXPECT_EQ(valuesWritten(console.trace(), inputUnit, c.selector, input),
                          std::vector<int>{expected});
                EXPECT_TRUE(valuesWritten(console.trace(), inputUnit, c.selector, 1 - input).empty());
                // Before the echo the button still shows the opposite of what was written: lit
                // while 0 is on its way, unlit while 1 is.
                EXPECT_EQ(button.getToggleState(), expected == 0);
                console.poll();
                EXPECT_EQ(button.getToggleState(), expected == 1);
                // The echo is not written again.
                EXPECT_EQ(valuesWritten(console.trace(), inputUnit, c.selector, input),
                          std::vector<int>{expected});
            }
        }

    // The output mute, likewise.
    auto& mute = panel->getOutputMuteButton();
    console.clearTrace();
    click(mute);
    EXPECT_EQ(valuesWritten(console.trace(), outputUnit, OutputControlModel::MUTE, 0), std::vector<int>{1});
    EXPECT_FALSE(mute.getToggleState());
    console.poll();
    EXPECT_TRUE(mute.getToggleState());
}

TEST_F(ZelSystemComponentTest, DeviceReportsAreShownWithoutBeingWrittenBack)
{
    // The blend mode lets the blend report reach the big knob. Choosing it writes a Trimora stop,
    // so the answer is polled and the trace cleared before the reports begin.
    click(panel->getMixAndPanButton());
    console.poll();
    console.clearTrace();

    for (int input : {0, 1})
    {
        // Gains are reported as 24 * 256 and shown as 24.0; the other three controls are reported
        // as 1 and light their buttons.
        report(InputControlModel::PHANTOM_POWER, input, 1);
        report(InputControlModel::GAIN, input, 24 * 256);
        report(InputControlModel::MUTE, input, 1);
        report(InputControlModel::INPUT_BIT_STATE, input, 1);
        EXPECT_TRUE(panel->getPhantomButton(input)->getToggleState());
        EXPECT_TRUE(panel->getMuteButton(input)->getToggleState());
        EXPECT_TRUE(panel->getArmButton(input)->getToggleState());
        EXPECT_EQ(panel->getGainKnob(input)->getParameterValue(), 24.0);
    }
    auto& engine = console.engine();
    // These are all queued on the device first and arrive together in the one poll below.
    engine.changeOnHardware(outputUnit, OutputControlModel::MUTE, 0, le32(1));
    engine.changeOnHardware(outputUnit, OutputControlModel::VOLUME, 0,
                            le32(static_cast<std::uint32_t>(-2560)));
    engine.changeOnHardware(BlendMixerModel::unitId, BlendMixerModel::INPUT_DAW_BLEND, 0, le32(12));
    engine.changeOnHardware(BlendMixerModel::unitId, BlendMixerModel::MONITOR_PAN, 0, le32(80));
    console.poll();
    EXPECT_TRUE(panel->getOutputMuteButton().getToggleState());
    // In the blend mode the knob shows the 12. The volume of -10 dB and the pan of 80 that were
    // reported with it must not replace it.
    EXPECT_EQ(panel->getBigKnob().getParameterValue(), 12.0);

    // The mixer's channels answer a mute with crosspoints of their own (and a link with a link,
    // so none is reported here); the panel's units hear nothing.
    for (const auto& record : console.trace())
        if ((record.bmRequestType & 0x80) == 0)
            EXPECT_EQ(std::count(std::begin(panelUnits), std::end(panelUnits), record.wIndex >> 8), 0)
                << "a write to unit " << (record.wIndex >> 8);
}

TEST_F(ZelSystemComponentTest, AGainTurnOnALinkedInputShowsOnThePartnerWithoutWritingIt)
{
    auto& first = *panel->getGainKnob(0);
    auto& second = *panel->getGainKnob(1);
    // Gives the partner a value that the first turn below does not use, so a change on it would be
    // seen.
    report(InputControlModel::GAIN, 1, 10 * 256);
    ASSERT_EQ(second.getParameterValue(), 10.0);

    // Unlinked: the partner stays.
    console.clearTrace();
    first.getSlider().setValue(20.0, juce::sendNotificationSync);
    EXPECT_EQ(valuesWritten(console.trace(), inputUnit, InputControlModel::GAIN, 0),
              std::vector<int>{20 * 256});
    EXPECT_EQ(second.getParameterValue(), 10.0);

    // The device keeps a link flag for each input, so a linked pair is reported as two values.
    report(InputControlModel::LINK, 0, 1);
    report(InputControlModel::LINK, 1, 1);
    ASSERT_TRUE(panel->getLinkButton(0)->getState());
    // Tried from both sides, since either knob of a linked pair may be the one that is turned.
    for (auto [touched, partner] : {std::pair{&second, &first}, std::pair{&first, &second}})
    {
        console.clearTrace();
        const int touchedInput = touched == &first ? 0 : 1;
        touched->getSlider().setValue(33.0, juce::sendNotificationSync);
        EXPECT_EQ(valuesWritten(console.trace(), inputUnit, InputControlModel::GAIN, touchedInput),
                  std::vector<int>{33 * 256});
        EXPECT_TRUE(
            valuesWritten(console.trace(), inputUnit, InputControlModel::GAIN, 1 - touchedInput).empty());
        // No poll has taken place, so the partner followed the turn on the panel itself and not a
        // report from the device.
        EXPECT_EQ(partner->getParameterValue(), 33.0);
        // Moves both knobs away from 33, so that turning the other one to 33 next is a real
        // change. A slider set to the value it already has would send no notification.
        touched->getSlider().setValue(12.0, juce::sendNotificationSync);
    }

    // The link button asks the device for the opposite and waits for it.
    console.clearTrace();
    click(panel->getLinkButton(0)->getLinkButton());
    EXPECT_EQ(valuesWritten(console.trace(), inputUnit, InputControlModel::LINK, 0), std::vector<int>{0});
    // The 0 has been written but not polled, so the button still shows the link.
    EXPECT_TRUE(panel->getLinkButton(0)->getState());
}

TEST_F(ZelSystemComponentTest, TheLinkButtonLinksAndUnlinksBothInputsOfTheLoopBackMixer)
{
    auto& left = channel(0);
    auto& right = channel(1);
    // The two sides start with different volumes and only the left is cut, so the link has
    // something to bring together on the right side.
    left.setAllVolumesDB(-20.0);
    right.setAllVolumesDB(-30.0);
    click(*panel->getMuteButton(0));
    console.poll();
    ASSERT_TRUE(left.getCut());
    // Reads the value from the simulated device and not from the model, so it proves that the
    // crosspoint was really written. The mixer unit and the control number depend on the output.
    const auto crosspointOnDevice = [this](int input, int output)
    {
        auto& mixer = console.mixer();
        auto* unit = mixer.getMixerUnit(static_cast<unsigned int>(output));
        const auto number = unit->calculateMixerControlNumber(
            static_cast<std::uint8_t>(input),
            static_cast<std::uint8_t>(mixer.getMixerUnitOutputChannel(static_cast<unsigned int>(output))));
        return console.engine().getValue(unit->getId(), 1, number);
    };

    // One click has to link the input control's gains and the mixer's channels alike; the poll
    // brings back the answers for both.
    click(panel->getLinkButton(0)->getLinkButton());
    console.poll();

    EXPECT_TRUE(panel->getLinkButton(0)->getState());
    zeltest::expectLinkedPair(left, right);
    EXPECT_TRUE(right.getCut()) << "the pair's strip shows the left side's cut";
    for (int output : {0, 1})
        EXPECT_EQ(crosspointOnDevice(1, output), (std::vector<std::uint8_t>{0x00, 0x80})) << output;
    // Both inputs are linked on the device, so either gain knob shows on the other.
    EXPECT_EQ(console.engine().getIntValue(inputUnit, InputControlModel::LINK, 1), 1);
    // Turns the right knob without a poll: the left one follows only if the panel regards the pair
    // as linked.
    panel->getGainKnob(1)->getSlider().setValue(17.0, juce::sendNotificationSync);
    EXPECT_EQ(panel->getGainKnob(0)->getParameterValue(), 17.0);

    click(panel->getLinkButton(0)->getLinkButton());
    console.poll();

    EXPECT_FALSE(panel->getLinkButton(0)->getState());
    zeltest::expectUnlinkedPair(left, right);
    // Unlinking must clear the flag on both inputs, or the device would be left with half a pair.
    EXPECT_EQ(console.engine().getIntValue(inputUnit, InputControlModel::LINK, 0), 0);
    EXPECT_EQ(console.engine().getIntValue(inputUnit, InputControlModel::LINK, 1), 0);
}

TEST_F(ZelSystemComponentTest, TheRingFollowsTheLouderBlendInput)
{
    auto* blend = console.interface().getBlendMixerModel();
    auto& knob = panel->getBigKnob();
    // The value display ends; the ring takes over.
    knob.timerCallback();
    // The big knob shows either its value or the meter ring. Its timer callback ends the value
    // display, and without that the meter levels would not be what is displayed.
    ASSERT_TRUE(knob.isShowingRing());

    struct Case
    {
        float first, second, expected;
    };
    // The ring may fall 8 dB a tick: a lone later input would have pulled it down.
    const Case cases[] = {{-10.0f, -30.0f, -10.0f}, {-40.0f, -6.0f, -6.0f}, {-20.0f, -60.0f, -20.0f}};
    for (const auto& c : cases)
        for (bool inOrder : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << c.first << " and " << c.second << (inOrder ? "" : ", reversed"));
            // Each pair is sent in both orders, because a ring that took the last level it heard
            // would pass in one order and fail in the other.
            const int firstIndex = inOrder ? 0 : 1;
            blend->sendNotification(BlendMixerModel::METER_LEVEL, firstIndex, c.first);
            blend->sendNotification(BlendMixerModel::METER_LEVEL, 1 - firstIndex, c.second);
            // Ten ticks allow a fall of 80 dB, far more than any step between cases, so the ring
            // has settled. Going from -6 to -20 needs 14 dB, which is two ticks.
            for (int tick = 0; tick < 10; ++tick)
                console.stepMeters();
            EXPECT_EQ(knob.getDisplayedMeterLevel(), c.expected);
        }

    // Inputs beyond the two, and other parameters, reach nothing.
    blend->sendNotification(BlendMixerModel::METER_LEVEL, 2, 0.0);
    // The 0.0 sent here lies above the -20 shown, so if one of these were taken as an input's
    // level the ring would rise.
    blend->sendNotification(BlendMixerModel::METER_LEVEL, -1, 0.0);
    blend->sendNotification(BlendMixerModel::INPUT_DAW_BLEND, 0, 0.0);
    console.stepMeters();
    EXPECT_EQ(knob.getDisplayedMeterLevel(), -20.0f);
}

TEST_F(ZelSystemComponentTest, GainMetersReachTheirOwnRingsOnly)
{
    auto* inputs = console.interface().getInputControlModel();
    auto& first = *panel->getGainKnob(0);
    auto& second = *panel->getGainKnob(1);
    // Ends the value display on both gain knobs, so their rings show the meter levels.
    first.timerCallback();
    second.timerCallback();

    inputs->sendNotification(InputControlModel::METER_LEVEL, 0, -12.0);
    inputs->sendNotification(InputControlModel::METER_LEVEL, 1, -3.0);
    // Beyond the inputs and outputs: ignored, not a crash.
    for (int c : {2, 7, -1})
    {
        // Called on the panel directly, past the models, so the indexes reach its own range
        // checks. The value 1 would light a button or change a state if it were applied to a strip
        // by mistake.
        for (auto parameter :
             {InputControlModel::METER_LEVEL, InputControlModel::GAIN, InputControlModel::LINK,
              InputControlModel::INPUT_BIT_STATE, InputControlModel::PHANTOM_POWER})
            panel->parameterChanged(inputs, parameter, c, 1);
        panel->parameterChanged(console.interface().getOutputControlModel(), OutputControlModel::MUTE, c, 1);
    }
    // Names of a channel that has no strip on this panel, and of no channel at all, must be passed
    // over as well.
    panel->parameterChanged(&channel(4), InputChannelModel::NAME, juce::var("DAW"));
    panel->parameterChanged(nullptr, InputChannelModel::NAME, juce::var("DAW"));

    // Enough ticks for both rings to reach their levels. Different levels on the two inputs show a
    // mix-up between them.
    for (int tick = 0; tick < 20; ++tick)
        console.stepMeters();
    EXPECT_EQ(first.getDisplayedMeterLevel(), -12.0f);
    EXPECT_EQ(second.getDisplayedMeterLevel(), -3.0f);
    EXPECT_FALSE(panel->getOutputMuteButton().getToggleState());
    EXPECT_FALSE(panel->getLinkButton(0)->getState());
}

TEST_F(ZelSystemComponentTest, TitlesFollowTheInputNamesAndTheLink)
{
    const auto titlesOf = [this](int input)
    {
        // Collected in a fixed order, phantom, mute, SEL and gain, which the expected list below
        // follows.
        return juce::StringArray{
            panel->getPhantomButton(input)->getTitle(), panel->getMuteButton(input)->getTitle(),
            panel->getArmButton(input)->getTitle(), panel->getGainKnob(input)->getSlider().getTitle()};
    };
    const auto expected = [](const juce::String& name)
    {
        return juce::StringArray{name + " phantom power", name + " mute", name + " for trimora",
                                 name + " gain"};
    };
    auto& link = panel->getLinkButton(0)->getLinkButton();

    // The names the device starts with are read and not assumed, but the first must not be empty,
    // or the titles would prove little.
    const auto first = channel(0).getName(), second = channel(1).getName();
    ASSERT_TRUE(first.isNotEmpty());
    EXPECT_EQ(titlesOf(0), expected(first));
    EXPECT_EQ(titlesOf(1), expected(second));
    EXPECT_EQ(link.getTitle(), first + " + " + second + " link");

    // A new name reaches the titles at once, without a poll, and only those of its own strip and
    // of the shared link button.
    channel(0).setName("Vox");
    EXPECT_EQ(titlesOf(0), expected("Vox"));
    EXPECT_EQ(titlesOf(1), expected(second));
    EXPECT_EQ(link.getTitle(), "Vox + " + second + " link");

    report(InputControlModel::LINK, 0, 1);
    report(InputControlModel::LINK, 1, 1);
    // Two reported links make the channels a stereo pair. The left channel's name then stands for
    // both, with the side added in each strip's titles, and the link button names the pair once.
    ASSERT_EQ(channel(0).getMode(), InputChannelModel::STEREO_LEFT);
    EXPECT_EQ(link.getTitle(), "Vox link");
    EXPECT_EQ(titlesOf(0), expected("Vox left"));
    EXPECT_EQ(titlesOf(1), expected("Vox right"));

    // Other news of the channel leaves the titles alone.
    panel->getPhantomButton(0)->setTitle("unchanged");
    // The title set by hand acts as a marker: a panel that rebuilt its titles on any change of the
    // channel would overwrite it.
    channel(0).setCut(true);
    EXPECT_EQ(panel->getPhantomButton(0)->getTitle(), "unchanged");
}

TEST_F(ZelSystemComponentTest, AVolumeEchoIsShownExactlyInTheOutputModeOnly)
{
    const int raw = -2637; // -10.30078125 dB
    auto& knob = panel->getBigKnob();
    console.engine().changeOnHardware(outputUnit, OutputControlModel::VOLUME, 0,
                                      le32(static_cast<std::uint32_t>(raw)));
    console.poll();
    // The raw value does not fall on a round decibel figure, so the comparison would fail if the
    // knob rounded the echo.
    EXPECT_EQ(knob.getParameterValue(), raw / 256.0);

    click(panel->getMixAndPanButton());
    // The volume report of -512 must leave this value alone while the blend is shown.
    const auto blend = knob.getParameterValue();
    console.engine().changeOnHardware(outputUnit, OutputControlModel::VOLUME, 0,
                                      le32(static_cast<std::uint32_t>(-512)));
    console.poll();
    EXPECT_EQ(knob.getParameterValue(), blend);

    click(panel->getOutputVolumeButton());
    // The report was not lost: on returning to the volume the knob shows the latest value from the
    // model, -512 / 256 = -2.0.
    EXPECT_EQ(knob.getParameterValue(), -2.0);
}

TEST_F(ZelSystemComponentTest, TheOutputKnobAndMuteShowOnlyTheChannelTheyWrite)
{
    struct Case
    {
        // The control and channel that change on the device, and whether the panel should show the
        // change.
        OutputControlModel::OutputControlParameter parameter;
        int channel;
        bool shown;
    };
    const Case cases[] = {
        {OutputControlModel::VOLUME, 0, true},
        {OutputControlModel::VOLUME, 1, false},
        {OutputControlModel::MUTE, 0, true},
        {OutputControlModel::MUTE, 1, false},
    };
    auto& knob = panel->getBigKnob();
    auto& mute = panel->getOutputMuteButton();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << ", channel " << c.channel);
        // Read anew in each row, because the rows shown by the panel move the starting point of
        // the next one.
        const double knobBefore = knob.getParameterValue();
        const bool muteBefore = mute.getToggleState();
        const bool isVolume = c.parameter == OutputControlModel::VOLUME;
        // The new value always differs from the one shown, so a wrongly displayed change cannot go
        // unnoticed. The volume goes 5 dB lower: from -5.0 on the knob the raw value is -1280 -
        // 1280 = -2560. The mute is flipped.
        const auto raw = isVolume ? static_cast<std::uint32_t>(static_cast<int>(knobBefore * 256) - 1280)
                                  : static_cast<std::uint32_t>(muteBefore ? 0 : 1);
        console.engine().changeOnHardware(outputUnit, static_cast<std::uint8_t>(c.parameter),
                                          static_cast<std::uint16_t>(c.channel), le32(raw));
        console.poll();
        // Both controls are checked in each row, so a volume report that changed the mute, or the
        // other way round, would fail too.
        EXPECT_EQ(knob.getParameterValue() != knobBefore, c.shown && isVolume);
        EXPECT_EQ(mute.getToggleState() != muteBefore, c.shown && !isVolume);
    }

    // What the buttons and the knob write goes to that same channel.
    console.clearTrace();
    click(mute);
    knob.getSlider().setValue(-20.0, juce::sendNotificationSync);
    EXPECT_EQ(valuesWritten(console.trace(), outputUnit, OutputControlModel::MUTE, 0).size(), 1u);
    EXPECT_EQ(valuesWritten(console.trace(), outputUnit, OutputControlModel::VOLUME, 0),
              std::vector<int>{-20 * 256});
    EXPECT_TRUE(valuesWritten(console.trace(), outputUnit, OutputControlModel::MUTE, 1).empty());
    EXPECT_TRUE(valuesWritten(console.trace(), outputUnit, OutputControlModel::VOLUME, 1).empty());
}

TEST_F(ZelSystemComponentTest, AReopenedPanelShowsTheVolumeItWroteAndTurnsOnFromThere)
{
    panel->getBigKnob().getSlider().setValue(-20.0, juce::sendNotificationSync);
    console.poll();
    auto& outputs = *console.interface().getOutputControlModel();
    // The panel writes the volume to channel 0 alone, -20 * 256, and channel 1 stays at 0. A
    // reopened panel that read channel 1 would show 0 and the next turn would jump by 20 dB.
    ASSERT_EQ(outputs.getParameter(OutputControlModel::VOLUME, 0), -20 * 256);
    ASSERT_EQ(outputs.getParameter(OutputControlModel::VOLUME, 1), 0);

    // The old panel is taken out of the window first. The assignment then builds the new panel
    // before it deletes the old one, so for a moment both exist on the same interface.
    window.removeAllChildren();
    panel = std::make_unique<ZelSystemComponent>(&console.interface());
    window.addAndMakeVisible(*panel);
    auto& knob = panel->getBigKnob();
    // No poll has run since the panel was built, so the value comes from what the model already
    // holds.
    EXPECT_EQ(knob.getParameterValue(), -20.0);

    // A small turn stays near where the knob stood: no jump in loudness.
    console.clearTrace();
    knob.getSlider().setValue(knob.getParameterValue() + 0.5, juce::sendNotificationSync);
    // -19.5 dB is -19.5 * 256 = -4992, written here as -39 * 128 to stay in whole numbers.
    EXPECT_EQ(valuesWritten(console.trace(), outputUnit, OutputControlModel::VOLUME, 0),
              std::vector<int>{-39 * 128});
}

TEST_F(ZelSystemComponentTest, BlendIconsFadeInWithTheMixDisplayAndOutWhenItTimesOut)
{
    auto& knob = panel->getBigKnob();
    auto& microphone = panel->getMicrophoneIcon();
    auto& screen = panel->getScreenIcon();
    const auto alphaReaches = [&](float alpha)
    {
        // The fades need the message loop to run. The helper runs it until both icons have the
        // wanted alpha, and the result says whether they got there.
        return zeltest::runMessageLoopUntil(
            [&] { return microphone.getAlpha() == alpha && screen.getAlpha() == alpha; });
    };

    click(panel->getMixAndPanButton());
    // The flag changes at once with the click, while the alpha only follows as the fade proceeds;
    // hence the two kinds of check.
    EXPECT_TRUE(panel->areMixIconsVisible());
    EXPECT_TRUE(microphone.isVisible());
    EXPECT_TRUE(alphaReaches(1.0f));

    // Ends the big knob's value display by hand, as its timer would, and the icons have to leave
    // with it.
    knob.timerCallback();
    EXPECT_FALSE(panel->areMixIconsVisible());
    EXPECT_TRUE(alphaReaches(0.0f));

    // The device's blend shows the value again, and the icons with it.
    console.engine().changeOnHardware(BlendMixerModel::unitId, BlendMixerModel::INPUT_DAW_BLEND, 0, le32(90));
    console.poll();
    EXPECT_EQ(knob.getParameterValue(), 90.0);
    // The report alone brings back the value display, so the icons return without any click.
    EXPECT_TRUE(panel->areMixIconsVisible());
    EXPECT_TRUE(alphaReaches(1.0f));

    // The pan and the output volume do without them.
    click(panel->getMixAndPanButton(), juce::ModifierKeys::altModifier);
    EXPECT_FALSE(panel->areMixIconsVisible());
    click(panel->getOutputVolumeButton());
    knob.timerCallback();
    // A new value in the output volume mode opens the value display again, but the icons belong to
    // the blend and must stay away.
    knob.setParameterValue(-20.0);
    EXPECT_FALSE(panel->areMixIconsVisible());
    EXPECT_TRUE(alphaReaches(0.0f));
}

TEST_F(ZelSystemComponentTest, PresetScreensOpenOverThePanel)
{
    panel->showSavePresetUI();
    auto& screens = panel->getPresetScreens();
    EXPECT_TRUE(screens.isVisible());
    EXPECT_EQ(screens.getBounds(), panel->getLocalBounds());
    EXPECT_EQ(screens.getViewState(), FileManagementComponent::SAVE_PRESET_SHOWN);
    // JUCE draws the last child on top, so this index means the screens cover the other parts of
    // the panel.
    EXPECT_EQ(panel->getIndexOfChildComponent(&screens), panel->getNumChildComponents() - 1);
    screens.close();
    // Closing finishes later on the message loop, so the test waits for it before the fixture
    // deletes the panel.
    zeltest::runMessageLoopUntil([&] { return !screens.isClosePending(); });
}

//==============================================================================
/** A menu bar with one menu, as the product windows carry above their content. */
class OneMenuBar : public juce::MenuBarModel
{
public:
    // A single named menu gives the window a bar whose height the test can measure; the menu's
    // contents are not used.
    juce::StringArray getMenuBarNames() override { return {"File"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
};

using ZelSystemComponentWindowTest = zeltest::AssertionFreeTest;

TEST_F(ZelSystemComponentWindowTest, TheFactorysWindowZeroKeepsThePanelSquareWithinItsLimits)
{
    zeltest::ConsoleFixture zel4(UacLib::SimulatedProduct::zel4);
    // Declared before the window that receives its address, so it is still there when the window
    // is deleted.
    OneMenuBar menu;
    const auto& definition =
        zel4.interface().getProductDefinition().getWindowDefinition(VyxTypes::MAIN_WINDOW);
    // Goes through the product's factory and not the panel's constructor, so the window type, the
    // content and the size limits are those the product definition asks for.
    auto built = zel4.productFactory().buildWindow(VyxTypes::MAIN_WINDOW, definition, &menu,
                                                   VyxTypes::GUI_STYLE_ZEL, [] {});
    auto* window = dynamic_cast<FixedSizeWindow*>(built.get());
    // Both casts are checked before use: the factory returns a more general type, and a different
    // window or content would give null here.
    ASSERT_NE(window, nullptr);
    window->showInPlace();
    auto* panel = dynamic_cast<ZelSystemComponent*>(window->getWindowContentComponent());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidth(), ZelSystemComponent::defaultSize);
    EXPECT_EQ(panel->getHeight(), ZelSystemComponent::defaultSize);
    EXPECT_TRUE(window->isResizable());
    // The space the window keeps above its content. It must be more than 0, or the position checks
    // in the loop would not show that the bar has room.
    const int menuBarHeight = window->getContentComponentBorder().getTop();
    ASSERT_GT(menuBarHeight, 0);

    struct Drag
    {
        int width, height;
        // Where the other side or the bar decides the exact result, only a range is given.
        int atLeast, atMost; // the panel's side
    };
    // One very wide drag, one very tall, one far too large and one far too small. The large one
    // must end above the default 653, so at least 654, and the small one at exactly 400.
    const Drag drags[] = {
        {1500, 700, 400, 980}, {500, 1400, 400, 980}, {5000, 5000, 654, 980}, {50, 50, 400, 400}};
    for (const auto& d : drags)
    {
        SCOPED_TRACE(testing::Message() << d.width << " x " << d.height);
        // The four flags are top, left, bottom and right, so this acts like a drag of the lower
        // right corner. It goes through the constrainer, since setting the size directly would not
        // apply the limits in the same way.
        window->getConstrainer()->setBoundsForComponent(
            window, window->getBounds().withSize(d.width, d.height), false, false, true, true);
        EXPECT_EQ(panel->getWidth(), panel->getHeight());
        EXPECT_GE(panel->getWidth(), d.atLeast);
        EXPECT_LE(panel->getWidth(), d.atMost);
        // The menu bar stays above the panel, within the window.
        EXPECT_EQ(panel->getY(), menuBarHeight);
        // What the window adds in height is just its border, so no strip is left empty below the
        // panel and none of it is cut off.
        EXPECT_EQ(window->getHeight() - panel->getHeight(),
                  window->getContentComponentBorder().getTopAndBottom());
    }
    // The window and its panel are deleted here, while the menu and the console they refer to
    // still exist.
    built.reset();
}

//==============================================================================
class ZelSystemComponentSnapshotTest : public zeltest::AssertionFreeTest
{
protected:
    // Deletes the panel before the console whose interface it holds a pointer to.
    ~ZelSystemComponentSnapshotTest() override { panel.reset(); }

    void reportTrimora(int state)
    {
        // The same two steps as in the other fixture: change the state on the device, then poll so
        // the panel hears of it.
        console.engine().changeOnHardware(inputUnit, trimoraSelector, 0,
                                          le32(static_cast<std::uint32_t>(state)));
        console.poll();
    }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel4};
    // Declared after the console because its initialiser uses it. There is no window here; the
    // snapshots are taken from the component itself.
    std::unique_ptr<ZelSystemComponent> panel = std::make_unique<ZelSystemComponent>(&console.interface());
};

TEST_F(ZelSystemComponentSnapshotTest, TheControlPanelAtItsDefaultAndLargestSize)
{
    // The panel's own background colour serves as the reference for whether a pixel has been drawn
    // on or left empty.
    const auto background = panel->findColour(CustomColourIds::panelBackgroundColourId).getARGB();
    for (int size : {653, 980})
    {
        SCOPED_TRACE(size);
        panel->setSize(size, size);
        // Each size gets its own file name, so the second snapshot does not replace the first.
        const auto image = zeltest::writeSnapshot(*panel, size == 653 ? "zel4-control" : "zel4-control-980");
        ASSERT_EQ(image.getWidth(), size);

        const auto knob = panel->getBigKnob().getBounds();
        // One pixel of tolerance, because 653 is odd and has no whole middle: 653 / 2 gives 326.
        EXPECT_NEAR(knob.getCentreX(), size / 2, 1);
        EXPECT_LT(knob.getBottom(), panel->getTrimoraButton().getY());
        // The two strips mirror each other about the knob.
        const auto left = panel->getGainKnob(0)->getBounds(), right = panel->getGainKnob(1)->getBounds();
        // The gap left of the first knob is compared with the gap right of the second, again
        // within a pixel for rounding.
        EXPECT_NEAR(left.getX(), size - right.getRight(), 1);
        EXPECT_EQ(left.getY(), right.getY());
        EXPECT_LT(left.getRight(), knob.getCentreX());
        // Buttons sit below their knobs, the link under both strips' buttons.
        EXPECT_GT(panel->getPhantomButton(0)->getY(), left.getCentreY());
        // The - 1 lets the link button start exactly where the button above it ends, without any
        // gap.
        EXPECT_GT(panel->getLinkButton(0)->getY(), panel->getPhantomButton(0)->getBottom() - 1);

        EXPECT_EQ(zeltest::pixelArgb(image, 3, 3), background);
        EXPECT_EQ(zeltest::pixelArgb(image, size - 3, size - 3), background);
        // The knob and the buttons are drawn, not left as background.
        EXPECT_NE(zeltest::pixelArgb(image, knob.getCentreX(), knob.getCentreY()), background);
        // Child bounds are relative to their parent, and they serve here as positions in the
        // picture of the whole panel.
        const auto volume = panel->getOutputVolumeButton().getBounds().getCentre();
        EXPECT_NE(zeltest::pixelArgb(image, volume.x, volume.y + 1), background);
        const auto trimora = panel->getTrimoraButton().getBounds();
        EXPECT_NE(zeltest::pixelArgb(image, trimora.getX() + 6, trimora.getCentreY()), background);
    }
}

TEST_F(ZelSystemComponentSnapshotTest, TrimoraRunningShowsTheSweepPartWayAndTheSelButtons)
{
    // Queued without a poll of its own; the arming arrives with the poll inside the next report,
    // before the run starts.
    console.engine().changeOnHardware(inputUnit, InputControlModel::INPUT_BIT_STATE, 0, le32(1));
    // Goes through the set-up state first, the order in which a real run reaches the running
    // state.
    reportTrimora(InputControlModel::SOUNDCHECK_SET_UP);
    reportTrimora(InputControlModel::SOUNDCHECK_RUNNING);
    for (int tick = 0; tick < 10; ++tick)
        panel->timerCallback();
    // Ten ticks of 0.04 leave the ring at 0.4, so the picture shows it part of the way round.
    ASSERT_NEAR(panel->getTrimoraProgress(), 0.4f, 1.0e-4f);

    const auto image = zeltest::writeSnapshot(*panel, "zel4-trimora-running");
    const auto background = panel->findColour(CustomColourIds::panelBackgroundColourId).getARGB();
    for (int i = 0; i < 2; ++i)
    {
        auto& arm = *panel->getArmButton(i);
        EXPECT_TRUE(arm.isVisible());
        // During a run the SEL buttons can be seen but not pressed, and only the armed input 0 is
        // lit.
        EXPECT_FALSE(arm.isEnabled());
        EXPECT_EQ(arm.getToggleState(), i == 0);
        const auto centre = arm.getBounds().getCentre();
        // A disabled button must still be drawn, so its centre differs from the background on both
        // inputs.
        EXPECT_NE(zeltest::pixelArgb(image, centre.x, centre.y), background);
    }
    EXPECT_TRUE(panel->getTrimoraButton().getToggleState());
}

} // namespace
