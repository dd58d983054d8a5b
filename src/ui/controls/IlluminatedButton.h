#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IUiFlashableObject.h"
#include "ui/controls/ModifierKeyButton.h"

/** The glowing toggle button of the modern and zel views.

    Its look follows one glow level from 0 (dark) to 1 (lit) that steps toward a target at 30 Hz,
    so hovering and switching fade instead of jumping. It may flash in step with the shared flash
    clock and it speaks "on"/"off" to screen readers. The four framework text-button colour ids
    are the source of its colours: off and lit backgrounds, off and lit texts. */
class IlluminatedButton : public ModifierKeyButton, public juce::Timer, public IUiFlashableObject
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The caption in the button's current glow colour, after drawButtonBackground. */
        virtual void drawIlluminatedButtonText(juce::Graphics&, juce::TextButton&, juce::Colour,
                                               bool highlighted) = 0;
    };

    enum ButtonFlashMode
    {
        noFlashing = 0,
        flashWhileOn = 1,
        flashWhileOff = 2
    };

    static constexpr int glowHz = 30;
    static constexpr float glowStep = 0.125f;
    static constexpr float hoverLevel = 0.5f;

    /** Colours from the look-and-feel. Only when lightsWhileOn does the on state light it. */
    explicit IlluminatedButton(const juce::String& name, int connectedEdges = 0, bool lightsWhileOn = true);
    /** Background and text keep their colours when lit; only shapes and the look-and-feel's
        drawing follow the level. */
    IlluminatedButton(const juce::String& name, juce::Colour textColour, juce::Colour buttonColour,
                      int connectedEdges, bool lightsWhileOn);
    /** Only the off background is given; the lit colours come from the look-and-feel. */
    IlluminatedButton(const juce::String& name, juce::Colour buttonColour, int connectedEdges,
                      bool lightsWhileOn);
    /** The off text colour comes from the look-and-feel. */
    IlluminatedButton(const juce::String& name, juce::Colour offBackground, juce::Colour litBackground,
                      juce::Colour litText, int connectedEdges, bool lightsWhileOn);
    ~IlluminatedButton() override;

    void setFlashMode(ButtonFlashMode mode);
    ButtonFlashMode getFlashMode() const { return flashMode; }

    /** false: no accessibility event and no spoken "on"/"off". */
    void setStateAnnouncements(bool shouldAnnounce);
    /** true: the accessibility description becomes "on" or "off" at every lit change. */
    void setAddStateToDescription(bool shouldAdd);
    /** Halts the model announcer for a moment on each state change, so the device's echo of the
        user's change is not spoken; only while the button has keyboard focus when asked so. */
    void setMuteModelAnnouncerWhenToggled(bool shouldHalt, bool onlyWhenFocused);

    /** A shape in the unit square drawn over the button, or instead of the look-and-feel. */
    void addShape(const juce::Path& shape, bool ignoreLookAndFeel);
    /** Drawn instead of the shape while lit. */
    void addActiveShape(const juce::Path& shape);
    /** Stroke width of the shapes in pixels; 0 or less fills them. */
    void setOutline(float width);
    void setIgnoreLookAndFeel(bool shouldIgnore);
    /** The border colours of the look-and-feel's button background, for this button only. */
    void setBorderColour(juce::Colour colour);

    float getGlowLevel() const { return glowLevel; }
    /** On and lighting while on, as the state hook last saw it. */
    bool isLit() const { return lit; }
    bool lightsWhenOn() const { return lightsWhileOn; }
    /** Whether the mouse is over the button (or pressing it). */
    bool isHovered() const;

    // Framework hooks.
    void buttonStateChanged() override;
    void timerCallback() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void onFlashPhaseChange(bool phase) override;

private:
    void initialise(int connectedEdges);
    juce::Colour colourAtGlow(int offId, int onId) const;
    void setGlowLevel(float level);
    void drawShape(juce::Graphics&, bool highlighted, bool isLitNow);
    void updateFlashRegistration();

    float outlineWidth = 1.0f;
    bool ignoreLookAndFeel = false;
    juce::Path shape, activeShape;
    float glowLevel = 0.0f;
    bool lit = false;
    ButtonFlashMode flashMode = noFlashing;
    bool hoverGlowEnabled = true;
    const bool lightsWhileOn;
    bool noAnnouncements = false;
    bool stateInDescription = false;
    bool haltAnnouncerWhenToggled = false;
    bool haltOnlyWhenFocused = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IlluminatedButton)
};
