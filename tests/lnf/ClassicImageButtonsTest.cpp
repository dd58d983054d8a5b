/*
 * Checks which artwork the classic buttons, lamps, vents and lines show, and that they draw it in
 * the right place and size. Tables pair a factory with the expected result; each test builds a
 * fresh component, puts it into a look and compares both the chosen image and the painted pixels
 * with ClassicArtwork. The looks are set directly on the button, so no mouse is involved. Further
 * tests cover names and sizes, label texts, toggling on a click, which needs the message loop, and
 * the LED's status mapping.
 */
#include <array>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "LnfTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/controls/AltMonButton.h"
#include "ui/controls/BrowseButton.h"
#include "ui/controls/CancelButton.h"
#include "ui/controls/ChannelLinkButton.h"
#include "ui/controls/ChannelMuteButton.h"
#include "ui/controls/ChannelPolarityButton.h"
#include "ui/controls/ChannelSoloButton.h"
#include "ui/controls/ChannelTalkbackButton.h"
#include "ui/controls/ComboBoxButton.h"
#include "ui/controls/Cue1SoloButton.h"
#include "ui/controls/Cue2SoloButton.h"
#include "ui/controls/DeleteButton.h"
#include "ui/controls/DimButton.h"
#include "ui/controls/GainBoostButton.h"
#include "ui/controls/HeadphoneEncoderIcon.h"
#include "ui/controls/LargeSaveButton.h"
#include "ui/controls/LoadButton.h"
#include "ui/controls/MasterCutButton.h"
#include "ui/controls/MatrixSmallLineComponent.h"
#include "ui/controls/MonoSumButton.h"
#include "ui/controls/MonoVent.h"
#include "ui/controls/NextButton.h"
#include "ui/controls/OkButton.h"
#include "ui/controls/OutputLinkLineComponent.h"
#include "ui/controls/OutputModeButton.h"
#include "ui/controls/PhonesIconComponent.h"
#include "ui/controls/PolarityInvertButton.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/SaveButton.h"
#include "ui/controls/SpeakerEncoderIcon.h"
#include "ui/controls/StatusLED.h"
#include "ui/controls/StereoVent.h"
#include "ui/controls/SystemButton.h"
#include "ui/controls/TalkbackAssignButton.h"
#include "ui/controls/TalkbackButton.h"
#include "ui/controls/UpdateButton.h"
#include "ui/controls/ViewDAWButton.h"
#include "ui/controls/ViewMicLineButton.h"
#include "ui/controls/ViewOpticalButton.h"
#include "ui/controls/VyxEncoderIcon.h"
#include "ui/lookandfeel/ClassicArtwork.h"

using lnftest::firstDifference;
using lnftest::hasInk;

namespace
{

using ClassicButtonsTest = zeltest::AssertionFreeTest;

/** The picture the button would paint now, whichever of the two bases it has. */
juce::Image shownImage(const juce::Button& button)
{
    if (auto* plain = dynamic_cast<const ClassicImageButton*>(&button))
        return plain->getShownImage();
    if (auto* modifier = dynamic_cast<const ClassicModifierImageButton*>(&button))
        return modifier->getShownImage();
    // Reached when neither cast succeeds. The failure is recorded but does not stop the test, and
    // the null image returned makes the caller's own comparison fail too wherever a picture is
    // expected.
    ADD_FAILURE() << "not a classic image button";
    return {};
}

// Paints through the shared helper and expects its count of non-finite values to be 0, so each
// test that renders this way checks that as well. A failure is recorded, but the image is still
// returned for the caller's comparison.
juce::Image render(juce::Component& component)
{
    juce::Image image;
    EXPECT_EQ(lnftest::paintCountingNonFinite(component, image), 0);
    return image;
}

/** The component's own painting, without the children (the label buttons' text). */
juce::Image renderPicture(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    // Calling paint() directly skips the child painting that a component snapshot would include.
    // For a button this leads to paintButton with the state last given to setState, so setLook
    // decides what is drawn.
    component.paint(g);
    return image;
}

/** The picture as a classic control shows it: in the corner of an image of the given size,
    at the size of the area. */
juce::Image expectedDrawing(const juce::String& name, juce::Rectangle<int> imageSize,
                            juce::Rectangle<int> area)
{
    juce::Image image(juce::Image::ARGB, imageSize.getWidth(), imageSize.getHeight(), true);
    const auto picture = ClassicArtwork::get(name);
    juce::Graphics g(image);
    // The whole source picture is scaled into the area, and the rest of the image stays
    // transparent. Many pictures have twice the size at which they are shown: a 240x120 picture in
    // an area of 120x60 is halved, while a 14x14 one in 14x14 is drawn as it is.
    g.drawImage(picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0,
                picture.getWidth(), picture.getHeight());
    return image;
}

// The order matters, because setLook calculates with the values and the picture tables are indexed
// by them. The three off looks come first, then the three on looks, each as idle, over, pressed.
enum Cell
{
    offIdle,
    offOver,
    offPressed,
    onIdle,
    onOver,
    onPressed
};

void setLook(juce::Button& button, int cell)
{
    // For example, onOver is 4: it is not below onIdle (3), so the button is on, and 4 % 3 = 1
    // selects buttonOver. The toggle state changes without a notification, so no click handler
    // runs.
    button.setToggleState(cell >= onIdle, juce::dontSendNotification);
    const auto look = cell % 3;
    button.setState(look == 0   ? juce::Button::buttonNormal
                    : look == 1 ? juce::Button::buttonOver
                                : juce::Button::buttonDown);
}

// One button class and the pictures it must show in the order of Cell. It holds a factory and not
// a button, because the table is built during static initialisation, before a test has set up
// anything a component may need.
struct SchemeCase
{
    const char* label;
    std::function<std::unique_ptr<juce::Button>()> make;
    // off idle, off over, off pressed, on idle, on over, on pressed; "" shows nothing
    std::array<const char*, 6> pictures;
};

template <typename Member, typename... Args>
std::function<std::unique_ptr<juce::Button>()> maker(Args... args)
{
    // The arguments are captured by copy, since the factory outlives this call and the temporary
    // strings passed to it. Each call of the factory builds a new button from the same arguments,
    // so the tests share no button state.
    return [=]
    {
        return std::make_unique<Member>(args...);
    };
}

// Each row stands for one way of choosing pictures, and the differences lie mostly in the pressed
// looks. Mute shows its over picture when pressed, while cancel shows overOn even when it is off.
// Channel link is reversed, so its off looks use the On pictures. Browse and delete ignore the
// toggle state and have two pictures, and large save ignores it too but has a third for pressed.
// The lamp icons show nothing while they are off.
const SchemeCase schemeCases[] = {
    {"four-state (mute)",
     maker<ChannelMuteButton>(),
     {"mute_normal_90x90_140x670y_png", "mute_over_90x90_140x670y_png", "mute_over_90x90_140x670y_png",
      "mute_normalOn_90x90_140x670y_png", "mute_overOn_90x90_140x670y_png",
      "mute_overOn_90x90_140x670y_png"}},
    {"four-state with modifier keys (ok)",
     maker<OkButton>(juce::String("OK")),
     {"ok_normal_240x120_png", "ok_over_240x120_png", "ok_over_240x120_png", "ok_normalOn_240x120_png",
      "ok_overOn_240x120_png", "ok_overOn_240x120_png"}},
    {"four-state, off/on pictures (alt mon)",
     maker<AltMonButton>(),
     {"altMonSwitch_off_90x90_100x1145y_png", "altMonSwitch_off_over_90x90_100x1145y_png",
      "altMonSwitch_off_over_90x90_100x1145y_png", "altMonSwitch_on_90x90_100x1145y_png",
      "altMonSwitch_on_over_90x90_100x1145y_png", "altMonSwitch_on_over_90x90_100x1145y_png"}},
    {"four-state, shared idle pictures (cue 2 solo)",
     maker<Cue2SoloButton>(),
     {"cueMasterSolo_normal_90x90_316y_png", "cueBmasterSolo_over_90x90_328x316y_png",
      "cueBmasterSolo_over_90x90_328x316y_png", "cueMasterSolo_normalOn_90x90_316y_png",
      "cueBmasterSolo_overOn_90x90_328x316y_png", "cueBmasterSolo_overOn_90x90_328x316y_png"}},
    {"four-state, second picture set (polarity invert)",
     maker<PolarityInvertButton>(),
     {"polarity_normal_90x90_200x786y_png", "polarity_over_90x90_200x786y_png",
      "polarity_over_90x90_200x786y_png", "polarity_normalOn_90x90_200x786y_png2",
      "polarity_overOn_90x90_200x786y_png2", "polarity_overOn_90x90_200x786y_png2"}},
    {"six-state (view DAW)",
     maker<ViewDAWButton>(),
     {"view_normal_80x80_328x_png", "view_over_80x80_328x_png", "view_down_80x80_328x_png",
      "viewDaw_normalOn_80x80_328x630y_png", "viewDaw_overOn_80x80_328x630y_png",
      "viewDaw_downOn_80x80_328x630y_png"}},
    {"six-state, reversed pictures (channel link)",
     maker<ChannelLinkButton>(),
     {"stereoLink_normalOn_70x70_200x468y_png", "stereoLink_overOn_70x70_200x468y_png",
      "stereoLink_downOn_70x70_200x468y_png", "stereoLink_normal_70x70_200x468y_png",
      "stereoLink_over_70x70_200x468y_png", "stereoLink_down_70x70_200x468y_png"}},
    {"pressed shows overOn (cancel)",
     maker<CancelButton>(juce::String("Cancel")),
     {"cancel_normal_240x120_png", "cancel_over_240x120_png", "cancel_overOn_240x120_png",
      "cancel_normalOn_240x120_png", "cancel_overOn_240x120_png", "cancel_overOn_240x120_png"}},
    {"pressed shows overOn (next)",
     maker<NextButton>(juce::String("Next")),
     {"next_normal_240x120_png", "next_over_240x120_png", "next_overOn_240x120_png",
      "next_normalOn_240x120_png", "next_overOn_240x120_png", "next_overOn_240x120_png"}},
    {"two-image (browse)",
     maker<BrowseButton>(juce::String("Browse")),
     {"browse_normal_80x90_png", "browse_over_80x90_png", "browse_over_80x90_png", "browse_normal_80x90_png",
      "browse_over_80x90_png", "browse_over_80x90_png"}},
    {"two-image (delete)",
     maker<DeleteButton>(juce::String("Delete")),
     {"delete_normal_80x80_png", "delete_over_80x80_png", "delete_over_80x80_png", "delete_normal_80x80_png",
      "delete_over_80x80_png", "delete_over_80x80_png"}},
    {"save (large save)",
     maker<LargeSaveButton>(juce::String("Save")),
     {"save_normal_240x120_png", "save_over_240x120_png", "save_overOn_240x120_png",
      "save_normal_240x120_png", "save_over_240x120_png", "save_overOn_240x120_png"}},
    {"combo",
     maker<ComboBoxButton>(),
     {"talkbackAssign_normal_170x48_100x660y_png", "talkbackAssign_over_170x48_100x660y_png",
      "talkbackAssign_over_170x48_100x660y_png", "talkbackAssign_normal_170x48_100x660y_png",
      "talkbackAssign_overOn_170x48_100x660y_png", "talkbackAssign_overOn_170x48_100x660y_png"}},
    {"assign",
     maker<TalkbackAssignButton>(),
     {"talkbackAssign_normal_170x48_100x660y_png", "talkbackAssign_over_170x48_100x660y_png",
      "talkbackAssign_overOn_170x48_100x660y_png", "talkbackAssign_normal_170x48_100x660y_png",
      "talkbackAssign_overOn_170x48_100x660y_png", "talkbackAssign_overOn_170x48_100x660y_png"}},
    {"lamp icon (headphone)",
     maker<HeadphoneEncoderIcon>(),
     {"", "", "", "headphoneActiveIcon_20x20_png", "headphoneActiveIcon_20x20_png",
      "headphoneActiveIcon_20x20_png"}},
    {"lamp icon (speaker)",
     maker<SpeakerEncoderIcon>(),
     {"", "", "", "speakerActiveIcon_20x20_png", "speakerActiveIcon_20x20_png",
      "speakerActiveIcon_20x20_png"}},
    {"encoder icon",
     maker<VyxEncoderIcon>(),
     {"", "Vyx_encoder_over_20x20_png", "Vyx_encoder_over_20x20_png", "VyxactiveIcon_20x20_png",
      "VyxactiveIcon_20x20_png", "VyxactiveIcon_20x20_png"}},
};

} // namespace

TEST_F(ClassicButtonsTest, EachLookShowsTheSchemesPicture)
{
    const char* const cellNames[] = {"off idle", "off over", "off pressed",
                                     "on idle",  "on over",  "on pressed"};
    for (const auto& c : schemeCases)
    {
        // One button goes through all six looks in turn, so a picture that is not updated when the
        // state changes shows up as a mismatch in the next look.
        auto button = c.make();
        for (int cell = offIdle; cell <= onPressed; ++cell)
        {
            SCOPED_TRACE(std::string(c.label) + ", " + cellNames[cell]);
            setLook(*button, cell);
            const juce::String expected = c.pictures[static_cast<size_t>(cell)];
            const auto image = renderPicture(*button);

            // A look without a picture must have no image and must also leave the canvas fully
            // transparent. The comparisons below are skipped, as there is no artwork to compare
            // with.
            if (expected.isEmpty())
            {
                EXPECT_FALSE(shownImage(*button).isValid());
                EXPECT_FALSE(hasInk(image, image.getBounds(), juce::Colours::transparentBlack));
                continue;
            }
            // Guards the two checks below. With a misspelt name in the table the expected image
            // would be null, and a button that also found nothing would then compare as equal.
            ASSERT_TRUE(ClassicArtwork::get(expected).isValid()) << expected;
            // The == of juce::Image compares the underlying pixel object and not the pixels, so
            // this holds only if the button shows the very image that ClassicArtwork hands out.
            // The next check covers the pixels actually painted.
            EXPECT_TRUE(shownImage(*button) == ClassicArtwork::get(expected)) << expected;
            // An empty string means no difference. Only the button's own painting is compared,
            // because the text of a label button would not be in the artwork.
            EXPECT_EQ(firstDifference(image,
                                      expectedDrawing(expected, image.getBounds(), button->getLocalBounds())),
                      "");
        }
    }
}

TEST_F(ClassicButtonsTest, EveryButtonFindsAPictureForEachLook)
{
    // Members outside the table above: a misspelt picture name would leave a look blank.
    const std::pair<const char*, std::function<std::unique_ptr<juce::Button>()>> members[] = {
        {"channel polarity", maker<ChannelPolarityButton>()},
        {"gain boost", maker<GainBoostButton>()},
        {"channel talkback", maker<ChannelTalkbackButton>()},
        {"channel solo", maker<ChannelSoloButton>()},
        {"update", maker<UpdateButton>(juce::String())},
        {"radio", maker<RadioButton>()},
        {"cue 1 solo", maker<Cue1SoloButton>()},
        {"dim", maker<DimButton>()},
        {"master cut", maker<MasterCutButton>()},
        {"mono sum", maker<MonoSumButton>()},
        {"system", maker<SystemButton>()},
        {"talkback", maker<TalkbackButton>()},
        {"view mic/line", maker<ViewMicLineButton>()},
        {"view optical", maker<ViewOpticalButton>()},
        {"load", maker<LoadButton>()},
        {"save", maker<SaveButton>()},
        {"output mode", maker<OutputModeButton>()},
    };
    for (const auto& [label, make] : members)
    {
        auto button = make();
        juce::Array<juce::Image> seen;
        for (int cell = offIdle; cell <= onPressed; ++cell)
        {
            setLook(*button, cell);
            const auto image = shownImage(*button);
            EXPECT_TRUE(image.isValid()) << label << ", look " << cell;
            // Pictures are told apart by image identity. A four-state button gives normal, over,
            // normalOn and overOn, so 4, and a six-state one can give 6. A two-image button such
            // as browse would reach only 2, so it belongs in the table above and not in this list.
            seen.addIfNotAlreadyThere(image);
        }
        // Off and on differ, and so do idle and over.
        EXPECT_GE(seen.size(), 4) << label;
    }

    // These components are not buttons and have no looks, so maker(), which returns buttons,
    // cannot build them. It is enough here that each paints something at its default size.
    const std::pair<const char*, std::function<std::unique_ptr<juce::Component>()>> pictures[] = {
        {"mono vent",
         []
         {
             return std::make_unique<MonoVent>();
         }},
        {"stereo vent",
         []
         {
             return std::make_unique<StereoVent>();
         }},
        {"matrix line",
         []
         {
             return std::make_unique<MatrixSmallLineComponent>();
         }},
        {"output link line",
         []
         {
             return std::make_unique<OutputLinkLineComponent>();
         }},
    };
    for (const auto& [label, make] : pictures)
    {
        auto component = make();
        const auto image = render(*component);
        EXPECT_TRUE(hasInk(image, image.getBounds(), juce::Colours::transparentBlack)) << label;
    }
}

TEST_F(ClassicButtonsTest, NamesTextsAndSizesAreFixed)
{
    struct Case
    {
        std::function<std::unique_ptr<juce::Button>()> make;
        const char* name;
        const char* text;
        int width, height;
    };
    // The constructor argument must not show up as the name or the text: a cancel button made with
    // "x" still reports "Cancel Button". The sizes are half the artwork's, for example 120x60 for
    // a 240x120 picture and 85x24 for a 170x48 one.
    const Case cases[] = {
        {maker<CancelButton>(juce::String("x")), "Cancel Button", "Cancel Button", 120, 60},
        {maker<OkButton>(juce::String("Go ahead")), "Ok Button", "Ok Button", 120, 60},
        {maker<BrowseButton>(juce::String()), "Browse Button", "Browse Button", 40, 45},
        {maker<UpdateButton>(juce::String("Update")), "", "", 120, 60},
        {maker<ChannelMuteButton>(), "Channel Mute Button", "", 45, 45},
        {maker<PolarityInvertButton>(), "Polarity Invert Button", "", 45, 45},
        {maker<ChannelSoloButton>(), "Solo Button", "Solo Button", 45, 45},
        {maker<ChannelLinkButton>(), "Channel Link Button", "Channel Link Button", 35, 35},
        {maker<VyxEncoderIcon>(), "Vyx Encoder Icon", "Vyx Encoder Icon", 20, 20},
        {maker<TalkbackAssignButton>(), "Talkback Assign Button", "Talkback Assign Button", 85, 24},
        {maker<ViewMicLineButton>(), "View Mic/Line Button", "View Mic/Line Button", 40, 40},
        {maker<SystemButton>(), "System Button", "System Button", 60, 25},
        {maker<AltMonButton>(), "", "", 45, 45},
    };
    for (const auto& c : cases)
    {
        auto button = c.make();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(button->getName(), c.name);
        EXPECT_EQ(button->getButtonText(), c.text);
        // The rectangle starts at 0, 0, so this also checks that the constructor sets a size but
        // no position.
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(c.width, c.height));
    }
}

TEST_F(ClassicButtonsTest, LabelButtonsWriteUpperCaseOnTheirLabelOnly)
{
    OutputModeButton mode;
    // A component that is not visible is never returned by getComponentAt, so without this the hit
    // test below would give null.
    mode.setVisible(true);
    juce::Label* label = nullptr;
    // The label is looked up by name, so the test does not depend on how many children there are
    // or on their order. The assertion after the loop fails both when no child has the name and
    // when that child is not a label.
    for (auto* child : mode.getChildren())
        if (child->getName() == "Output Mode Button Label")
            label = dynamic_cast<juce::Label*>(child);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "STEREO");

    mode.setButtonText("stereo");
    EXPECT_EQ(label->getText(), "STEREO");
    // The previous text equals the one the label starts with, so only this one proves that the
    // label follows the call. Digits and the hyphen pass through unchanged, and the button's own
    // text keeps its fixed value.
    mode.setButtonText("adat 1-8");
    EXPECT_EQ(label->getText(), "ADAT 1-8");
    EXPECT_EQ(mode.getButtonText(), "Output Mode Button");
    EXPECT_EQ(label->getBounds(), mode.getLocalBounds());
    // The label lies over the whole button, yet a click there reaches the button.
    EXPECT_EQ(mode.getComponentAt(mode.getLocalBounds().getCentre()), &mode);

    TalkbackAssignButton assign;
    assign.setVisible(true);
    // Makes sure that child 0 exists before it is used. The label is taken by position here, which
    // is clear only while it is the sole child.
    ASSERT_EQ(assign.getNumChildComponents(), 1);
    auto* assignLabel = dynamic_cast<juce::Label*>(assign.getChildComponent(0));
    ASSERT_NE(assignLabel, nullptr);
    EXPECT_EQ(assignLabel->getText(), "ASSIGN");
    assign.setButtonText("mic 2");
    EXPECT_EQ(assignLabel->getText(), "MIC 2");
    EXPECT_EQ(assign.getButtonText(), "Talkback Assign Button");
    EXPECT_EQ(assign.getComponentAt(assign.getLocalBounds().getCentre()), &assign);
}

TEST_F(ClassicButtonsTest, OnlyMuteAndSoloToggleOnAClick)
{
    struct Case
    {
        const char* label;
        std::function<std::unique_ptr<juce::Button>()> make;
        bool toggles;
    };
    const Case cases[] = {
        {"mute", maker<ChannelMuteButton>(), true},
        {"solo", maker<ChannelSoloButton>(), true},
        {"polarity", maker<ChannelPolarityButton>(), false},
        {"link", maker<ChannelLinkButton>(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto button = c.make();
        int clicks = 0;
        button->onClick = [&clicks]
        {
            ++clicks;
        };
        for (int click = 1; click <= 2; ++click)
        {
            // triggerClick only posts a message, so the click arrives once the message loop runs.
            // The wait ends when the counter reaches this click's number, and a timeout ends the
            // test instead of checking a state that has not changed yet.
            button->triggerClick();
            ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return clicks == click; }));
            // A toggling button is on after the first click and off again after the second, so the
            // expected values are true, then false. For the others both are false, although the
            // click itself is still delivered.
            EXPECT_EQ(button->getToggleState(), c.toggles && click == 1) << "after click " << click;
        }
    }
}

TEST_F(ClassicButtonsTest, StatusLedShowsOffForAnyOtherStatus)
{
    // The values 4, -1 and 255 lie outside the four known statuses and must give the off picture.
    // As 4 comes right after green, an LED that merely ignored an unknown status would still be
    // green and fail.
    const std::pair<int, const char*> cases[] = {
        {0, "statusLed_off_28x28_140x534y_png"},   {1, "statusLed_red_28x28_140x534y_png"},
        {2, "statusLed_orange_14x14_png"},         {3, "statusLed_green_28x28_140x534y_png"},
        {4, "statusLed_off_28x28_140x534y_png"},   {-1, "statusLed_off_28x28_140x534y_png"},
        {255, "statusLed_off_28x28_140x534y_png"},
    };
    StatusLED led;
    EXPECT_EQ(led.getStatus(), StatusLED::off);
    EXPECT_EQ(led.getName(), "Status LED");
    EXPECT_EQ(led.getBounds(), juce::Rectangle<int>(14, 14));
    EXPECT_TRUE(led.getShownImage() == ClassicArtwork::get("statusLed_off_28x28_140x534y_png"));
    for (const auto& [status, picture] : cases)
    {
        SCOPED_TRACE(status);
        led.setStatus(static_cast<StatusLED::Status>(status));
        EXPECT_TRUE(led.getShownImage() == ClassicArtwork::get(picture));
        // The artwork comes in two sizes, 28x28 and 14x14 for orange, but each status must fill
        // the same 14x14 area.
        EXPECT_EQ(firstDifference(render(led), expectedDrawing(picture, led.getLocalBounds(), {14, 14})), "");
    }

    EXPECT_EQ(StatusLED::clockStatusToLEDStatus(SystemModel::NO_SIGNAL), StatusLED::red);
    EXPECT_EQ(StatusLED::clockStatusToLEDStatus(SystemModel::RATE_MISMATCH), StatusLED::orange);
    EXPECT_EQ(StatusLED::clockStatusToLEDStatus(SystemModel::LOCKED), StatusLED::green);
    // An unknown clock status counts as red, like a missing signal, whereas an unknown LED status
    // above falls back to off.
    EXPECT_EQ(StatusLED::clockStatusToLEDStatus(static_cast<SystemModel::ClockStatus>(7)), StatusLED::red);
}

TEST_F(ClassicButtonsTest, LargerBoundsDrawUnscaledInTheCorner)
{
    struct Case
    {
        const char* label;
        std::function<std::unique_ptr<juce::Component>()> make;
        const char* picture;
        juce::Rectangle<int> area;
    };
    const Case cases[] = {
        {"browse",
         [] { return std::make_unique<BrowseButton>("Browse"); },
         "browse_normal_80x90_png",
         {40, 45}},
        {"ok", [] { return std::make_unique<OkButton>("OK"); }, "ok_normal_240x120_png", {120, 60}},
        {"mono vent", [] { return std::make_unique<MonoVent>(); }, "monoVent_80x40_png", {80, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        auto component = c.make();
        // The starting size has to equal the area, since the check after the resize relies on the
        // picture keeping it.
        EXPECT_EQ(component->getBounds(), c.area);
        // Browse, for example, grows from 40x45 to 87x135. The two directions grow by different
        // factors, so a picture that was stretched or centred would not match the one expected at
        // its first size in the corner.
        component->setSize(c.area.getWidth() * 2 + 7, c.area.getHeight() * 3);
        const auto image = render(*component);
        EXPECT_EQ(firstDifference(image, expectedDrawing(c.picture, image.getBounds(), c.area)), "");
        // If the artwork were missing, both images would be blank and the comparison above would
        // still pass, so the picture's area must hold some ink.
        EXPECT_TRUE(hasInk(image, c.area, juce::Colours::transparentBlack));
    }
}

TEST_F(ClassicButtonsTest, PhonesIconPlacesSymbolAndLine)
{
    PhonesIconComponent phones;
    EXPECT_EQ(phones.getBounds(), juce::Rectangle<int>(54, 24));
    const auto image = render(phones);
    auto expected = expectedDrawing("phonesSymbol_48x48_330x_png", image.getBounds(), {24, 24});
    {
        juce::Graphics g(expected);
        // The 52x12 picture is drawn at half size, 26x6, starting 2 px right of the 24 px symbol.
        // The top edge of 9 centres it in the height of 24, as (24 - 6) / 2 = 9.
        g.drawImage(ClassicArtwork::get("phonesLine_52x12_png"), 26, 9, 26, 6, 0, 0, 52, 12);
    }
    EXPECT_EQ(firstDifference(image, expected), "");
    // The gap between symbol and line stays clear.
    EXPECT_FALSE(hasInk(image, {24, 0, 2, 24}, juce::Colours::transparentBlack));
}

TEST_F(ClassicButtonsTest, BrowseButtonSnapshot)
{
    // Both buttons lie on the same plain colour, so the background cannot cause a difference
    // between the two halves compared below.
    lnftest::Panel panel(juce::Colour(0xff26282b));
    panel.setSize(80, 45);
    BrowseButton normal("Browse"), over("Browse");
    normal.setTopLeftPosition(0, 0);
    over.setTopLeftPosition(40, 0);
    panel.addAndMakeVisible(normal);
    panel.addAndMakeVisible(over);
    // After showing it: a button that becomes visible takes the real mouse's state.
    over.setState(juce::Button::buttonOver);

    const auto image = zeltest::writeSnapshot(panel, "classic-browse-button");

    // A clipped image still refers to the pixels of the whole snapshot, so createCopy makes each
    // half a 40x45 image of its own. The rectangles are the buttons' positions on the panel, which
    // requires a snapshot with one pixel per unit.
    const auto left = image.getClippedImage({0, 0, 40, 45}).createCopy();
    const auto right = image.getClippedImage({40, 0, 40, 45}).createCopy();
    // The expectation is taken from the artwork itself: the halves must differ exactly when the
    // two pictures do. If both pictures had the same pixels, equal halves would be the correct
    // result.
    const auto picturesDiffer = !firstDifference(ClassicArtwork::get("browse_normal_80x90_png"),
                                                 ClassicArtwork::get("browse_over_80x90_png"))
                                     .empty();
    EXPECT_EQ(!firstDifference(left, right).empty(), picturesDiffer) << "hovering shows the other picture";
}
