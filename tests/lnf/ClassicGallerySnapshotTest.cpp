/*
 * Paints the classic look-and-feel's controls into one picture, written as classic-gallery, and
 * checks a few facts about the meter and the hovered knob. The test fills a dark panel with knobs,
 * faders, a combo box, a progress bar, a label and a meter, and builds a table of picture buttons.
 * Each half is rendered to its own image and the two are stacked in a third. The hovered knob
 * needs the pointer over it, so it is captured in its own window first and drawn on the panel as
 * an image. The button table needs no pointer: it passes the over and down flags itself.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "ClassicTestSupport.h"
#include "support/Snapshot.h"
#include "ui/controls/AltMonButton.h"
#include "ui/controls/BrowseButton.h"
#include "ui/controls/CancelButton.h"
#include "ui/controls/ChannelLinkButton.h"
#include "ui/controls/ChannelMuteButton.h"
#include "ui/controls/ChannelPolarityButton.h"
#include "ui/controls/ChannelSoloButton.h"
#include "ui/controls/ChannelTalkbackButton.h"
#include "ui/controls/CombinedMeterComponent.h"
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
#include "ui/controls/MonoSumButton.h"
#include "ui/controls/NextButton.h"
#include "ui/controls/OkButton.h"
#include "ui/controls/OutputModeButton.h"
#include "ui/controls/PolarityInvertButton.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/SaveButton.h"
#include "ui/controls/SpeakerEncoderIcon.h"
#include "ui/controls/SystemButton.h"
#include "ui/controls/TalkbackAssignButton.h"
#include "ui/controls/TalkbackButton.h"
#include "ui/controls/UpdateButton.h"
#include "ui/controls/ViewDAWButton.h"
#include "ui/controls/ViewMicLineButton.h"
#include "ui/controls/ViewOpticalButton.h"
#include "ui/controls/VyxEncoderIcon.h"
#include "ui/lookandfeel/ClassicTypefaces.h"

namespace
{

using ClassicGalleryTest = classictest::ClassicTest;
using GallerySlider = classictest::ProportionSlider;

/** Every classic picture button, each in its six looks: off and on, each idle, under the mouse
    and pressed. */
struct ButtonStates : juce::Component
{
    static constexpr int captionWidth = 120, cellWidth = 128, gap = 6;
    static constexpr const char* looks[] = {"off", "off over", "off down", "on", "on over", "on down"};

    // The order of the calls is the order of the rows. The buttons are not child components, so
    // they take their look-and-feel from the default one and not from this component, which is why
    // the test sets a default as well.
    ButtonStates()
    {
        add<AltMonButton>("AltMon");
        add<BrowseButton>("Browse", "");
        add<CancelButton>("Cancel", "");
        add<ChannelLinkButton>("ChannelLink");
        add<ChannelMuteButton>("ChannelMute");
        add<ChannelPolarityButton>("ChannelPolarity");
        add<ChannelSoloButton>("ChannelSolo");
        add<ChannelTalkbackButton>("ChannelTalkback");
        add<ComboBoxButton>("ComboBox");
        add<Cue1SoloButton>("Cue1Solo");
        add<Cue2SoloButton>("Cue2Solo");
        add<DeleteButton>("Delete", "");
        add<DimButton>("Dim");
        add<GainBoostButton>("GainBoost");
        add<HeadphoneEncoderIcon>("HeadphoneEncoder");
        add<LargeSaveButton>("LargeSave", "");
        add<LoadButton>("Load");
        add<MasterCutButton>("MasterCut");
        add<MonoSumButton>("MonoSum");
        add<NextButton>("Next", "");
        add<OkButton>("Ok", "");
        add<OutputModeButton>("OutputMode");
        add<PolarityInvertButton>("PolarityInvert");
        add<RadioButton>("Radio");
        add<SaveButton>("Save");
        add<SpeakerEncoderIcon>("SpeakerEncoder");
        add<SystemButton>("System");
        add<TalkbackAssignButton>("TalkbackAssign");
        add<TalkbackButton>("Talkback");
        add<UpdateButton>("Update", "");
        add<ViewDAWButton>("ViewDAW");
        add<ViewMicLineButton>("ViewMicLine");
        add<ViewOpticalButton>("ViewOptical");
        add<VyxEncoderIcon>("VyxEncoder");

        int height = 16;
        // The sum starts at the 16 px heading band and advances exactly as paint() does, so a
        // change to one must be made in the other. The heights are those the buttons give
        // themselves when constructed, so this has to follow the last add().
        for (auto& row : rows)
            height += row.button->getHeight() + gap;
        setSize(captionWidth + 6 * cellWidth, height);
    }

    template <typename ButtonType, typename... Args> void add(const char* caption, Args&&... args)
    {
        auto button = std::make_unique<ButtonType>(std::forward<Args>(args)...);
        // The plain pointer is taken before the unique_ptr is moved into the row. It stays valid
        // when the vector grows, because only the owning pointer moves and the button itself stays
        // where it is on the heap.
        auto* raw = button.get();
        // The closure keeps the concrete button type, because paintButton is protected in
        // juce::Button and cannot be called through the base pointer held in the row. It lives in
        // the same Row as the button it points to, so it cannot outlast it while the row is
        // intact.
        rows.push_back({caption, std::move(button),
                        [raw](juce::Graphics& g, bool over, bool down)
                        {
                            raw->paintButton(g, over, down);
                        }});
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff2b2b2b));
        g.setColour(juce::Colours::lightgrey);
        g.setFont(juce::Font(ClassicTypefaces::zurichName, 10.0f, juce::Font::plain));
        for (int i = 0; i < 6; ++i)
            g.drawText(looks[i], captionWidth + i * cellWidth, 0, cellWidth, 14,
                       juce::Justification::centredLeft);

        int y = 16;
        for (auto& row : rows)
        {
            g.setColour(juce::Colours::lightgrey);
            g.drawText(row.caption, 4, y, captionWidth - 8, row.button->getHeight(),
                       juce::Justification::centredLeft);
            for (int i = 0; i < 6; ++i)
            {
                // The index packs both properties: the upper half is on, and the remainder by 3
                // gives idle, over or pressed. For example, i = 4 is on and over, while i = 5 is
                // on, over and down, since a pressed button also has the mouse over it.
                const bool on = i >= 3, over = i % 3 >= 1, down = i % 3 == 2;
                row.button->setToggleState(on, juce::dontSendNotification);
                // Restores the origin and the clip region at the end of each cell. Without it the
                // offsets would add up, and the second cell would be drawn relative to the first.
                juce::Graphics::ScopedSaveState state(g);
                g.setOrigin(captionWidth + i * cellWidth, y);
                // Leaves 124 of the 128 px for the button, so that a wide one cannot run into the
                // next look. Only paintButton is called, so child components do not appear in the
                // table.
                g.reduceClipRegion(0, 0, cellWidth - 4, row.button->getHeight());
                row.paint(g, over, down);
            }
            y += row.button->getHeight() + gap;
        }
    }

    struct Row
    {
        const char* caption;
        std::unique_ptr<juce::Button> button;
        std::function<void(juce::Graphics&, bool, bool)> paint;
    };
    std::vector<Row> rows;
};

/** The controls of the classic look-and-feel on one dark panel, with captions. */
struct Controls : juce::Component
{
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff1e1e22));
        g.setColour(juce::Colours::lightgrey);
        g.setFont(juce::Font(ClassicTypefaces::zurichName, 10.0f, juce::Font::plain));
        for (const auto& [text, area] : captions)
            g.drawText(text, area, juce::Justification::centredLeft);
        // The image is null until the test has captured the hovered knob, and then nothing is
        // drawn here. Real child components are painted after this method and so lie above the
        // captions and this image.
        if (hovered.isValid())
            g.drawImageAt(hovered, hoveredAt.x, hoveredAt.y);
    }
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
    juce::Image hovered;
    juce::Point<int> hoveredAt;
};

} // namespace

TEST_F(ClassicGalleryTest, GallerySnapshot)
{
    // Texts resolve their faces through the default look-and-feel, as in a classic window.
    const lnftest::ScopedDefaultLookAndFeel asDefault(&lnf);

    // Declared before the controls that are added to it, so those are destroyed first and take
    // themselves out of their parent while it still exists.
    Controls controls;
    controls.setLookAndFeel(&lnf);
    // The width is 120 + 6 * 128 = 888, the same as that of the button table, so the two halves
    // fit when they are stacked.
    controls.setSize(ButtonStates::captionWidth + 6 * ButtonStates::cellWidth, 330);

    // Volume knobs at 0, 0.5 and 1 (frames 0, 50, 100).
    GallerySlider volume[] = {{juce::Slider::RotaryHorizontalVerticalDrag, 120, 120, 0.0},
                              {juce::Slider::RotaryHorizontalVerticalDrag, 120, 120, 0.5},
                              {juce::Slider::RotaryHorizontalVerticalDrag, 120, 120, 1.0}};
    for (int i = 0; i < 3; ++i)
    {
        volume[i].setTopLeftPosition(10 + i * 130, 24);
        controls.addAndMakeVisible(volume[i]);
    }
    controls.captions.push_back({"volume 0 / 0.5 / 1", {10, 4, 300, 16}});

    // Pan knobs at 0, 0.5 and 1, then one under the pointer for each mix colour.
    GallerySlider pan[] = {{juce::Slider::RotaryHorizontalVerticalDrag, 60, 60, 0.0},
                           {juce::Slider::RotaryHorizontalVerticalDrag, 60, 60, 0.5},
                           {juce::Slider::RotaryHorizontalVerticalDrag, 60, 60, 1.0}};
    for (int i = 0; i < 3; ++i)
    {
        // The knobs start at x = 420, 490 and 560, which leaves the next step of the row, x = 630,
        // free for the hovered knob.
        pan[i].setTopLeftPosition(420 + i * 70, 24);
        controls.addAndMakeVisible(pan[i]);
    }
    controls.captions.push_back({"pan 0 / 0.5 / 1, hovered: cue A", {420, 4, 400, 16}});
    {
        classictest::HoverWindow window(80, 80);
        GallerySlider hoveredPan(juce::Slider::RotaryHorizontalVerticalDrag, 60, 60, 0.25);
        // This knob is not a child of the panel, so it needs the look-and-feel set on itself.
        hoveredPan.setLookAndFeel(&lnf);
        hoveredPan.setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        hoveredPan.setTopLeftPosition(10, 10);
        window.addAndMakeVisible(hoveredPan);
        // A failed hover ends the test here, because the picture taken next would show an ordinary
        // knob under a caption that says hovered.
        ASSERT_TRUE(window.hover(hoveredPan));
        // Must be taken before window.leave(), while the pointer is still over the knob. The image
        // then outlives both the knob and the window, which are gone at the end of this block.
        controls.hovered = hoveredPan.createComponentSnapshot(hoveredPan.getLocalBounds());
        controls.hoveredAt = {630, 24};
        window.leave();
        hoveredPan.setLookAndFeel(nullptr);
    }

    // Fader caps: cue A (red thumb), cue B (blue thumb) on 96 px, main on a taller slider.
    GallerySlider cueA(juce::Slider::LinearVertical, 40, 96, 0.75),
        cueB(juce::Slider::LinearVertical, 40, 96, 0.25),
        mainFader(juce::Slider::LinearVertical, 40, 150, 0.5);
    cueA.setColour(juce::Slider::thumbColourId, juce::Colours::red);
    cueB.setColour(juce::Slider::thumbColourId, juce::Colours::blue);
    cueA.setTopLeftPosition(10, 170);
    cueB.setTopLeftPosition(50, 170);
    mainFader.setTopLeftPosition(90, 170);
    for (auto* fader : {&cueA, &cueB, &mainFader})
        controls.addAndMakeVisible(fader);
    controls.captions.push_back({"cue A, cue B, main caps", {10, 150, 200, 16}});

    juce::ComboBox combo;
    combo.addItem("Internal 48 kHz", 1);
    combo.setSelectedId(1, juce::dontSendNotification);
    combo.setBounds(170, 170, 224, 24);
    // The progress bar keeps a reference to this variable and not a copy, so it is declared first
    // and outlives the bar.
    double progress = 0.6;
    juce::ProgressBar bar(progress);
    bar.setTextToDisplay("Updating 60%");
    bar.setBounds(170, 210, 224, 24);
    // The escapes are the UTF-8 bytes of Ä, Ö and Ü, so they need CharPointer_UTF8 instead of the
    // plain char constructor, which expects ASCII. The space before 0123 also ends the last hex
    // escape, which would otherwise swallow the digits.
    juce::Label label("caption", juce::String(juce::CharPointer_UTF8(
                                     "Zurich BdEx BT: Mix 1 & Talkback \xc3\x84\xc3\x96\xc3\x9c 0123")));
    label.setFont(juce::Font(ClassicTypefaces::zurichName, 13.0f, juce::Font::plain));
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setBounds(170, 250, 300, 20);
    for (auto* c : std::initializer_list<juce::Component*>{&combo, &bar, &label})
        controls.addAndMakeVisible(c);
    controls.captions.push_back({"combo, progress, label", {170, 150, 200, 16}});

    // A meter column at about -6 dB with the clip lamp lit.
    CombinedMeterComponent meters;
    meters.setTopLeftPosition(500, 110);
    meters.setMeterValue(-6.0);
    // The timer callbacks are called by hand, as the test runs no message loop here that would
    // fire them. The meter takes its step after the value is set, and the column takes its own
    // after the peak is set.
    meters.getMeter().timerCallback();
    meters.setPeak(MixerModel::PEAK_CLIP);
    meters.timerCallback();
    controls.addAndMakeVisible(meters);
    controls.captions.push_back({"meter -6 dB, lamp on", {540, 180, 200, 16}});

    ButtonStates buttons;
    buttons.setLookAndFeel(&lnf);

    const auto top = controls.createComponentSnapshot(controls.getLocalBounds(), true, 1.0f);
    const auto bottom = buttons.createComponentSnapshot(buttons.getLocalBounds(), true, 1.0f);
    juce::Image gallery(juce::Image::ARGB, controls.getWidth(), top.getHeight() + bottom.getHeight(), true);
    {
        // The Graphics object lives only in this block, so drawing into the gallery is finished
        // before the image is written.
        juce::Graphics g(gallery);
        g.drawImageAt(top, 0, 0);
        g.drawImageAt(bottom, 0, top.getHeight());
    }
    zeltest::writeSnapshot(gallery, "classic-gallery");

    // The readout and the lit lamp are what the column shows.
    EXPECT_EQ(meters.getLevelLabel().getText(), "-6");
    EXPECT_TRUE(meters.getLamp().isClipped());
    EXPECT_EQ(meters.getMeter().getBarHeight(), 140);
    // This is the place of the hovered knob, compared with the panel's background colour. The
    // caption above ends at y = 20 and the third pan knob at x = 620, so neither can supply the
    // ink.
    EXPECT_TRUE(lnftest::hasInk(top, {630, 24, 60, 60}, juce::Colour(0xff1e1e22)));

    controls.setLookAndFeel(nullptr);
    buttons.setLookAndFeel(nullptr);
}
