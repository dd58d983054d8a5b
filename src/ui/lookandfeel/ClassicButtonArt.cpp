/*
 * Paints the bodies of the classic buttons for a given size and state. Captioned and symbol keys
 * let ClassicArtKit::drawKey() paint socket and cap, then place their symbol or text inside the
 * face rectangle it returns. Radios, combo bodies and blank bodies are built here in layers, from
 * the dark socket upwards. Sizes are mostly fractions of the area, so one routine serves several
 * picture sizes, and nothing is kept between calls.
 */
#include "ui/lookandfeel/ClassicButtonArt.h"

#include "ui/lookandfeel/ClassicSymbols.h"

namespace
{
using Face = ClassicButtonArt::Face;
using State = ClassicArtKit::State;
using Shade = ClassicArtKit::Shade;

/** A symbol pressed into the cap: a dark line under it keeps it legible on any cap colour. */
void fillSymbol(juce::Graphics& g, const juce::Path& symbol, juce::Colour colour)
{
    // The shadow strength of 0.45 equals the one caption() uses, so symbols and text look equally
    // deep on neighbouring keys.
    ClassicArtKit::fillRaised(g, symbol, colour, 0.45f);
}

// Draws the text twice, first a black copy 1.5 pixels lower and then the coloured one over it.
// Both use the same width and height, so they are squeezed alike and stay aligned.
void caption(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height,
             juce::Colour colour)
{
    ClassicArtKit::drawCaption(g, text, area.translated(0.0f, 1.5f), height,
                               juce::Colours::black.withAlpha(0.45f));
    ClassicArtKit::drawCaption(g, text, area, height, colour);
}

// Gives an empty string for faces that show a symbol, and for gainBoost, whose two lines of text
// are written out in drawKey(). Without a default case, a compiler that checks enum switches can
// point out a new face.
juce::String captionOf(Face face)
{
    switch (face)
    {
    case Face::mute:
        return "MUTE";
    case Face::solo:
    case Face::cueSolo:
    case Face::cueASolo:
    case Face::cueBSolo:
        return "SOLO";
    case Face::altMon:
        return "ALT";
    case Face::dim:
        return "DIM";
    case Face::mono:
        return "MONO";
    case Face::viewDaw:
        return "DAW";
    case Face::viewMicLine:
        return "MIC/LINE";
    case Face::viewOptical:
        return "OPT";
    case Face::system:
        return "SYSTEM";
    case Face::load:
        return "LOAD";
    case Face::save:
        return "SAVE";
    case Face::polarity:
    case Face::gainBoost:
    case Face::talkback:
    case Face::masterCut:
    case Face::link:
    case Face::view:
        break;
    }
    return {};
}

juce::Colour hoverOf(Face face)
{
    // The cue solos ring in their cue's colour.
    if (face == Face::cueASolo)
        return juce::Colour(ClassicArtKit::cueA);
    if (face == Face::cueBSolo)
        return juce::Colour(ClassicArtKit::cueB);
    // cueSolo belongs to neither cue, so it takes this general hover colour.
    return juce::Colour(ClassicArtKit::accentLight);
}
} // namespace

// The result goes both to the cap and to symbolColour(), which needs the same colour to choose a
// readable symbol.
juce::Colour ClassicButtonArt::litColour(Face face)
{
    switch (face)
    {
    case Face::mute:
        return juce::Colour(0xffff5533);
    case Face::solo:
    case Face::cueSolo:
    case Face::cueASolo:
    case Face::cueBSolo:
        return juce::Colour(ClassicArtKit::lampYellow);
    case Face::polarity:
        return juce::Colour(0xff36c6e6);
    case Face::gainBoost:
        return juce::Colour(ClassicArtKit::lampOrange);
    case Face::talkback:
        return juce::Colour(ClassicArtKit::lampGreen);
    case Face::altMon:
        return juce::Colour(0xff5fa8ff);
    case Face::dim:
        return juce::Colour(0xffffb940);
    case Face::masterCut:
        return juce::Colour(ClassicArtKit::lampRed);
    case Face::mono:
        return juce::Colour(0xff49d6c0);
    case Face::link:
    case Face::view:
    case Face::viewDaw:
    case Face::viewMicLine:
    case Face::viewOptical:
    case Face::system:
    case Face::load:
    case Face::save:
        break;
    }
    // Faces without a colour of their own, such as link, the views, load and save, light up in the
    // accent.
    return juce::Colour(ClassicArtKit::accent);
}

void ClassicButtonArt::drawKey(juce::Graphics& g, int width, int height, Face face, State state)
{
    // The link key's pictures are used the other way round: its plain pictures show while the
    // pair is linked, so those are the lit, hooked chain.
    auto look = state;
    // From here on look replaces state. Cap, symbol colour and chain must all read look: for
    // stereoLink_normal on is false, look.on becomes true, and the key is lit.
    if (face == Face::link)
        look.on = !state.on;

    const auto area = ClassicArtKit::bounds(width, height).reduced(2.0f);
    // Taking the shorter side keeps wide keys from becoming too round: 120 x 50 leaves 116 x 46,
    // so the corner is 46 x 0.16 = 7.36.
    const auto corner = juce::jmin(area.getWidth(), area.getHeight()) * 0.16f;
    const auto lit = litColour(face);
    // The returned face already moves down with a pressed key, so everything placed relative to it
    // follows.
    const auto faceArea = ClassicArtKit::drawKey(g, area, corner, look, lit, hoverOf(face));
    const auto colour = ClassicArtKit::symbolColour(look, lit);
    // The floor of 3 pixels leaves 1.5 after halving; the 7 % share takes over once the face is
    // about 43 pixels wide.
    const auto stroke = juce::jmax(3.0f, faceArea.getWidth() * 0.07f);
    const auto symbolArea = faceArea.reduced(faceArea.getWidth() * 0.14f);
    // Whichever side is tighter sets the text height. An 80 x 80 face gives min(44, 24) = 24,
    // while a 108 x 38 face gives min(20.9, 32.4) = 20.9.
    const auto captionHeight = juce::jmin(faceArea.getHeight() * 0.55f, faceArea.getWidth() * 0.3f);

    switch (face)
    {
    case Face::polarity:
        fillSymbol(g, ClassicSymbols::polarity(symbolArea, stroke), colour);
        break;
    case Face::gainBoost:
        // "+10" is centred between 6 % and 62 % of the face height and "dB" from 58 % down; the
        // small overlap pulls the two lines together.
        caption(g, "+10",
                faceArea.withTrimmedBottom(faceArea.getHeight() * 0.38f)
                    .withTrimmedTop(faceArea.getHeight() * 0.06f),
                captionHeight * 1.05f, colour);
        caption(g, "dB", faceArea.withTrimmedTop(faceArea.getHeight() * 0.58f), captionHeight * 0.75f,
                colour);
        break;
    case Face::talkback:
        fillSymbol(g, ClassicSymbols::microphone(symbolArea, stroke), colour);
        break;
    case Face::masterCut:
        fillSymbol(g, ClassicSymbols::speaker(symbolArea, stroke, true), colour);
        break;
    case Face::link:
        fillSymbol(g, ClassicSymbols::chain(symbolArea, stroke, look.on), colour);
        break;
    case Face::view:
        fillSymbol(g, ClassicSymbols::eye(symbolArea, stroke), colour);
        break;
    case Face::viewDaw:
    case Face::viewMicLine:
    case Face::viewOptical:
        // Lit, these keys show a smaller eye in the upper 56 % with the caption below it; unlit,
        // they show the same full eye as the plain view key.
        if (look.on)
        {
            fillSymbol(g,
                       ClassicSymbols::eye(faceArea.withHeight(faceArea.getHeight() * 0.56f)
                                               .reduced(faceArea.getWidth() * 0.12f, 0.0f),
                                           stroke * 0.85f),
                       colour);
            caption(g, captionOf(face), faceArea.withTrimmedTop(faceArea.getHeight() * 0.55f),
                    captionHeight * 0.8f, colour);
        }
        else
        {
            fillSymbol(g, ClassicSymbols::eye(symbolArea, stroke), colour);
        }
        break;
    case Face::mute:
    case Face::solo:
    case Face::cueSolo:
    case Face::cueASolo:
    case Face::cueBSolo:
    case Face::altMon:
    case Face::dim:
    case Face::mono:
    case Face::system:
    case Face::load:
    case Face::save:
        caption(g, captionOf(face), faceArea, captionHeight, colour);
        break;
    }
}

void ClassicButtonArt::drawDialogueKey(juce::Graphics& g, int width, int height, const juce::String& text,
                                       State state)
{
    const auto area = ClassicArtKit::bounds(width, height).reduced(3.0f);
    const auto lit = juce::Colour(ClassicArtKit::accent);
    // The corner follows the height: 240 x 120 leaves 234 x 114 and a radius of 18.24. No hover
    // colour is passed, so the ring takes the default accentLight.
    const auto faceArea = ClassicArtKit::drawKey(g, area, area.getHeight() * 0.16f, state, lit);
    caption(g, text, faceArea, faceArea.getHeight() * 0.36f, ClassicArtKit::symbolColour(state, lit));
}

void ClassicButtonArt::drawIconKey(juce::Graphics& g, int width, int height, Icon icon, State state)
{
    const auto area = ClassicArtKit::bounds(width, height).reduced(2.0f);
    const auto lit = juce::Colour(ClassicArtKit::accent);
    const auto faceArea = ClassicArtKit::drawKey(g, area, area.getWidth() * 0.16f, state, lit);
    const auto symbolArea = faceArea.reduced(faceArea.getWidth() * 0.1f);
    // The floor of 3 pixels holds until the face is 40 pixels wide.
    const auto stroke = juce::jmax(3.0f, faceArea.getWidth() * 0.075f);
    const auto colour = ClassicArtKit::symbolColour(state, lit);
    switch (icon)
    {
    case Icon::browse:
        fillSymbol(g, ClassicSymbols::folder(symbolArea, stroke), colour);
        break;
    case Icon::remove:
        fillSymbol(g, ClassicSymbols::bin(symbolArea, stroke), colour);
        break;
    }
}

void ClassicButtonArt::drawRadio(juce::Graphics& g, int width, int height, State state)
{
    const auto area = ClassicArtKit::bounds(width, height).reduced(2.0f);
    // The largest centred square, so a picture that is not square still gets a round button.
    const auto disc = area.withSizeKeepingCentre(juce::jmin(area.getWidth(), area.getHeight()),
                                                 juce::jmin(area.getWidth(), area.getHeight()));
    g.setColour(juce::Colour(ClassicArtKit::socket));
    g.fillEllipse(disc);
    const auto ring = disc.reduced(disc.getWidth() * 0.1f);
    const auto shade = ClassicArtKit::capShade().forLook(state.over, 0.3f);
    g.setGradientFill(juce::ColourGradient::vertical(shade.top, ring.getY(), shade.bottom, ring.getBottom()));
    g.fillEllipse(ring);
    // Each inset is a share of the circle around it: a 50 x 50 picture gives a disc of 46, a ring
    // of 36.8 and a hole of 22.08.
    const auto hole = ring.reduced(ring.getWidth() * 0.2f);
    g.setColour(juce::Colour(ClassicArtKit::well));
    g.fillEllipse(hole);
    if (state.over)
    {
        g.setColour(juce::Colour(ClassicArtKit::accentLight).withAlpha(0.8f));
        // The ring is pulled in by half the stroke width, so the 2 pixel line ends at the cap's
        // edge.
        g.drawEllipse(ring.reduced(1.0f), 2.0f);
    }
    // Drawn last and 8 % larger on each side than the hole, so the lamp covers the hole's rim.
    if (state.on)
        ClassicArtKit::drawLamp(g, hole.expanded(hole.getWidth() * 0.08f),
                                juce::Colour(ClassicArtKit::accentLight), true);
}

void ClassicButtonArt::drawCombo(juce::Graphics& g, int width, int height, State state)
{
    const auto bounds = ClassicArtKit::bounds(width, height);
    g.setColour(juce::Colour(ClassicArtKit::socket));
    g.fillRoundedRectangle(bounds.reduced(1.0f), 10.0f);

    const auto bayWidth = bounds.getHeight() - 2.0f;
    auto field = bounds.reduced(4.0f).withTrimmedRight(bayWidth);
    // Measured from the field's right edge, which leaves a 3 pixel gap. At 448 x 48 the field runs
    // from x = 4 to 398 and the bay from 401 to 444.
    auto bay = bounds.reduced(4.0f).withLeft(field.getRight() + 3.0f);

    // The display window: pale, backlit and sunk into the body.
    const auto window =
        Shade{juce::Colour(0xffb4acbf), juce::Colour(0xffdcd6e4)}.forLook(state.over, 0.12f, state.on, 0.18f);
    g.setGradientFill(
        juce::ColourGradient::vertical(window.top, field.getY(), window.bottom, field.getBottom()));
    g.fillRoundedRectangle(field, 7.0f);
    {
        // The rounded clip keeps the square shadow fill out of the window's corners. Leaving the
        // block restores the old clip, without which the bay would not be painted.
        juce::Graphics::ScopedSaveState saved(g);
        juce::Path clip;
        clip.addRoundedRectangle(field, 7.0f);
        g.reduceClipRegion(clip);
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::black.withAlpha(0.4f), field.getY(),
                                                         juce::Colours::transparentBlack,
                                                         field.getY() + 10.0f));
        g.fillRect(field);
    }

    const auto cap = ClassicArtKit::capShade().forLook(state.over, 0.25f, state.on, 0.3f);
    // Must come before the cap, its outline and the arrow, which are placed from bay and so sink
    // together.
    if (state.on)
        bay = bay.translated(0.0f, 1.0f);
    ClassicArtKit::fillBrushed(g, bay, 7.0f, cap.top, cap.bottom, 11);
    g.setColour(juce::Colours::white.withAlpha(0.2f));
    g.drawRoundedRectangle(bay.reduced(1.0f), 6.0f, 1.5f);

    const auto c = bay.getCentre();
    const auto half = bay.getHeight() * 0.22f;
    juce::Path arrow;
    // Points down: with a 40 pixel bay half is 8.8, so the arrow is 17.6 wide and reaches from 4.4
    // above the centre to 6.16 below it.
    arrow.addTriangle(c.x - half, c.y - half * 0.5f, c.x + half, c.y - half * 0.5f, c.x, c.y + half * 0.7f);
    g.setColour(state.on || state.over ? juce::Colour(ClassicArtKit::accentLight)
                                       : juce::Colour(ClassicArtKit::text));
    g.fillPath(arrow);
}

void ClassicButtonArt::drawBlankBody(juce::Graphics& g, int width, int height, State state)
{
    const auto area = ClassicArtKit::bounds(width, height).reduced(2.0f);
    const auto corner = area.getHeight() * 0.22f;
    g.setColour(juce::Colour(ClassicArtKit::socket));
    g.fillRoundedRectangle(area, corner);

    auto cap = area.reduced(4.0f);
    auto shade = Shade{juce::Colour(ClassicArtKit::silverTop), juce::Colour(ClassicArtKit::silverBottom)};
    if (state.on)
    {
        const auto tint = juce::Colour(ClassicArtKit::accentLight);
        shade = shade.towards(tint, 0.45f);
        // Painted before the cap, which then covers its inner part. The cap lies 2 + 4 = 6 pixels
        // inside the picture, just the room a spread of 6 needs.
        ClassicArtKit::drawGlow(g, cap, corner * 0.7f, tint.withAlpha(0.8f), 6.0f);
    }
    // Lifting after the tint brightens a lit body from its tinted colours. The down flag is not
    // used here.
    shade = shade.forLook(state.over, 0.12f);
    ClassicArtKit::fillBrushed(g, cap, corner * 0.7f, shade.top, shade.bottom, 13);
    g.setColour(juce::Colours::white.withAlpha(0.6f));
    g.drawRoundedRectangle(cap.reduced(1.0f), corner * 0.7f, 1.5f);
}
