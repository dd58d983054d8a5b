#include "app/QuorvelUpdate.h"

#include <juce_events/juce_events.h>

// Outline: filled in with the release-index reader.

juce::var QuorvelUpdate::downloadUpdateData()
{
    return {};
}
juce::var QuorvelUpdate::parseAndValidate(const juce::String&)
{
    return {};
}
juce::var QuorvelUpdate::findLatestRelease(const juce::String&, const juce::String&)
{
    return {};
}
juce::String QuorvelUpdate::getLatestVersionString(const juce::String&, const juce::String&)
{
    return {};
}
std::int16_t QuorvelUpdate::getLatestDeviceReleaseNumber(const juce::String&, const juce::String&)
{
    return -1;
}
juce::String QuorvelUpdate::downloadLatestVersion(const juce::String&, const juce::String&,
                                                  const juce::String&)
{
    return {};
}
juce::String QuorvelUpdate::versionOf(const juce::var&)
{
    return {};
}
std::int16_t QuorvelUpdate::deviceReleaseNumberOf(const juce::var&)
{
    return -1;
}

std::unique_ptr<QuorvelUpdate::PendingAnswer>
QuorvelUpdate::findLatestReleaseAsync(const juce::String&, const juce::String&,
                                      std::function<void(juce::var)> onAnswer)
{
    juce::MessageManager::callAsync([onAnswer] { onAnswer({}); });
    return std::make_unique<PendingAnswer>();
}

std::unique_ptr<QuorvelUpdate::PendingAnswer>
QuorvelUpdate::downloadLatestVersionAsync(const juce::String&, const juce::String&, const juce::String&,
                                          std::function<void(juce::String)> onAnswer)
{
    juce::MessageManager::callAsync([onAnswer] { onAnswer({}); });
    return std::make_unique<PendingAnswer>();
}

void QuorvelUpdate::setServerURLs(const juce::StringArray&) {}
juce::StringArray QuorvelUpdate::getServerURLs()
{
    return {};
}
void QuorvelUpdate::setDeadlineMs(int) {}
int QuorvelUpdate::getDeadlineMs()
{
    return 15000;
}
juce::String QuorvelUpdate::getDefaultUpdateFolder()
{
    return {};
}
