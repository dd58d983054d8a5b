/*
 * Shows an editable name with a caption for the channel kind below it, and animates between the
 * name alone and the name with its caption. resized() derives three rectangles from the current
 * size, and showChannelInfo() sends the label and caption towards them, so a layout has to come
 * before the first slide. The state switches when a slide starts, not when it ends, so it names
 * the target of a running animation.
 */
#include "ui/console/ChannelStripName.h"

ChannelStripName::ChannelStripName(const juce::String& componentName, VyxTypes::ChannelType type)
    : juce::Component(componentName)
{
    scribbleStrip.setFont(juce::Font(20.0f, juce::Font::bold).withExtraKerningFactor(0.1f));
    scribbleStrip.setJustificationType(juce::Justification::centred);
    scribbleStrip.setEditable(true, true, false);
    scribbleStrip.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    scribbleStrip.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    scribbleStrip.setInputRestrictions(maximumNameLength, allowedNameCharacters);

    caption.setFont(juce::Font(12.0f, juce::Font::bold));
    caption.setJustificationType(juce::Justification::centred);
    caption.setEditable(false, false, false);
    caption.setColour(juce::Label::textColourId, juce::Colour(0xff555555));
    caption.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    caption.setText(captionFor(type), juce::dontSendNotification);
    // Starts transparent to match nameOnly. Later changes work through alpha alone and the
    // component stays visible to JUCE, hence the separate accessibility switch.
    caption.setAlpha(0.0f);
    caption.setAccessible(false);

    addAndMakeVisible(caption);
    addAndMakeVisible(scribbleStrip);
}

ChannelStripName::~ChannelStripName()
{
    animator.cancelAllAnimations(false);
}

juce::String ChannelStripName::captionFor(VyxTypes::ChannelType type)
{
    switch (type)
    {
    case VyxTypes::ANALOGUE_INPUT:
        return "ANALOGUE";
    case VyxTypes::DIGITAL_INPUT:
        return "DIGITAL";
    case VyxTypes::DAW_INPUT:
        return "DAW";
    case VyxTypes::TALKBACK_INPUT:
        return "TALKBACK";
    case VyxTypes::MAIN_MIX_OUTPUT:
    case VyxTypes::CUE_MIX_OUTPUT:
    case VyxTypes::ARTIST_MIX_OUTPUT:
    case VyxTypes::LOOPBACK_MIX_OUTPUT:
    default:
        return {};
    }
}

void ChannelStripName::setText(const juce::String& text)
{
    // The label retitles itself on every change, notified or not.
    scribbleStrip.setText(text, juce::dontSendNotification);
}

juce::String ChannelStripName::getText() const
{
    return scribbleStrip.getText();
}

void ChannelStripName::resized()
{
    fullBounds = getLocalBounds();
    // At a height of 60 the name takes 0 to 36 and the caption 36 to 60. At 50 they overlap
    // between 26 and 36, and jmin keeps both inside the component.
    nameBounds = fullBounds.withHeight(juce::jmin(fullBounds.getHeight(), nameHeight));
    captionBounds =
        fullBounds.withTop(fullBounds.getBottom() - juce::jmin(fullBounds.getHeight(), captionHeight));

    // A slide still running would carry on to bounds of the old size.
    animator.cancelAllAnimations(true);
    // Jumping to the slide's end has also settled the caption's alpha, which setBounds() would not
    // touch.
    scribbleStrip.setBounds(state == nameOnly ? fullBounds : nameBounds);
    caption.setBounds(captionBounds);
}

void ChannelStripName::showChannelInfo(bool show)
{
    // Asking for the state already held does nothing, so a running slide is not restarted.
    if (show && state == nameOnly)
    {
        state = nameWithCaption;
        animator.animateComponent(&scribbleStrip, nameBounds, 1.0f, nameMoveMs, false, 0.0, 0.0);
        // The caption already sits at these bounds, so only its alpha moves.
        animator.animateComponent(&caption, captionBounds, 1.0f, captionShowMs, false, 0.0, 0.0);
        caption.setAccessible(true);
    }
    else if (!show && state == nameWithCaption)
    {
        state = nameOnly;
        animator.animateComponent(&scribbleStrip, fullBounds, 1.0f, nameMoveMs, false, 0.0, 0.0);
        animator.animateComponent(&caption, captionBounds, 0.0f, captionHideMs, false, 0.0, 0.0);
        caption.setAccessible(false);
    }
}
