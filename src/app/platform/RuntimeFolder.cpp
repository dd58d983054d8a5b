/*
 * Finds a folder that only this user can enter, trying the runtime folder first and the fallback
 * parent second. Both candidates go through preparePrivateFolder, which creates and then checks
 * them. Each refusal adds a reason, and problem is written only when both fail, so callers should
 * test the returned file.
 */
#include "app/platform/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{

namespace
{

juce::String describeErrno()
{
    return juce::String(std::strerror(errno));
}

/** Makes the folder 0700 when it is missing and checks it; empty text when it will do. */
juce::String preparePrivateFolder(const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    // An existing folder is no error here, as the check below judges it the same way as a new one.
    if (::mkdir(path.toRawUTF8(), 0700) != 0 && errno != EEXIST)
        return path + ": " + describeErrno();
    if (!RuntimeFolder::isPrivateFolder(folder))
        return path + " is not a folder of this user's with mode 0700";
    // Counted in bytes, not characters: "/run/user/1000/zel/instance.sock" takes 32 of the 107.
    if (folder.getChildFile(RuntimeFolder::socketFileName).getFullPathName().getNumBytesAsUTF8() >
        static_cast<size_t>(RuntimeFolder::maximumSocketPathLength))
        return path + " is too long a path for a socket";
    return {};
}

} // namespace

juce::File RuntimeFolder::locate(juce::String& problem)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return locate(runtime != nullptr ? juce::String::fromUTF8(runtime) : juce::String(), juce::File("/tmp"),
                  problem);
}

juce::File RuntimeFolder::locate(const juce::String& runtimeFolder, const juce::File& fallbackParent,
                                 juce::String& problem)
{
    juce::StringArray reasons;

    if (runtimeFolder.isEmpty())
        reasons.add("XDG_RUNTIME_DIR is not set");
    else if (!juce::File::isAbsolutePath(runtimeFolder))
        reasons.add("XDG_RUNTIME_DIR is not an absolute path");
    else
    {
        // Someone else who can write the runtime folder could swap our folder inside it.
        struct stat info
        {
        };
        const juce::File runtime(runtimeFolder);
        // stat follows links, so the runtime folder itself may be a link, unlike the folder made
        // inside it.
        if (::stat(runtime.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISDIR(info.st_mode))
            reasons.add(runtime.getFullPathName() + " is not a folder");
        else if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            reasons.add(runtime.getFullPathName() + " is not a folder only this user may write");
        else
        {
            const auto folder = runtime.getChildFile("zel");
            const auto why = preparePrivateFolder(folder);
            if (why.isEmpty())
                return folder;
            reasons.add(why);
        }
    }

    // The user id in the name keeps users who share the parent apart.
    const auto folder =
        fallbackParent.getChildFile("zel-" + juce::String(static_cast<juce::int64>(::geteuid())));
    const auto why = preparePrivateFolder(folder);
    if (why.isEmpty())
        return folder;
    reasons.add(why);

    problem = reasons.joinIntoString("; ");
    return {};
}

bool RuntimeFolder::isPrivateFolder(const juce::File& folder)
{
    struct stat info
    {
    };
    // lstat describes a link itself, so a link to a good folder fails S_ISDIR below.
    if (::lstat(folder.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    // The mask keeps the set-id and sticky bits too, so 01700 is refused as well as 0750.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

} // namespace quorvel
