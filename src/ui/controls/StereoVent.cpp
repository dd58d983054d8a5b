/*
 * Sets up the base picture with the stereo vent artwork at 170 x 40.
 */
#include "ui/controls/StereoVent.h"

StereoVent::StereoVent() : ClassicPictureComponent("Stereo Vent", "stereoVent_170x40_png", 170, 40) {}

StereoVent::~StereoVent() = default;
