// Takes arbitrary bytes as one release index as a mirror would send it: the body becomes text
// as the downloader reads it, is parsed and validated, searched for a few products and
// components, and what the found releases give is read. A framework assertion on the way
// counts as a finding, as a crash does.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <juce_core/juce_core.h>

#include "app/Downloader.h"
#include "app/QuorvelUpdate.h"

namespace
{

class AssertionTrap : public juce::Logger
{
public:
    void logMessage(const juce::String& message) override
    {
        if (armed && message.startsWith("JUCE Assertion failure"))
        {
            std::fprintf(stderr, "%s\n", message.toRawUTF8());
            std::abort();
        }
    }

    bool armed = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: the framework may still log while the process ends.
    static auto* const trap = new AssertionTrap;
    juce::Logger::setCurrentLogger(trap);
    trap->armed = true;
    struct Disarm
    {
        ~Disarm() { trap->armed = false; }
    } disarm;

    const juce::MemoryBlock body(data, size);
    const auto index = QuorvelUpdate::parseAndValidate(Downloader::textOf(body));
    if (index.isVoid())
        return 0;

    const char* const products[] = {"ZEL 16", "zel 4", "ZEL 8", ""};
    const char* const components[] = {"firmware-img", "FIRMWARE-IMG", ""};
    for (auto* product : products)
        for (auto* component : components)
        {
            const auto release = QuorvelUpdate::findReleaseIn(index, product, component);
            QuorvelUpdate::versionOf(release).hash();
            volatile auto number = QuorvelUpdate::deviceReleaseNumberOf(release);
            (void)number;
        }
    return 0;
}
