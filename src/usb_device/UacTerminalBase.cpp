/*
 * Translates a 16-bit USB terminal type code into a printable name. Names sit in one array per
 * block of consecutive codes, and a small range table pairs each array with the code of its first
 * entry. The lookup walks those ranges, turns the code into an index by subtraction and falls back
 * to a fixed word when no range covers it. An entry's position in its array is therefore its
 * meaning, so names can be appended at the end but not reordered or left out.
 */
#include "usb_device/UacTerminalBase.h"

namespace UacLib
{

namespace
{

const char* const usbNames[] = {"UNDEFINED_USB", "STREAMING"};
// The vendor code 0x01FF lies far from the two other 0x01xx codes, so it has a one-entry array of
// its own instead of 253 filler names.
const char* const vendorNames[] = {"VENDOR_SPECIFIC"};
const char* const inputNames[] = {"UNDEFINED_INPUT",
                                  "MICROPHONE",
                                  "DESKTOP_MICROPHONE",
                                  "PERSONAL_MICROPHONE",
                                  "OMNI_DIRECTIONAL_MICROPHONE",
                                  "MICROPHONE_ARRAY",
                                  "PROCESSING_MICROPHONE_ARRAY"};
const char* const outputNames[] = {"UNDEFINED_OUTPUT",           "SPEAKER",         "HEADPHONES",
                                   "HEAD_MOUNTED_DISPLAY_AUDIO", "DESKTOP_SPEAKER", "ROOM_SPEAKER",
                                   "COMMUNICATION_SPEAKER",      "LFE_SPEAKER"};
const char* const bidirectionalNames[] = {"UNDEFINED_BIDIRECTIONAL",
                                          "HANDSET",
                                          "HEADSET",
                                          "SPEAKERPHONE_NO_ECHO_REDUCTION",
                                          "ECHO_SUPPRESSING_SPEAKERPHONE",
                                          "ECHO_CANCELLING_SPEAKERPHONE"};
const char* const telephonyNames[] = {"UNDEFINED_TELEPHONY", "PHONE_LINE", "TELEPHONE", "DOWN_LINE_PHONE"};
// The index is the low byte of the code: 0x0608 selects entry 8, ADAT_LIGHTPIPE.
const char* const externalNames[] = {"UNDEFINED_EXTERNAL",
                                     "ANALOGUE_CONNECTOR",
                                     "DIGITAL_AUDIO_INTERFACE",
                                     "LINE_CONNECTOR",
                                     "LEGACY_AUDIO_CONNECTOR",
                                     "SPDIF_INTERFACE",
                                     "1394_DA_STREAM",
                                     "1394_DV_STREAM_SOUNDTRACK",
                                     "ADAT_LIGHTPIPE",
                                     "TDIF",
                                     "MADI"};
const char* const embeddedNames[] = {"UNDEFINED_EMBEDDED",
                                     "LEVEL_CALIBRATION_NOISE_SOURCE",
                                     "EQUALISATION_NOISE",
                                     "CD_PLAYER",
                                     "DAT",
                                     "DCC",
                                     "COMPRESSED_AUDIO_PLAYER",
                                     "ANALOGUE_TAPE",
                                     "PHONOGRAPH",
                                     "VCR_AUDIO",
                                     "VIDEO_DISK_AUDIO",
                                     "DVD_AUDIO",
                                     "TV_TUNER_AUDIO",
                                     "SATELLITE_RECEIVER_AUDIO",
                                     "CABLE_TUNER_AUDIO",
                                     "DSS_AUDIO",
                                     "RADIO_RECEIVER",
                                     "RADIO_TRANSMITTER",
                                     "MULTITRACK_RECORDER",
                                     "SYNTHESISER",
                                     "PIANO",
                                     "GUITAR",
                                     "DRUMS_RHYTHM",
                                     "OTHER_MUSICAL_INSTRUMENT"};

struct TerminalTypeRange
{
    uint16_t first;
    // Points at an array of static lifetime; the range does not own it.
    const char* const* names;
    size_t count;
};

// Taking the array by reference lets the compiler deduce N, so the count follows the array when a
// name is added and the bounds test stays right.
template <size_t N> constexpr TerminalTypeRange makeRange(uint16_t first, const char* const (&names)[N])
{
    return {first, names, N};
}

} // namespace

juce::String UacTerminalBase::terminalTypeToString(uint16_t terminalType)
{
    static const TerminalTypeRange ranges[] = {
        makeRange(0x0100, usbNames),           makeRange(0x01FF, vendorNames),
        makeRange(0x0200, inputNames),         makeRange(0x0300, outputNames),
        makeRange(0x0400, bidirectionalNames), makeRange(0x0500, telephonyNames),
        makeRange(0x0600, externalNames),      makeRange(0x0700, embeddedNames)};

    // The first test keeps the subtraction from going negative, the second keeps the index inside
    // the array. For 0x0302 the range starting at 0x0300 gives index 2, HEADPHONES; 0x0102 is past
    // the two USB names and matches no other range, so it ends as INVALID.
    for (const auto& range : ranges)
        if (terminalType >= range.first && static_cast<size_t>(terminalType - range.first) < range.count)
            return range.names[terminalType - range.first];

    return "INVALID";
}

} // namespace UacLib
