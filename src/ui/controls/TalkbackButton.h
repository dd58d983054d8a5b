/*
 * Declares a picture button that adds only its constructor's settings to the modifier-aware base
 * class.
 */
#pragma once

#include "ui/controls/ClassicModifierImageButton.h"

/** Classic monitor talkback. */
class TalkbackButton : public ClassicModifierImageButton
{
public:
    TalkbackButton();
    ~TalkbackButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TalkbackButton)
};
