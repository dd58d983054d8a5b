/*
 * Sets up the base picture with the vent artwork at 80 x 40.
 */
#include "ui/controls/MonoVent.h"

MonoVent::MonoVent() : ClassicPictureComponent("Mono Vent", "monoVent_80x40_png", 80, 40) {}

MonoVent::~MonoVent() = default;
