/*
 * Loads up to six pictures by name and answers which one a button should draw. A look and toggle
 * state go through pick(), which reads the scheme's row of six cells, and imageFor() turns the
 * result into an index into the images. An empty name, a none cell and an invalid image all end in
 * drawing nothing.
 */
#include "ui/controls/ClassicButtonImages.h"

#include "ui/lookandfeel/ClassicArtwork.h"

namespace
{
juce::Image load(const juce::String& name)
{
    return name.isEmpty() ? juce::Image() : ClassicArtwork::get(name);
}
} // namespace

// The load order must match the Picture values after none, because imageFor() indexes by them.
ClassicButtonImages::ClassicButtonImages(Scheme s, const Names& names)
    : scheme(s), images{load(names.normal),   load(names.over),   load(names.down),
                        load(names.normalOn), load(names.overOn), load(names.downOn)}
{
}

ClassicButtonImages ClassicButtonImages::fourState(const juce::String& stem, const juce::String& suffix)
{
    return ClassicButtonImages(Scheme::fourState, {stem + "normal" + suffix,
                                                   stem + "over" + suffix,
                                                   {},
                                                   stem + "normalOn" + suffix,
                                                   stem + "overOn" + suffix,
                                                   {}});
}

ClassicButtonImages::Picture ClassicButtonImages::pick(Scheme scheme, bool isOn, bool isMouseOver,
                                                       bool isButtonDown)
{
    // The values serve as column offsets within half a row, so their order must stay.
    enum Look
    {
        idle,
        over,
        pressed
    };
    const auto look = isButtonDown ? pressed : (isMouseOver ? over : idle);
    using P = Picture;

    // Rows: off idle, off over, off pressed, on idle, on over, on pressed.
    auto row = [&](std::array<P, 6> cells)
    {
        // On adds three to the look: on and under the mouse gives 3 + 1 = 4, the fifth cell.
        return cells[static_cast<size_t>((isOn ? 3 : 0) + look)];
    };

    switch (scheme)
    {
    case Scheme::fourState:
        return row({P::normal, P::over, P::over, P::normalOn, P::overOn, P::overOn});
    case Scheme::sixState:
        return row({P::normal, P::over, P::down, P::normalOn, P::overOn, P::downOn});
    case Scheme::pressedShowsOverOn:
        return row({P::normal, P::over, P::overOn, P::normalOn, P::overOn, P::overOn});
    case Scheme::twoImage:
        return row({P::normal, P::over, P::over, P::normal, P::over, P::over});
    case Scheme::save:
        return row({P::normal, P::over, P::overOn, P::normal, P::over, P::overOn});
    case Scheme::combo:
        return row({P::normal, P::over, P::over, P::normal, P::overOn, P::overOn});
    case Scheme::assign:
        return row({P::normal, P::over, P::overOn, P::normal, P::overOn, P::overOn});
    case Scheme::lampIcon:
        return row({P::none, P::none, P::none, P::normalOn, P::normalOn, P::normalOn});
    case Scheme::encoderIcon:
        return row({P::none, P::over, P::over, P::normalOn, P::normalOn, P::normalOn});
    }
    return P::none;
}

juce::Image ClassicButtonImages::imageFor(bool isOn, bool isMouseOver, bool isButtonDown) const
{
    const auto picture = pick(scheme, isOn, isMouseOver, isButtonDown);
    // Must come before the subtraction below, since none is 0 and would wrap to a huge index.
    if (picture == Picture::none)
        return {};
    // The array has no slot for none, so each picture sits one lower: normalOn is 4 and lies at
    // index 3.
    return images[static_cast<size_t>(picture) - 1];
}

void ClassicButtonImages::drawPicture(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    if (!image.isValid())
        return;
    // The image is drawn with the opacity of the current colour, so an opaque one keeps a
    // translucent colour set earlier from fading it.
    g.setColour(juce::Colours::black);
    // The whole source is fitted to the area: a 90 by 90 picture fills 45 by 45 units.
    g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                image.getHeight(), false);
}
