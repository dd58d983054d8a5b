#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

/** Plain value types shared by the product tables, the models and the views. */
namespace VyxTypes
{

enum GUI_STYLE : int
{
    GUI_STYLE_CLASSIC = 0,
    GUI_STYLE_MODERN = 1,
    GUI_STYLE_ZEL = 2
};

enum GUI_WINDOW_ID : int
{
    MAIN_WINDOW = 0,
    SYSTEM_PANEL_WINDOW = 1,
    LOOPBACK_MIXER_WINDOW = 2,
    PRESET_MANAGER_WINDOW = 3
};

enum ChannelType : int
{
    ANALOGUE_INPUT = 0,
    DIGITAL_INPUT = 1,
    DAW_INPUT = 2,
    TALKBACK_INPUT = 3,
    MAIN_MIX_OUTPUT = 4,
    CUE_MIX_OUTPUT = 5,
    ARTIST_MIX_OUTPUT = 6,
    LOOPBACK_MIX_OUTPUT = 7
};

enum RoutingType : int
{
    ROUTING_INVALID = -1,
    ROUTING_DIRECT = 0,
    ROUTING_MAIN_MIX = 1,
    ROUTING_ALT_SPEAKERS = 2,
    ROUTING_CUE_MIX = 3,
    ROUTING_NONE = 4,
    ROUTING_MIC_INPUT = 5
};

/** A routing source; for a stereo destination pair the index names the source's first channel. */
struct RoutingSource
{
    std::int32_t type = ROUTING_INVALID;
    std::int32_t index = 0;

    bool operator==(const RoutingSource& other) const { return type == other.type && index == other.index; }
    bool operator!=(const RoutingSource& other) const { return !(*this == other); }
};

enum OutputChannelType : int
{
    LINE_OUTPUT = 0,
    HEADPHONE_OUTPUT = 1,
    DIGITAL_OUTPUT = 2,
    PHONE_OUTPUT = 4
};

/** The function a monitor-controller key takes over: the unit's control selector of that function. */
enum FunctionKeyMode : int
{
    FUNCTION_NONE = -1,
    FUNCTION_MONO = 0,
    FUNCTION_POLARITY = 3,
    FUNCTION_CUT = 4,
    FUNCTION_DIM = 5,
    FUNCTION_TALKBACK = 7,
    FUNCTION_MONITOR_OUTPUT = 12,
    FUNCTION_HEADPHONE_SOURCE = 17,
    FUNCTION_SOURCE = 21
};

/** A channel of the console by kind and number within its kind. */
struct ChannelId
{
    ChannelType type = ANALOGUE_INPUT;
    std::int32_t index = 0;
};

/** One row of a product's channel layout, in mixer order. */
struct ChannelDefinition
{
    std::int32_t direction = 0; // 0 mixer input channel, 1 mix output channel
    ChannelType type = ANALOGUE_INPUT;
    std::int32_t index = 0;
    juce::String name;
    juce::String pairName;
    bool stereoLinkable = false;
    bool gainBoost = false;
};

} // namespace VyxTypes
