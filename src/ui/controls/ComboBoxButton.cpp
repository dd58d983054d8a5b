/*
 * Builds an 85 by 24 button from three pictures. The combo scheme shows normal for idle even while
 * on, and over while pressed and off, so the normalOn and down names stay empty.
 */
#include "ui/controls/ComboBoxButton.h"

ComboBoxButton::ComboBoxButton()
    : ClassicImageButton("Combo Box Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::combo,
                                             {"talkbackAssign_normal_170x48_100x660y_png",
                                              "talkbackAssign_over_170x48_100x660y_png",
                                              {},
                                              {},
                                              "talkbackAssign_overOn_170x48_100x660y_png"}),
                         85, 24)
{
}

ComboBoxButton::~ComboBoxButton() = default;
