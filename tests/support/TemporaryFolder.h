#pragma once

#include <unistd.h>

#include <juce_core/juce_core.h>

namespace zeltest
{

/** A fresh folder in the system's temporary folder, deleted with all it holds when this goes. */
struct TemporaryFolder
{
    explicit TemporaryFolder(const juce::String& prefix)
        // Unique per process: CTest runs the cases in parallel processes, and two of them could
        // otherwise pick the same "nonexistent" folder before either has made it.
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile(prefix + "-" + juce::String(static_cast<int>(::getpid())) + "-" +
                                   juce::String::toHexString(juce::Random().nextInt64())))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const juce::File folder;
};

} // namespace zeltest
