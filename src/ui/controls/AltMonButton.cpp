/*
 * Configures the base class with a fixed set of images, two for off and two for on, and a size of
 * 45 by 45; it adds no behaviour of its own.
 */
#include "ui/controls/AltMonButton.h"

// The third of the five names is left empty on purpose of position: it keeps the two "on" images
// in fourth and fifth place.
AltMonButton::AltMonButton()
    : ClassicModifierImageButton({},
                                 ClassicButtonImages(ClassicButtonImages::Scheme::fourState,
                                                     {"altMonSwitch_off_90x90_100x1145y_png",
                                                      "altMonSwitch_off_over_90x90_100x1145y_png",
                                                      {},
                                                      "altMonSwitch_on_90x90_100x1145y_png",
                                                      "altMonSwitch_on_over_90x90_100x1145y_png"}),
                                 45, 45)
{
}

AltMonButton::~AltMonButton() = default;
