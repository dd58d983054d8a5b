/*
 * Builds a 35 by 35 button with six pictures, passed with the On files in the off slots. Idle and
 * off thus draws "stereoLink_normalOn", idle and on draws "stereoLink_normal"; sorting the names
 * would invert the display.
 */
#include "ui/controls/ChannelLinkButton.h"

ChannelLinkButton::ChannelLinkButton()
    : ClassicImageButton(
          "Channel Link Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::sixState,
                              {"stereoLink_normalOn_70x70_200x468y_png",
                               "stereoLink_overOn_70x70_200x468y_png", "stereoLink_downOn_70x70_200x468y_png",
                               "stereoLink_normal_70x70_200x468y_png", "stereoLink_over_70x70_200x468y_png",
                               "stereoLink_down_70x70_200x468y_png"}),
          35, 35)
{
}

ChannelLinkButton::~ChannelLinkButton() = default;
