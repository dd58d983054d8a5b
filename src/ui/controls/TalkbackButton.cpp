/*
 * Sets up a 45 x 45 button whose four state pictures share one name prefix and suffix.
 */
#include "ui/controls/TalkbackButton.h"

TalkbackButton::TalkbackButton()
    : ClassicModifierImageButton("Talkback Button",
                                 ClassicButtonImages::fourState("tb_", "_90x90_300x786y_png"), 45, 45)
{
}

TalkbackButton::~TalkbackButton() = default;
