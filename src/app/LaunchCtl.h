#pragma once

#include <juce_core/juce_core.h>

/** Writes a per-product launch agent: a property list that starts the application when a device of
    the product is attached, made once from a template. Nothing in the application calls it, and the
    agent is never loaded here: the load command is only logged. */
class LaunchCtl
{
public:
    static constexpr const char* prefix = "com.quorvel.";

    struct Paths
    {
        juce::File templateFile;
        juce::File agentsFolder;
        juce::File executable;
    };

    /** The template beside the installed executable (<exe folder>/../share/zel/), the agents folder
        under $XDG_CONFIG_HOME (else ~/.config) in Quorvel/LaunchAgents, the running executable. */
    static Paths getDefaultPaths();

    /** The product name in lower case without blanks ("ZEL 16" gives "zel16"). */
    static juce::String agentNameFor(const juce::String& productName);
    static juce::File agentFileFor(const juce::File& agentsFolder, const juce::String& productName);

    static void configureLaunchAgentForDevice(const juce::String& providerClass, juce::String productName,
                                              int productId);
    /** An agent that exists already is left as it is, even when the template has changed since. */
    static void configureLaunchAgentForDevice(const juce::String& providerClass, juce::String productName,
                                              int productId, const Paths& paths);
};
