/*
 * Draws a toggle button whose look blends between off and on colours by one number, glowLevel. Two
 * sources drive it: the button's own timer fades it towards a target set by toggle state and
 * hover, and the shared UiUpdateTimer switches it between 0 and 1 while flashing. Both go through
 * setGlowLevel, which repaints on a change, and painting reads the level back. Toggle changes also
 * start the fade and, where enabled, update the description and announce the new state.
 */
#include "ui/controls/IlluminatedButton.h"

#include "app/ShellHost.h"
#include "ui/controls/AnnouncementSink.h"
#include "ui/controls/UiUpdateTimer.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

IlluminatedButton::IlluminatedButton(const juce::String& name, int connectedEdges, bool lights)
    : ModifierKeyButton(name), lightsWhileOn(lights)
{
    initialise(connectedEdges);
}

// Off and on colours are set alike, so the blend gives the same background and text at every glow
// level.
IlluminatedButton::IlluminatedButton(const juce::String& name, juce::Colour textColour,
                                     juce::Colour buttonColour, int connectedEdges, bool lights)
    : ModifierKeyButton(name), lightsWhileOn(lights)
{
    setColour(buttonColourId, buttonColour);
    setColour(buttonOnColourId, buttonColour);
    setColour(textColourOffId, textColour);
    setColour(textColourOnId, textColour);
    initialise(connectedEdges);
}

// Only the off background is fixed; the lit background and both text colours are left to
// findColour's usual lookup.
IlluminatedButton::IlluminatedButton(const juce::String& name, juce::Colour buttonColour, int connectedEdges,
                                     bool lights)
    : ModifierKeyButton(name), lightsWhileOn(lights)
{
    setColour(buttonColourId, buttonColour);
    initialise(connectedEdges);
}

IlluminatedButton::IlluminatedButton(const juce::String& name, juce::Colour offBackground,
                                     juce::Colour litBackground, juce::Colour litText, int connectedEdges,
                                     bool lights)
    : ModifierKeyButton(name), lightsWhileOn(lights)
{
    setColour(buttonColourId, offBackground);
    setColour(buttonOnColourId, litBackground);
    setColour(textColourOnId, litText);
    initialise(connectedEdges);
}

IlluminatedButton::~IlluminatedButton()
{
    // Only the glow timer needs stopping here; the IUiFlashableObject destructor leaves the flash
    // clock.
    stopTimer();
}

void IlluminatedButton::initialise(int connectedEdges)
{
    // Each click flips the toggle state by itself, which then reaches buttonStateChanged.
    setClickingTogglesState(true);
    setConnectedEdges(connectedEdges);
    getProperties().set("style", 0);
}

//==============================================================================
void IlluminatedButton::setFlashMode(ButtonFlashMode mode)
{
    if (mode == flashMode)
        return;

    flashMode = mode;
    updateFlashRegistration();
    // The last phase may have left the glow at the wrong half, and no further phase will correct
    // it.
    if (mode == noFlashing)
        setGlowLevel(getToggleState() ? 1.0f : 0.0f);
}

void IlluminatedButton::updateFlashRegistration()
{
    // A hidden button has nothing to show, so it leaves the clock until it shows again.
    if (flashMode != noFlashing && isVisible())
        UiUpdateTimer::getInstance()->registerFlashableObject(this);
    else if (auto* clock = UiUpdateTimer::getInstanceWithoutCreating())
        clock->unregisterFlashableObject(this);
}

void IlluminatedButton::setStateAnnouncements(bool shouldAnnounce)
{
    noAnnouncements = !shouldAnnounce;
}

void IlluminatedButton::setAddStateToDescription(bool shouldAdd)
{
    stateInDescription = shouldAdd;
}

void IlluminatedButton::setMuteModelAnnouncerWhenToggled(bool shouldHalt, bool onlyWhenFocused)
{
    haltAnnouncerWhenToggled = shouldHalt;
    haltOnlyWhenFocused = onlyWhenFocused;
}

void IlluminatedButton::addShape(const juce::Path& newShape, bool shouldIgnoreLookAndFeel)
{
    shape = newShape;
    ignoreLookAndFeel = shouldIgnoreLookAndFeel;
    repaint();
}

void IlluminatedButton::addActiveShape(const juce::Path& newShape)
{
    activeShape = newShape;
    repaint();
}

void IlluminatedButton::setOutline(float width)
{
    if (width == outlineWidth)
        return;
    outlineWidth = width;
    repaint();
}

void IlluminatedButton::setIgnoreLookAndFeel(bool shouldIgnore)
{
    if (shouldIgnore == ignoreLookAndFeel)
        return;
    ignoreLookAndFeel = shouldIgnore;
    repaint();
}

void IlluminatedButton::setBorderColour(juce::Colour colour)
{
    setColour(CustomColourIds::borderColourId, colour);
    setColour(CustomColourIds::borderAltColourId, colour);
}

//==============================================================================
void IlluminatedButton::buttonStateChanged()
{
    if (haltAnnouncerWhenToggled && (!haltOnlyWhenFocused || hasKeyboardFocus(true)))
        quorvel::ShellHost::haltModelAnnouncements();

    // The framework reports hover and press changes here too, so comparing with lit singles out
    // real changes. With lightsWhileOn false, nowLit stays false whatever the toggle state.
    const bool nowLit = getToggleState() && lightsWhileOn;
    if (nowLit != lit)
    {
        lit = nowLit;
        // Drops the hover target until the pointer enters again, so a click under the pointer
        // fades to the new state instead of staying at hoverLevel.
        hoverGlowEnabled = false;
        startTimerHz(glowHz);

        const juce::String stateText = lit ? "on" : "off";
        if (stateInDescription)
            setDescription(stateText);

        if (!noAnnouncements)
            if (auto* handler = getAccessibilityHandler())
            {
                handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
                // The framework posts nothing on this platform; the sink reaches the screen reader.
                auto& sink = AnnouncementSink::get();
                // Speaks only if the button itself has focus, so toggles made elsewhere, by a
                // linked control say, stay silent.
                if (hasKeyboardFocus(false) && sink.canSpeak())
                    sink.speak(stateText, AnnouncementSink::Priority::high);
            }
    }

    ModifierKeyButton::buttonStateChanged();
}

bool IlluminatedButton::isHovered() const
{
    // The state the framework keeps from mouse events: asking for the pointer's position at every
    // tick would cost a round trip to the display server.
    return isOver();
}

void IlluminatedButton::timerCallback()
{
    const bool mouseOver = isHovered();
    // Hover comes first: while it is enabled, even a lit button moves to hoverLevel rather than 1.
    const float target = (mouseOver && hoverGlowEnabled)       ? hoverLevel
                         : (getToggleState() && lightsWhileOn) ? 1.0f
                                                               : 0.0f;

    // Clamping with jmin and jmax lands exactly on the target, so the last branch is reached
    // without overshooting. Under the pointer the timer keeps running at the target, so that the
    // fade back starts once the pointer has left.
    if (target > glowLevel)
        setGlowLevel(juce::jmin(target, glowLevel + glowStep));
    else if (target < glowLevel)
        setGlowLevel(juce::jmax(target, glowLevel - glowStep));
    else if (!mouseOver)
        stopTimer();
}

void IlluminatedButton::setGlowLevel(float level)
{
    if (level == glowLevel)
        return;
    glowLevel = level;
    repaint();
}

void IlluminatedButton::mouseEnter(const juce::MouseEvent& event)
{
    ModifierKeyButton::mouseEnter(event);
    hoverGlowEnabled = true;
    startTimerHz(glowHz);
}

void IlluminatedButton::onFlashPhaseChange(bool phase)
{
    // While hovered, the glow belongs to the timer; a phase written now would fight its fade.
    if (isHovered())
        return;

    const bool on = getToggleState();
    // In the toggle state that does not flash, the phase is ignored and the glow keeps its level.
    if ((flashMode == flashWhileOn && on) || (flashMode == flashWhileOff && !on))
        setGlowLevel(phase ? 1.0f : 0.0f);
}

void IlluminatedButton::visibilityChanged()
{
    ModifierKeyButton::visibilityChanged();
    if (flashMode != noFlashing)
        updateFlashRegistration();
}

// Glow 0 gives the off colour, 1 the on colour and 0.5 the midpoint.
juce::Colour IlluminatedButton::colourAtGlow(int offId, int onId) const
{
    // Read at paint time, so colours from a new look-and-feel or parent are followed at once.
    return findColour(offId).interpolatedWith(findColour(onId), glowLevel);
}

//==============================================================================
void IlluminatedButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const bool litNow = getToggleState() && lightsWhileOn;

    // With the look-and-feel in use, a shape is drawn over the background and text. The active
    // shape alone is enough while lit, but an unlit button needs the ordinary one.
    if (!ignoreLookAndFeel)
    {
        auto* lnf = CustomLookAndFeel::of(*this);
        if (lnf == nullptr)
            return;
        lnf->drawButtonBackground(g, *this, colourAtGlow(buttonColourId, buttonOnColourId), highlighted,
                                  down);
        lnf->drawIlluminatedButtonText(g, *this, colourAtGlow(textColourOffId, textColourOnId), highlighted);
        if ((litNow && !activeShape.isEmpty()) || !shape.isEmpty())
            drawShape(g, highlighted, litNow);
        return;
    }

    // Without the look-and-feel, an ordinary shape replaces the text and no background is drawn.
    if (!shape.isEmpty())
    {
        drawShape(g, highlighted, litNow);
        return;
    }

    auto colour = findColour(textColourOffId);
    if (highlighted)
        colour = colour.brighter(0.3f);
    g.setColour(colour);
    // Hovering enlarges the text: at height 30 it grows from 18 to 24.
    g.setFont(juce::Font(static_cast<float>(getHeight()) * (highlighted ? 0.8f : 0.6f), juce::Font::plain));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, true);
    if (litNow && !activeShape.isEmpty())
        drawShape(g, highlighted, litNow);
}

void IlluminatedButton::drawShape(juce::Graphics& g, bool highlighted, bool litNow)
{
    juce::Colour colour;
    const juce::Path* path = &shape;
    if (litNow)
    {
        colour = findColour(textColourOnId);
        // darker(x) divides each colour channel by 1 + x, so glow 1 leaves the colour as it is and
        // glow 0 cuts it to a third.
        if (flashMode == flashWhileOn)
            colour = colour.darker(2.0f * (1.0f - glowLevel));
        if (!activeShape.isEmpty())
            path = &activeShape;
    }
    else
    {
        colour = findColour(highlighted ? textColourOnId : textColourOffId);
    }

    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const float side = juce::jmin(w, h);
    // Paths are expected in a unit square, scaled by the shorter side and centred: at 60 by 40 the
    // scale is 40 and the shift 10 across, 0 down.
    const auto toBounds = juce::AffineTransform::scale(side).translated((w - side) / 2.0f, (h - side) / 2.0f);

    g.setColour(colour);
    // The transform applies to the path's points, not to the stroke, so outlineWidth stays the
    // same at any button size.
    if (outlineWidth > 0.0f)
        g.strokePath(*path, juce::PathStrokeType(outlineWidth), toBounds);
    else
        g.fillPath(*path, toBounds);
}
