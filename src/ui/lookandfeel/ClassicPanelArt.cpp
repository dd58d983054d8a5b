/*
 * Paints the still background of a dialogue panel; no child component is touched and no state is
 * kept between calls. drawDialogue first lays down the frame, which fills the whole picture, and
 * then adds the parts for the dialogue asked for. Parts are placed in panel pixels and pass
 * through onPicture, which doubles them, while margins, corner sizes and line widths inside the
 * helpers are already picture pixels. The numbers repeat the panels' own layouts, so moving a
 * control there means moving its recess here too.
 */
#include "ui/lookandfeel/ClassicPanelArt.h"

#include "ui/lookandfeel/ClassicArtKit.h"

namespace
{
/** Positions are given in the panel's own (half-size) pixels, as its layout places the children. */
constexpr float scale = 2.0f;

// Only positions and sizes given in panel pixels go through here, and only once: (43, 216, 120,
// 60) becomes (86, 432, 240, 120) on the picture.
juce::Rectangle<float> onPicture(float x, float y, float w, float h)
{
    return {x * scale, y * scale, w * scale, h * scale};
}

// Takes the picture's size, not the panel's. It must run before every other part, since fillAll
// paints over whatever is there.
void frame(juce::Graphics& g, int width, int height)
{
    const auto bounds = ClassicArtKit::bounds(width, height);
    g.fillAll(juce::Colour(0xff0c0c0e));
    ClassicArtKit::fillBrushed(g, bounds.reduced(3.0f), 6.0f, juce::Colour(ClassicArtKit::panelTop),
                               juce::Colour(ClassicArtKit::panelBottom), width * 7 + height);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawRoundedRectangle(bounds.reduced(4.0f), 6.0f, 2.0f);
    // Screws go in the bottom corners only; the title band takes up the top ones.
    for (const auto x : {24.0f, bounds.getWidth() - 24.0f})
        ClassicArtKit::drawScrew(g, {x, bounds.getHeight() - 24.0f}, 8.0f);
}

/** The raised band the title label sits on, underlined in the accent. */
void titleBand(juce::Graphics& g, juce::Rectangle<float> area)
{
    // The shadow goes first, 3 pixels lower, so that the band covers all but its bottom edge.
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    g.fillRoundedRectangle(area.translated(0.0f, 3.0f), 12.0f);
    ClassicArtKit::fillBrushed(g, area, 12.0f, juce::Colour(0xff2a2a30), juce::Colour(0xff17171b), 5);
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    // Moving in by 1 keeps the 2 pixel line inside the band, and the radius drops from 12 to 11 to
    // stay parallel to the edge.
    g.drawRoundedRectangle(area.reduced(1.0f), 11.0f, 2.0f);

    // The line hangs below the band, outside the area given. The standard band (16, 16, 768, 80)
    // gets a line at x 40, y 104, 720 wide.
    const juce::Rectangle<float> line(area.getX() + 24.0f, area.getBottom() + 8.0f, area.getWidth() - 48.0f,
                                      3.0f);
    const auto accent = juce::Colour(ClassicArtKit::accent);
    ClassicArtKit::drawGlow(g, line.reduced(line.getWidth() * 0.1f, 0.0f), 1.5f, accent.withAlpha(0.7f),
                            8.0f);
    // Both ends are the accent at zero alpha, so the line fades without changing hue. On the 720
    // wide line it is solid from x 184 to 616.
    juce::ColourGradient fill(accent.withAlpha(0.0f), line.getX(), 0.0f, accent.withAlpha(0.0f),
                              line.getRight(), 0.0f, false);
    fill.addColour(0.2, accent);
    fill.addColour(0.8, accent);
    g.setGradientFill(fill);
    g.fillRect(line);
}

/** A recess the size of a button with a little room round it. */
void bay(juce::Graphics& g, juce::Rectangle<float> button)
{
    // The 5 pixels are added after doubling, so the recess shows 2.5 panel pixels round the
    // button.
    ClassicArtKit::drawWell(g, button.expanded(5.0f), 16.0f, juce::Colour(0xff111114));
}

void field(juce::Graphics& g, juce::Rectangle<float> area)
{
    ClassicArtKit::drawWell(g, area.expanded(4.0f), 8.0f, juce::Colour(ClassicArtKit::well));
}

void trough(juce::Graphics& g, juce::Rectangle<float> area)
{
    ClassicArtKit::drawWell(g, area.expanded(2.0f), 12.0f, juce::Colour(0xff09090b));
}

/** A faint sunken area where a body of text or a group of controls sits. */
void plate(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(juce::Colours::black.withAlpha(0.16f));
    g.fillRoundedRectangle(area, 12.0f);
    g.setColour(juce::Colours::white.withAlpha(0.05f));
    g.drawRoundedRectangle(area.reduced(1.0f), 11.0f, 2.0f);
}

void standardTitle(juce::Graphics& g)
{
    titleBand(g, onPicture(8.0f, 8.0f, 384.0f, 40.0f));
}

// The pair is symmetrical on a panel 400 wide: 43 pixels stay free on the left, and 237 + 120
// leaves 43 on the right.
void okCancelBays(juce::Graphics& g, float y)
{
    bay(g, onPicture(43.0f, y, 120.0f, 60.0f));
    bay(g, onPicture(237.0f, y, 120.0f, 60.0f));
}

/** Title, the message above the bar and the bar's trough. */
void progressTop(juce::Graphics& g)
{
    standardTitle(g);
    plate(g, onPicture(32.0f, 80.0f, 336.0f, 56.0f));
    trough(g, onPicture(49.0f, 149.0f, 302.0f, 32.0f));
}

/** A small round recess, 25 px across on the panel. */
void roundWell(juce::Graphics& g, float x, float y)
{
    // The well is 50 + 2 * 2 = 54 pixels across, so a corner of 26 is nearly half of it and the
    // recess looks round.
    ClassicArtKit::drawWell(g, onPicture(x, y, 25.0f, 25.0f).expanded(2.0f), 26.0f,
                            juce::Colour(ClassicArtKit::well));
}
} // namespace

void ClassicPanelArt::drawDialogue(juce::Graphics& g, int width, int height, Dialogue dialogue)
{
    frame(g, width, height);
    // There is no default case: a new enumerator without a case of its own gets just the bare
    // frame.
    switch (dialogue)
    {
    case Dialogue::message:
        standardTitle(g);
        plate(g, onPicture(32.0f, 80.0f, 336.0f, 128.0f));
        okCancelBays(g, 216.0f);
        break;
    case Dialogue::progress:
        progressTop(g);
        bay(g, onPicture(43.0f, 216.0f, 120.0f, 60.0f));
        break;
    case Dialogue::programFirmware:
        progressTop(g);
        bay(g, onPicture(44.0f, 224.0f, 120.0f, 60.0f));
        bay(g, onPicture(235.0f, 224.0f, 120.0f, 60.0f));
        break;
    case Dialogue::updateFirmware:
        standardTitle(g);
        // Plates come before the wells and bays that lie on them, as a plate drawn later would
        // darken those.
        plate(g, onPicture(32.0f, 76.0f, 336.0f, 46.0f));
        plate(g, onPicture(32.0f, 136.0f, 336.0f, 56.0f));
        roundWell(g, 44.0f, 87.0f);
        roundWell(g, 44.0f, 152.0f);
        field(g, onPicture(242.0f, 88.0f, 100.0f, 24.0f));
        field(g, onPicture(176.0f, 152.0f, 128.0f, 24.0f));
        bay(g, onPicture(320.0f, 142.0f, 40.0f, 45.0f));
        bay(g, onPicture(40.0f, 224.0f, 120.0f, 60.0f));
        bay(g, onPicture(240.0f, 224.0f, 120.0f, 60.0f));
        break;
    case Dialogue::loadPreset:
        standardTitle(g);
        bay(g, onPicture(180.0f, 62.0f, 40.0f, 45.0f));
        field(g, onPicture(50.0f, 152.0f, 300.0f, 328.0f));
        // Sits in the gap between the two okCancelBays recesses, which leave 163 to 237 free.
        bay(g, onPicture(180.0f, 528.0f, 40.0f, 40.0f));
        okCancelBays(g, 516.0f);
        break;
    case Dialogue::savePreset:
        standardTitle(g);
        bay(g, onPicture(180.0f, 62.0f, 40.0f, 45.0f));
        field(g, onPicture(56.0f, 153.0f, 288.0f, 24.0f));
        okCancelBays(g, 216.0f);
        break;
    case Dialogue::talkback:
        titleBand(g, onPicture(12.0f, 4.0f, 376.0f, 48.0f));
        ClassicArtKit::drawWell(g, onPicture(132.0f, 70.0f, 256.0f, 24.0f).expanded(3.0f), 10.0f,
                                juce::Colour(ClassicArtKit::well));
        plate(g, onPicture(12.0f, 106.0f, 376.0f, 166.0f));
        // With its margin this bay starts at 273.5, just clear of the plate, which ends at 272.
        bay(g, onPicture(52.0f, 276.0f, 120.0f, 60.0f));
        bay(g, onPicture(228.0f, 276.0f, 120.0f, 60.0f));
        break;
    }
}
