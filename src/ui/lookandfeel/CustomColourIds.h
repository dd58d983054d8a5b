#pragma once

/** The program's own colour ids, looked up with findColour by controls and views. Every
    look-and-feel of the zel and modern styles registers them in its constructor; a control may
    override one on itself with setColour. */
namespace CustomColourIds
{
enum : int
{
    panelBackgroundColourId = 0x2000000,
    sectionBackgroundColourId = 0x2000001,
    insetBackgroundColourId = 0x2000002,
    dividerColourId = 0x2000003,
    alternateBackgroundColourId = 0x2000004,
    routingLineColourId = 0x2000005,
    secondaryTextColourId = 0x2000006,
    primaryTextColourId = 0x2000007,
    thumbColourId = 0x2000008,
    shadowColourId = 0x2000009,
    monitorBackgroundColourId = 0x200000a,

    meterBackgroundColourId = 0x2000101,
    meterUnlitColourId = 0x2000102,
    meterHighColourId = 0x2000103,
    meterMidColourId = 0x2000104,
    meterLowColourId = 0x2000105,

    mixNeutralColourId = 0x2000200,
    /** Mix v (0 for the main mix) is drawn in mix1ColourId + v. */
    mix1ColourId = 0x2000201,
    mix2ColourId = 0x2000202,
    mix3ColourId = 0x2000203,
    mix4ColourId = 0x2000204,
    mix5ColourId = 0x2000205,

    toggleOnColourId = 0x2000302,

    /** Button bodies; IlluminatedButton::setBorderColour overrides both per button. */
    borderColourId = 0x2001000,
    borderAltColourId = 0x2001001,
};
} // namespace CustomColourIds
