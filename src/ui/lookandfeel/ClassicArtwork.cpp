/*
 * Draws the classic pictures and hands them out by name. A lookup first drops other held images
 * that nothing else uses, then returns the held picture or finds the name in the entry list and
 * draws it. Drawing splits the name at its underscores: the first word picks a drawing function
 * from a table, and the next two may set the over, down and on flags. Small factory functions wrap
 * the art classes' calls in one signature, so knobs, keys, lamps and dialogues share that table.
 * The held pictures sit in one singleton without a lock, so lookups must stay on one thread.
 */
#include "ui/lookandfeel/ClassicArtwork.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <map>

#include "ui/lookandfeel/ClassicButtonArt.h"
#include "ui/lookandfeel/ClassicKnobArt.h"
#include "ui/lookandfeel/ClassicLampArt.h"
#include "ui/lookandfeel/ClassicPanelArt.h"

namespace
{
/** The pictures drawn so far. Gone at shutdown, with the framework, rather than at exit. */
struct HeldPictures : juce::DeletedAtShutdown
{
    // Resets the singleton's static pointer as the object goes, so getInstance() cannot hand out a
    // pointer to a deleted map.
    ~HeldPictures() override { clearSingletonInstance(); }

    // Keyed by the full entry name, not the stem, so each state has its own picture. An image here
    // is a counted handle to shared pixels: a reference count of 1 means the map is the only
    // holder left.
    std::map<juce::String, juce::Image> pictures;

    // This form of the macro creates the object on the first getInstance() and takes no lock,
    // which is one reason for the message thread rule.
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(HeldPictures)
};

JUCE_IMPLEMENT_SINGLETON(HeldPictures)

using State = ClassicArtKit::State;
using Face = ClassicButtonArt::Face;
using Knob = ClassicKnobArt::Knob;
using Dialogue = ClassicPanelArt::Dialogue;
using Drawer =
    std::function<void(juce::Graphics&, const ClassicArtwork::Entry&, const juce::StringArray&, State)>;

/** The state a picture stands for, read from the words after its stem: "normal", "over",
    "down", "normalOn", "overOn", "downOn", or "off"/"on" followed by "over". */
State stateOf(const juce::StringArray& words)
{
    // Starts with the three flags false, so a name without a state word, such as
    // panScale_120x120_png, gives the plain look.
    State state;
    // Word 0 is the stem, so reading starts at 1. It goes on to word 2 because names like
    // altMonSwitch_off_over_90x90_100x1145y_png spread the state over two words. jmin keeps the
    // loop inside shorter names.
    for (int i = 1; i < juce::jmin(3, words.size()); ++i)
    {
        const auto& word = words[i];
        // The flags gather with ||, so a later word cannot clear an earlier one. For
        // dim_on_over_90x90_200x1144y_png word 1 sets on and word 2 sets over; in the one-word
        // form word 2 is a size or "png", which matches nothing.
        state.over = state.over || word == "over" || word == "overOn";
        state.down = state.down || word == "down" || word == "downOn";
        // Matching minds the case: the separate word "on" is compared whole, while normalOn,
        // overOn and downOn are caught by their ending. "off" and "normal" need no test, as false
        // is the starting value.
        state.on = state.on || word == "on" || word.endsWith("On");
    }
    return state;
}

/** A family drawn at the picture's size by the call given, alike in every look. */
template <typename Draw> Drawer sized(Draw draw)
{
    // The lambda keeps its own copy of draw, so the returned Drawer can outlive this call. Words
    // and state stay unnamed because they are not passed on.
    return [draw](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State)
    {
        draw(g, e.width, e.height);
    };
}

/** A family drawn at the picture's size by the call given, in the look the name gives. */
template <typename Draw> Drawer sizedInLook(Draw draw)
{
    return [draw](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State s)
    {
        // Passes on the state parsed from the name, so one table row serves the normal, over and
        // overOn pictures of comboBoxExtended.
        draw(g, e.width, e.height, s);
    };
}

/** A square part of a knob, as wide as the picture. */
Drawer knobPart(void (*draw)(juce::Graphics&, int, Knob), Knob knob)
{
    return [draw, knob](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State)
    {
        // The height never reaches the drawing call, so entries of these families have to be
        // square, as 210 x 210 for volumeKnobScale and 120 x 120 for panScale are.
        draw(g, e.width, knob);
    };
}

// Fixes the face when the table is built and leaves size and state to each draw. The stem
// therefore decides what the key shows, and the state words only how it is lit, hovered or
// pressed.
Drawer key(Face face)
{
    return [face](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State s)
    {
        ClassicButtonArt::drawKey(g, e.width, e.height, face, s);
    };
}

// The lambda copies the pointer and not the characters, so caption has to live as long as the
// table. The rows pass string literals, which last for the whole run; a pointer into a temporary
// string would dangle.
Drawer dialogueKey(const char* caption)
{
    return [caption](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State s)
    {
        ClassicButtonArt::drawDialogueKey(g, e.width, e.height, caption, s);
    };
}

// The dialogue backgrounds share one drawing function, and which tells it the one to draw. The
// state is dropped, so a state word in such a name would change nothing.
Drawer dialogue(Dialogue which)
{
    return [which](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State)
    {
        ClassicPanelArt::drawDialogue(g, e.width, e.height, which);
    };
}

// The stem alone fixes the icon. Vyx_encoder_over_20x20_png does set the over flag through its
// third word, but the state is dropped here; its difference from VyxactiveIcon comes from the
// separate encoderOver value in the table.
Drawer icon(ClassicLampArt::Icon which)
{
    return [which](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State)
    {
        ClassicLampArt::drawIcon(g, e.width, e.height, which);
    };
}

// Takes the raw 32-bit value, the form in which ClassicArtKit keeps its palette, and makes a
// juce::Colour of it at drawing time. Only the width is used, so these entries have to be square
// too.
Drawer hoverRing(Knob knob, juce::uint32 colour)
{
    return [knob, colour](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State)
    {
        ClassicKnobArt::drawHoverRing(g, e.width, knob, juce::Colour(colour));
    };
}

// Only the over flag is handed on, which matches the normal and over pictures listed for the
// faders. A name with down or on would come out like one without it.
Drawer faderCap(juce::uint32 mark)
{
    return [mark](juce::Graphics& g, const ClassicArtwork::Entry& e, const juce::StringArray&, State s)
    {
        ClassicKnobArt::drawFaderCap(g, e.width, e.height, juce::Colour(mark), s.over);
    };
}

/** Each family of pictures by the stem of its names (the part before the first underscore). */
const std::map<juce::String, Drawer>& drawers()
{
    using E = ClassicArtwork::Entry;
    using W = juce::StringArray;
    // Built once, on the first call, and shared from then on. Stems are matched whole and with
    // their case, so volumeKnob, volumeKnobSprite and volumeKnobOver are separate families and
    // GenericProgressDialogue needs its capital G. An entry with a new stem needs a row here, or
    // its picture stays blank.
    static const std::map<juce::String, Drawer> table{
        {"volumeKnobSprite",
         [](juce::Graphics& g, const E& e, const W&, State)
         {
             // The strip is made of square frames, so its height divided by its width is the frame
             // count: 17170 / 170 = 101. Keep the height an exact multiple of the width, as
             // integer division drops any remainder.
             ClassicKnobArt::drawSprite(g, e.width, e.height / e.width, Knob::volume);
         }},
        {"panKnob",
         [](juce::Graphics& g, const E& e, const W&, State)
         {
             // The same division gives 5490 / 90 = 61 frames for the pan knob.
             ClassicKnobArt::drawSprite(g, e.width, e.height / e.width, Knob::pan);
         }},
        {"volumeKnobScale", knobPart(ClassicKnobArt::drawScale, Knob::volume)},
        {"panScale", knobPart(ClassicKnobArt::drawScale, Knob::pan)},
        {"volumeKnob", knobPart(ClassicKnobArt::drawShadowLayer, Knob::volume)},
        {"cuePan", knobPart(ClassicKnobArt::drawShadowLayer, Knob::pan)},
        {"volumeKnobOver", hoverRing(Knob::volume, ClassicArtKit::accentLight)},
        {"cueApanOver", hoverRing(Knob::pan, ClassicArtKit::cueA)},
        {"cueBpanOver", hoverRing(Knob::pan, ClassicArtKit::cueB)},
        {"mainPanOver", hoverRing(Knob::pan, ClassicArtKit::accentLight)},
        {"cueAfader", faderCap(ClassicArtKit::cueA)},
        {"cueBfader", faderCap(ClassicArtKit::cueB)},
        {"mainFader", faderCap(ClassicArtKit::accentLight)},
        {"comboBoxExtended", sizedInLook(ClassicButtonArt::drawCombo)},
        {"stereoLink", key(Face::link)},
        {"mute", key(Face::mute)},
        {"polarity", key(Face::polarity)},
        {"solo", key(Face::solo)},
        {"gainBoost", key(Face::gainBoost)},
        {"tb", key(Face::talkback)},
        {"altMonSwitch", key(Face::altMon)},
        {"cueMasterSolo", key(Face::cueSolo)},
        {"cueAmasterSolo", key(Face::cueASolo)},
        {"cueBmasterSolo", key(Face::cueBSolo)},
        {"dim", key(Face::dim)},
        {"masterCut", key(Face::masterCut)},
        {"mono", key(Face::mono)},
        {"system", key(Face::system)},
        {"view", key(Face::view)},
        {"viewDaw", key(Face::viewDaw)},
        {"viewMicLine", key(Face::viewMicLine)},
        {"viewOptical", key(Face::viewOptical)},
        {"loadButton", key(Face::load)},
        {"saveButton", key(Face::save)},
        {"ok", dialogueKey("OK")},
        {"cancel", dialogueKey("CANCEL")},
        {"save", dialogueKey("SAVE")},
        {"next", dialogueKey("NEXT")},
        {"update", dialogueKey("UPDATE")},
        {"browse",
         [](juce::Graphics& g, const E& e, const W&, State s)
         {
             ClassicButtonArt::drawIconKey(g, e.width, e.height, ClassicButtonArt::Icon::browse, s);
         }},
        {"delete",
         [](juce::Graphics& g, const E& e, const W&, State s)
         {
             // The word delete is a C++ keyword and cannot name an enumerator, so the stem delete
             // maps to remove.
             ClassicButtonArt::drawIconKey(g, e.width, e.height, ClassicButtonArt::Icon::remove, s);
         }},
        {"hwknobRadio", sizedInLook(ClassicButtonArt::drawRadio)},
        {"talkbackAssign", sizedInLook(ClassicButtonArt::drawBlankBody)},
        {"stereoFormatButton", sizedInLook(ClassicButtonArt::drawBlankBody)},
        {"headphoneActiveIcon", icon(ClassicLampArt::Icon::headphone)},
        {"speakerActiveIcon", icon(ClassicLampArt::Icon::speaker)},
        {"VyxactiveIcon", icon(ClassicLampArt::Icon::encoder)},
        {"Vyx", icon(ClassicLampArt::Icon::encoderOver)},
        {"statusLed",
         [](juce::Graphics& g, const E& e, const W& words, State)
         {
             const auto& colour = words[1];
             // The lamp colour is read straight from the word after the stem, as stateOf() knows
             // no colours. Any word other than red, orange or green ends at the grey, and that is
             // where "off" gets its colour.
             const auto lamp = colour == "red"      ? juce::Colour(ClassicArtKit::lampRed)
                               : colour == "orange" ? juce::Colour(ClassicArtKit::lampOrange)
                               : colour == "green"  ? juce::Colour(ClassicArtKit::lampGreen)
                                                    : juce::Colour(0xff8a8a94);
             // The word also decides whether the lamp is lit: only "off" is dark. A colour word
             // missing from the chain above would give a lit grey lamp, so add new colours there.
             ClassicLampArt::drawStatusLamp(g, e.width, e.height, lamp, colour != "off");
         }},
        {"peakHold",
         [](juce::Graphics& g, const E& e, const W&, State s)
         {
             // Only the on flag counts: peakHold_on_34x22_png sets it, and peakHold_off_34x22_png
             // leaves it false.
             ClassicLampArt::drawPeakLamp(g, e.width, e.height, s.on);
         }},
        {"phonesSymbol", sized(ClassicLampArt::drawPhonesSymbol)},
        {"phonesLine", sized(ClassicLampArt::drawLinePiece)},
        {"smallLine", sized(ClassicLampArt::drawLinePiece)},
        {"verticalLinkBar", sized(ClassicLampArt::drawLinkBar)},
        {"monoVent", sized(ClassicLampArt::drawVent)},
        {"stereoVent", sized(ClassicLampArt::drawVent)},
        {"masterMeters",
         [](juce::Graphics& g, const E& e, const W&, State)
         {
             // The last argument tells the two meter families apart and is not the on state: true
             // for masterMeters, false for meters. The on and off words in their names are parsed
             // but not used.
             ClassicLampArt::drawMeter(g, e.width, e.height, true);
         }},
        {"meters",
         [](juce::Graphics& g, const E& e, const W&, State)
         {
             ClassicLampArt::drawMeter(g, e.width, e.height, false);
         }},
        {"genericDialogue", dialogue(Dialogue::message)},
        {"GenericProgressDialogue", dialogue(Dialogue::progress)},
        {"programFirmware", dialogue(Dialogue::programFirmware)},
        {"updateFirmware", dialogue(Dialogue::updateFirmware)},
        {"loadPresetv2", dialogue(Dialogue::loadPreset)},
        {"savePreset", dialogue(Dialogue::savePreset)},
        {"talkbackDialogue", dialogue(Dialogue::talkback)},
    };
    return table;
}

juce::Image draw(const ClassicArtwork::Entry& entry)
{
    // The final true clears the pixels, so whatever the drawing leaves untouched stays transparent
    // and the control's background shows through. At four bytes a pixel the volume strip needs 170
    // x 17170 x 4 = 11,675,600 bytes.
    juce::Image image(juce::Image::ARGB, entry.width, entry.height, true);
    // Splits at underscores with no quote characters: mute_overOn_90x90_140x670y_png gives mute,
    // overOn, 90x90, 140x670y and png. The size words are not parsed; the size comes from the
    // entry.
    const auto words = juce::StringArray::fromTokens(entry.name, "_", "");
    const auto found = drawers().find(words[0]);
    jassert(found != drawers().end()); // every listed picture has a family
    // The assertion above is gone in release builds, so this test keeps a missing family from
    // dereferencing end(). Such a picture comes back valid but fully transparent.
    if (found != drawers().end())
    {
        // The graphics context lives only inside this block, so drawing has ended before the image
        // is handed on.
        juce::Graphics g(image);
        found->second(g, entry, words, stateOf(words));
    }
    return image;
}
} // namespace

// Both the list of valid names and the source of their sizes. get() compares names in full, so
// every part counts, including endings such as png2.
const std::vector<ClassicArtwork::Entry>& ClassicArtwork::getEntries()
{
    // The two numbers are the real pixel size and can differ from those in the name:
    // polarity_normal_45x45_png is drawn at 90 x 90 and monoVent_80x40_png at 160 x 80. Changing
    // only the name's numbers breaks lookups without resizing anything.
    static const std::vector<Entry> entries{
        {"volumeKnobSprite_170x170_png", 170, 17170},
        {"volumeKnob_shadowLayer_240x240_200x970y_png", 240, 240},
        {"volumeKnobScale_210x210_200x970y_png", 210, 210},
        {"volumeKnobOver_210x210_200x970y_png", 210, 210},
        {"cueAfader_normal_50x60_png", 50, 60},
        {"cueAfader_over_50x60_png", 50, 60},
        {"cueBfader_normal_50x60_png", 50, 60},
        {"cueBfader_over_50x60_png", 50, 60},
        {"cuePan_dropShadow_120x120_png", 120, 120},
        {"panKnob_sprite_90x90_png", 90, 5490},
        {"panScale_120x120_png", 120, 120},
        {"cueApanOver_100x100_png", 100, 100},
        {"cueBpanOver_100x100_png", 100, 100},
        {"mainPanOver_100x100_png", 100, 100},
        {"mainFader_normal_80x120_png", 80, 120},
        {"mainFader_over_80x120_png", 80, 120},
        {"comboBoxExtended_normal_png", 448, 48},
        {"comboBoxExtended_over_png", 448, 48},
        {"comboBoxExtended_overOn_png", 448, 48},
        {"stereoLink_normal_70x70_200x468y_png", 70, 70},
        {"stereoLink_over_70x70_200x468y_png", 70, 70},
        {"stereoLink_down_70x70_200x468y_png", 70, 70},
        {"stereoLink_normalOn_70x70_200x468y_png", 70, 70},
        {"stereoLink_overOn_70x70_200x468y_png", 70, 70},
        {"stereoLink_downOn_70x70_200x468y_png", 70, 70},
        {"mute_normal_90x90_140x670y_png", 90, 90},
        {"mute_over_90x90_140x670y_png", 90, 90},
        {"mute_normalOn_90x90_140x670y_png", 90, 90},
        {"mute_overOn_90x90_140x670y_png", 90, 90},
        {"polarity_normal_45x45_png", 90, 90},
        {"polarity_over_45x45_png", 90, 90},
        {"polarity_normalOn_45x45_png", 90, 90},
        {"polarity_overOn_45x45_png", 90, 90},
        {"solo_normal_90x90_60x670y_png", 90, 90},
        {"solo_over_90x90_60x670y_png", 90, 90},
        {"solo_normalOn_90x90_60x670y_png", 90, 90},
        {"solo_overOn_90x90_60x670y_png", 90, 90},
        {"gainBoost_normal_45x45_png", 90, 90},
        {"gainBoost_over_45x45_png", 90, 90},
        {"gainBoost_normalOn_45x45_png", 90, 90},
        {"gainBoost_overOn_45x45_png", 90, 90},
        {"tb_normal_90x90_100x546y_png", 90, 90},
        {"tb_over_90x90_100x546y_png", 90, 90},
        {"tb_normalOn_90x90_100x546y_png", 90, 90},
        {"tb_overOn_90x90_100x546y_png", 90, 90},
        {"browse_normal_80x90_png", 80, 90},
        {"browse_over_80x90_png", 80, 90},
        {"cancel_normal_240x120_png", 240, 120},
        {"cancel_over_240x120_png", 240, 120},
        {"cancel_overOn_240x120_png", 240, 120},
        {"cancel_normalOn_240x120_png", 240, 120},
        {"delete_normal_80x80_png", 80, 80},
        {"delete_over_80x80_png", 80, 80},
        {"save_normal_240x120_png", 240, 120},
        {"save_over_240x120_png", 240, 120},
        {"save_overOn_240x120_png", 240, 120},
        {"next_normal_240x120_png", 240, 120},
        {"next_over_240x120_png", 240, 120},
        {"next_overOn_240x120_png", 240, 120},
        {"next_normalOn_240x120_png", 240, 120},
        {"ok_normal_240x120_png", 240, 120},
        {"ok_over_240x120_png", 240, 120},
        {"ok_normalOn_240x120_png", 240, 120},
        {"ok_overOn_240x120_png", 240, 120},
        {"update_normal_240x120_png", 240, 120},
        {"update_over_240x120_png", 240, 120},
        {"update_normalOn_240x120_png", 240, 120},
        {"update_overOn_240x120_png", 240, 120},
        {"hwknobRadio_normal_50x50_png", 50, 50},
        {"hwknobRadio_over_50x50_png", 50, 50},
        {"hwknobRadio_normalOn_50x50_png", 50, 50},
        {"hwknobRadio_overOn_50x50_png", 50, 50},
        {"altMonSwitch_off_90x90_100x1145y_png", 90, 90},
        {"altMonSwitch_off_over_90x90_100x1145y_png", 90, 90},
        {"altMonSwitch_on_90x90_100x1145y_png", 90, 90},
        {"altMonSwitch_on_over_90x90_100x1145y_png", 90, 90},
        {"cueMasterSolo_normal_90x90_316y_png", 90, 90},
        {"cueMasterSolo_normalOn_90x90_316y_png", 90, 90},
        {"cueAmasterSolo_over_90x90_248x316y_png", 90, 90},
        {"cueAmasterSolo_overOn_90x90_248x316y_png", 90, 90},
        {"cueBmasterSolo_over_90x90_328x316y_png", 90, 90},
        {"cueBmasterSolo_overOn_90x90_328x316y_png", 90, 90},
        {"dim_off_90x90_200x1144y_png", 90, 90},
        {"dim_off_over_90x90_200x1144y_png", 90, 90},
        {"dim_on_90x90_200x1144y_png", 90, 90},
        {"dim_on_over_90x90_200x1144y_png", 90, 90},
        {"headphoneActiveIcon_20x20_png", 40, 40},
        {"Vyx_encoder_over_20x20_png", 40, 40},
        {"VyxactiveIcon_20x20_png", 40, 40},
        {"masterCut_normal_90x90_300x1144y_png", 90, 90},
        {"masterCut_over_90x90_300x1144y_png", 90, 90},
        {"masterCut_normalOn_90x90_300x1144y_png", 90, 90},
        {"masterCut_overOn_90x90_300x1144y_png", 90, 90},
        {"mono_normal_90x90_100x786y_png", 90, 90},
        {"mono_over_90x90_100x786y_png", 90, 90},
        {"mono_normalOn_90x90_100x786y_png", 90, 90},
        {"mono_overOn_90x90_100x786y_png", 90, 90},
        {"polarity_normal_90x90_200x786y_png", 90, 90},
        {"polarity_over_90x90_200x786y_png", 90, 90},
        {"polarity_normalOn_90x90_200x786y_png2", 90, 90},
        {"polarity_overOn_90x90_200x786y_png2", 90, 90},
        {"speakerActiveIcon_20x20_png", 40, 40},
        {"system_normal_120x50_100x664y_png", 120, 50},
        {"system_over_120x50_100x664y_png", 120, 50},
        {"system_normalOn_120x50_100x664y_png", 120, 50},
        {"system_overOn_120x50_100x664y_png", 120, 50},
        {"tb_normal_90x90_300x786y_png", 90, 90},
        {"tb_over_90x90_300x786y_png", 90, 90},
        {"tb_normalOn_90x90_300x786y_png", 90, 90},
        {"tb_overOn_90x90_300x786y_png", 90, 90},
        {"view_normal_80x80_328x_png", 80, 80},
        {"view_over_80x80_328x_png", 80, 80},
        {"view_down_80x80_328x_png", 80, 80},
        {"viewDaw_normalOn_80x80_328x630y_png", 80, 80},
        {"viewDaw_overOn_80x80_328x630y_png", 80, 80},
        {"viewDaw_downOn_80x80_328x630y_png", 80, 80},
        {"viewMicLine_normalOn_80x80_328x470y_png", 80, 80},
        {"viewMicLine_overOn_80x80_328x470y_png", 80, 80},
        {"viewMicLine_downOn_80x80_328x470y_png", 80, 80},
        {"viewOptical_normalOn_80x80_328x550y_png", 80, 80},
        {"viewOptical_overOn_80x80_328x550y_png", 80, 80},
        {"viewOptical_downOn_80x80_328x550y_png", 80, 80},
        {"talkbackAssign_normal_170x48_100x660y_png", 170, 48},
        {"talkbackAssign_over_170x48_100x660y_png", 170, 48},
        {"talkbackAssign_overOn_170x48_100x660y_png", 170, 48},
        {"loadButton_normal_120x50_650x1240y_png", 120, 50},
        {"loadButton_over_120x50_650x1240y_png", 120, 50},
        {"loadButton_normalOn_120x50_650x1240y_png", 120, 50},
        {"loadButton_overOn_120x50_650x1240y_png", 120, 50},
        {"stereoFormatButton_normal_120x50_png", 120, 50},
        {"stereoFormatButton_over_120x50_png", 120, 50},
        {"stereoFormatButton_normalOn_120x50_png", 120, 50},
        {"stereoFormatButton_overOn_120x50_png", 120, 50},
        {"saveButton_normal_120x50_350x1240y_png", 120, 50},
        {"saveButton_over_120x50_350x1240y_png", 120, 50},
        {"saveButton_normalOn_120x50_350x1240y_png", 120, 50},
        {"saveButton_overOn_120x50_350x1240y_png", 120, 50},
        {"monoVent_80x40_png", 160, 80},
        {"stereoVent_170x40_png", 340, 80},
        {"statusLed_green_28x28_140x534y_png", 28, 28},
        {"statusLed_orange_14x14_png", 28, 28},
        {"statusLed_red_28x28_140x534y_png", 28, 28},
        {"statusLed_off_28x28_140x534y_png", 28, 28},
        {"smallLine_28x12_png", 28, 12},
        {"verticalLinkBar_28x72_png", 28, 72},
        {"phonesSymbol_48x48_330x_png", 48, 48},
        {"phonesLine_52x12_png", 52, 12},
        {"masterMeters_on_34x326_80x350y_png", 34, 326},
        {"meters_off_34x326with_background_png", 34, 326},
        {"peakHold_off_34x22_png", 34, 22},
        {"peakHold_on_34x22_png", 34, 22},
        {"genericDialogue_png", 800, 600},
        {"GenericProgressDialogue_png", 800, 600},
        {"programFirmware_800x600_png", 800, 600},
        {"updateFirmware_800x600_png", 800, 600},
        {"loadPresetv2_800x1200_png", 800, 1200},
        {"savePreset_800x600_png", 800, 600},
        {"talkbackDialogue_800x736_png", 800, 736},
    };
    return entries;
}

// Works in three steps: drop unused pictures, look among the held ones, and draw on a miss. The
// returned image shares its pixels with the held one, so painting into it would change what later
// callers get.
juce::Image ClassicArtwork::get(const juce::String& name)
{
    auto& held = HeldPictures::getInstance()->pictures;

    // A picture only this table still holds is let go at the next lookup: no timer sweeps for
    // them, and the 12 MB knob strip does not outlive the last control that showed it.
    for (auto it = held.begin(); it != held.end();)
        it = (it->first != name && it->second.getReferenceCount() <= 1) ? held.erase(it) : std::next(it);

    // The sweep spares the requested name even when only the table holds it, so a control
    // recreated with the same picture gets it back without a redraw, provided no other name was
    // asked for in between.
    const auto found = held.find(name);
    if (found != held.end())
        return found->second;

    // A plain scan from the front is enough, since it runs only when the picture is not held.
    for (const auto& entry : getEntries())
    {
        if (name == entry.name)
        {
            auto image = draw(entry);
            // Stores a second handle to the same pixels. While the caller keeps its own, the count
            // stays above 1 and the sweep passes over this entry. The name cannot be in the map
            // already, as the search above failed.
            held.emplace(name, image);
            return image;
        }
    }
    // Nothing is stored for an unlisted name, so asking again repeats the scan and gives a null
    // image again.
    return {};
}
