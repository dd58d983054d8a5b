/*
 * Sets up an 85 x 24 button that combines the assign picture scheme with a drawn caption.
 */
#include "ui/controls/TalkbackAssignButton.h"

// The picture list is positional: the empty entries hold the places of states without a picture of
// their own, so removing one would shift the later names to other states.
TalkbackAssignButton::TalkbackAssignButton()
    : ClassicLabelButton("Talkback Assign Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::assign,
                                             {"talkbackAssign_normal_170x48_100x660y_png",
                                              "talkbackAssign_over_170x48_100x660y_png",
                                              {},
                                              {},
                                              "talkbackAssign_overOn_170x48_100x660y_png",
                                              {}}),
                         85, 24, {}, "ASSIGN")
{
}

TalkbackAssignButton::~TalkbackAssignButton() = default;
