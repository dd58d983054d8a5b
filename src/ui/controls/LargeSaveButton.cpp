/*
 * Hands the base class fixed picture names with 120 and 60, half the dimensions in those names.
 */
#include "ui/controls/LargeSaveButton.h"

LargeSaveButton::LargeSaveButton(const juce::String&)
    : ClassicImageButton(
          "Large Save Button",
          ClassicButtonImages(
              ClassicButtonImages::Scheme::save,
              {"save_normal_240x120_png", "save_over_240x120_png", {}, {}, "save_overOn_240x120_png"}),
          120, 60)
{
}

LargeSaveButton::~LargeSaveButton() = default;
