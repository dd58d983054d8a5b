/*
 * Sets up a twoImage button: its list holds a normal and an over picture and no On entries.
 */
#include "ui/controls/DeleteButton.h"

DeleteButton::DeleteButton(const juce::String&)
    : ClassicImageButton("Delete Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::twoImage,
                                             {"delete_normal_80x80_png", "delete_over_80x80_png"}),
                         40, 40)
{
}

DeleteButton::~DeleteButton() = default;
