#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "ui/controls/RestrictableLabel.h"

/** A strip's editable name, with the channel's kind as a caption that slides in under it while
    channel info is shown. */
class ChannelStripName : public juce::Component
{
public:
    enum State : int
    {
        nameOnly = 0,
        nameWithCaption = 1
    };

    static constexpr int maximumNameLength = 16;
    static constexpr const char* allowedNameCharacters =
        "1234567890-=_+qwertyuiopQWERTYUIOPasdfghjklASDFGHJKL;:zxcvbnmZXCVBNM,./?!&*() ";
    static constexpr int nameHeight = 36;
    static constexpr int captionHeight = 24;
    static constexpr int nameMoveMs = 250;
    static constexpr int captionShowMs = 500;
    static constexpr int captionHideMs = 250;

    ChannelStripName(const juce::String& componentName, VyxTypes::ChannelType type);
    ~ChannelStripName() override;

    /** Sets the name without notifying the label's listeners (it still retitles itself). */
    void setText(const juce::String& text);
    juce::String getText() const;

    /** The label, so that the strip can listen to edits. */
    RestrictableLabel& getScribbleStrip() { return scribbleStrip; }
    juce::Label& getCaption() { return caption; }

    void showChannelInfo(bool show);
    void setState(State newState) { showChannelInfo(newState == nameWithCaption); }
    State getState() const noexcept { return state; }
    juce::ComponentAnimator& getAnimator() { return animator; }

    /** The caption text of a channel kind, empty for kinds that have none. */
    static juce::String captionFor(VyxTypes::ChannelType type);

    void resized() override;

private:
    RestrictableLabel scribbleStrip{{}, {}};
    juce::Label caption;
    State state = nameOnly;
    juce::ComponentAnimator animator;
    juce::Rectangle<int> fullBounds, nameBounds, captionBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelStripName)
};
