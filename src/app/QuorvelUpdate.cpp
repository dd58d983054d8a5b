#include "app/QuorvelUpdate.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <juce_cryptography/juce_cryptography.h>
#include <juce_events/juce_events.h>

#include "app/Downloader.h"
#include "app/HttpFetch.h"
#include "app/WorkerThreads.h"

namespace
{

struct Settings
{
    std::mutex lock;
    juce::StringArray urls; // empty: the environment's or the built-in ones
    int deadlineMs = 15000;
};

Settings& settings()
{
    static Settings instance;
    return instance;
}

juce::StringArray defaultServerURLs()
{
    if (const char* fromEnvironment = std::getenv("ZEL_RELEASE_INDEX_URLS"))
    {
        juce::StringArray urls;
        urls.addTokens(fromEnvironment, ",", "");
        urls.trim();
        urls.removeEmptyStrings();
        if (!urls.isEmpty())
            return urls;
    }
    return {"https://releases.quorvel.example/products.json", "https://mirror.quorvel.example/products.json"};
}

juce::uint32 deadlineFromNow(int deadlineMs)
{
    return juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(deadlineMs);
}

const std::atomic<bool>& neverStop()
{
    static const std::atomic<bool> flag{false};
    return flag;
}

/** Whether the framework's JSON parser may be given the text. It recurses once per nesting level
    without a limit, overflows its integer reading past 18 digits (an exponent's past 9), and
    asserts on an empty member name or a minus sign without a number: all of these are refused
    here, outside strings (which it also accepts in single quotes). */
bool isSafeForParser(const juce::String& text)
{
    bool inObject[QuorvelUpdate::maxIndexNesting + 1] = {}; // per open level: object or array
    int depth = 0;
    int digitRun = 0;
    juce::juce_wchar quote = 0; // inside a string while set
    bool escaped = false;
    bool emptyName = false;      // the string being read is a member name, empty so far
    bool nameExpected = false;   // only whitespace since an object's '{' or ','
    bool afterMinus = false;     // only whitespace since a minus sign
    bool exponentDigits = false; // the digits being read are an exponent's
    juce::juce_wchar before = 0, beforeThat = 0;
    const auto isExponentMark = [](juce::juce_wchar x)
    {
        return x == 'e' || x == 'E';
    };

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (c == quote && !escaped)
            {
                // The parser makes an identifier of a member name before it looks further.
                if (emptyName)
                    return false;
                quote = 0;
                continue;
            }
            escaped = !escaped && c == '\\';
            emptyName = false;
            continue;
        }

        const bool digit = c >= '0' && c <= '9';
        if (digit && digitRun == 0)
            exponentDigits =
                isExponentMark(before) || ((before == '-' || before == '+') && isExponentMark(beforeThat));
        digitRun = digit ? digitRun + 1 : 0;
        if (digitRun > (exponentDigits ? 9 : 18))
            return false;
        beforeThat = before;
        before = c;

        if (juce::CharacterFunctions::isWhitespace(c))
            continue;

        if (afterMinus && !digit)
            return false;
        afterMinus = c == '-';

        const bool name = nameExpected;
        nameExpected = false;

        if (c == '"' || c == '\'')
        {
            quote = c;
            emptyName = name && c == '"';
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > QuorvelUpdate::maxIndexNesting)
                return false;
            inObject[depth] = c == '{';
            nameExpected = c == '{';
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
        else if (c == ',')
            nameExpected = depth > 0 && inObject[depth];
    }
    return !afterMinus;
}

bool hasProperty(const juce::var& object, const char* name)
{
    auto* dynamicObject = object.getDynamicObject();
    return dynamicObject != nullptr && dynamicObject->hasProperty(name);
}

/** %XX sequences decoded as bytes; the result must be UTF-8 without NUL, else it is empty. */
juce::String decodeEscapes(const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    const auto utf8 = text.toStdString();
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        if (utf8[i] == '%' && i + 2 < utf8.size())
        {
            const int high =
                juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(utf8[i + 1]));
            const int low =
                juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(utf8[i + 2]));
            if (high >= 0 && low >= 0)
            {
                bytes.writeByte(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        bytes.writeByte(utf8[i]);
    }

    const auto* data = static_cast<const char*>(bytes.getData());
    const auto size = bytes.getDataSize();
    if (std::memchr(data, 0, size) != nullptr ||
        !juce::CharPointer_UTF8::isValidString(data, static_cast<int>(size)))
        return {};
    return juce::String::fromUTF8(data, static_cast<int>(size));
}

/** The file name an image URL gives: the decoded path's last segment, made legal; empty when
    nothing usable is left. */
juce::String fileNameFromURL(const juce::String& address)
{
    auto path = address.fromFirstOccurrenceOf("://", false, false);
    const int pathStart = path.indexOfChar('/');
    if (pathStart < 0)
        return {};
    path = path.substring(pathStart);
    for (auto end : {"?", "#"})
        path = path.upToFirstOccurrenceOf(end, false, false);

    const auto name =
        juce::File::createLegalFileName(decodeEscapes(path).fromLastOccurrenceOf("/", false, false));
    if (name.isEmpty() || name == "." || name == "..")
        return {};
    return name;
}

bool sameContent(const juce::MemoryBlock& data, const juce::String& checksum)
{
    return juce::MD5(data).toHexString() == checksum;
}

/** Writes the image beside the destination under a name of its own, reads it back, and only then
    renames it over the destination: an older image there stays until the new one is whole. A
    destination that is not a plain file (a folder, a symbolic link even when dangling) is refused.
    On any failure what was written is deleted. */
bool writeVerified(const juce::File& destination, const juce::MemoryBlock& data, const juce::String& checksum)
{
    const auto path = destination.getFullPathName();
    struct stat info
    {
    };
    if (::lstat(path.toRawUTF8(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;

    // Made new and for the user alone, so nothing else can be standing under this name.
    auto pattern = destination.getSiblingFile("." + destination.getFileName() + ".XXXXXX")
                       .getFullPathName()
                       .toStdString();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    const juce::File temporary(juce::String::fromUTF8(name.data()));

    bool written = false;
    {
        juce::FileOutputStream out(temporary, 16384);
        if (out.openedOk())
        {
            written = out.write(data.getData(), data.getSize());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    juce::MemoryBlock readBack;
    if (written && temporary.loadFileAsData(readBack) && readBack.getSize() == data.getSize() &&
        sameContent(readBack, checksum) &&
        ::rename(temporary.getFullPathName().toRawUTF8(), path.toRawUTF8()) == 0)
        return true;

    temporary.deleteFile();
    return false;
}

juce::File homeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && juce::File::isAbsolutePath(home))
        return juce::File(home);
    if (const auto* entry = ::getpwuid(::getuid());
        entry != nullptr && juce::File::isAbsolutePath(entry->pw_dir))
        return juce::File(entry->pw_dir);
    return juce::File("/tmp");
}

/** Makes the folder and those of its parents that are missing, one by one from the top, each for
    the user alone; folders that exist are left as they are. */
bool makePrivateFolders(const juce::File& folder)
{
    std::vector<juce::File> missing;
    for (auto step = folder; !step.isDirectory(); step = step.getParentDirectory())
    {
        if (step.exists() || step.isRoot())
            return false;
        missing.push_back(step);
    }

    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        const auto path = it->getFullPathName();
        if (::mkdir(path.toRawUTF8(), 0700) == 0)
        {
            if (::chmod(path.toRawUTF8(), 0700) != 0)
                return false;
        }
        else if (errno != EEXIST || !it->isDirectory())
            return false;
    }
    return true;
}

template <typename Answer> class AsyncAnswer : public QuorvelUpdate::PendingAnswer
{
public:
    using Operation = std::function<Answer(const std::atomic<bool>& stop)>;

    AsyncAnswer(Operation operation, std::function<void(Answer)> onAnswer)
        : shared(std::make_shared<Shared>())
    {
        shared->onAnswer = std::move(onAnswer);
        WorkerThreads::get().start(
            [s = shared, operation = std::move(operation)]
            {
                auto answer = operation(s->stop);
                if (s->stop)
                    return;
                juce::MessageManager::callAsync(
                    [s, answer]
                    {
                        if (s->stop)
                            return;
                        s->stop = true;
                        auto callback = std::move(s->onAnswer);
                        if (callback)
                            callback(answer);
                    });
            },
            [s = shared] { s->stop = true; });
    }

    ~AsyncAnswer() override
    {
        // The callback goes here, on the message thread, never with the worker's last reference.
        shared->stop = true;
        auto callback = std::move(shared->onAnswer);
    }

private:
    struct Shared
    {
        std::atomic<bool> stop{false};
        std::function<void(Answer)> onAnswer; // touched on the message thread only
    };

    std::shared_ptr<Shared> shared;
};

} // namespace

QuorvelUpdate::Request QuorvelUpdate::Request::current()
{
    return {getServerURLs(), getDeadlineMs()};
}

juce::var QuorvelUpdate::downloadUpdateData()
{
    return downloadUpdateData(Request::current(), neverStop());
}

juce::var QuorvelUpdate::downloadUpdateData(const Request& request, const std::atomic<bool>& stop)
{
    const auto deadline = deadlineFromNow(request.deadlineMs);

    std::vector<std::unique_ptr<Downloader>> downloaders;
    for (const auto& address : request.urls)
    {
        downloaders.push_back(std::make_unique<Downloader>(address));
        downloaders.back()->start(maxIndexBytes, deadline);
    }

    const auto prefix = [](const Downloader& d)
    {
        return "Error: Updare URL: " + d.getURL().toString(false);
    };

    juce::var index;
    while (index.isVoid() && !downloaders.empty() && !stop)
    {
        juce::Thread::sleep(1);

        // Past the deadline every fetch still running has given up as well.
        const bool late = HttpFetch::deadlinePassed(deadline);

        for (auto it = downloaders.begin(); it != downloaders.end(); ++it)
        {
            auto& downloader = **it;
            if (!downloader.isDone() && !late)
                continue;

            if (!downloader.hasTask())
                juce::Logger::writeToLog(prefix(downloader) + ":  failed with no task");
            else if (!downloader.isDone() || downloader.failed())
                juce::Logger::writeToLog(prefix(downloader) + ":  failed with error");
            else
            {
                index = parseAndValidate(downloader.takeText());
                if (index.isVoid())
                    juce::Logger::writeToLog(prefix(downloader) + ":  parsing failed");
                else
                    juce::Logger::writeToLog("Updare URL: " + downloader.getURL().toString(false) +
                                             " succeeded");
            }
            downloaders.erase(it);
            break;
        }
    }
    // The remaining downloaders are cancelled as they go.
    return index;
}

juce::var QuorvelUpdate::parseAndValidate(const juce::String& text)
{
    if (text.isEmpty() || text.getNumBytesAsUTF8() > maxIndexBytes || !isSafeForParser(text))
        return {};

    juce::var parsed;
    if (juce::JSON::parse(text, parsed).failed() || !parsed.isObject() || !parsed["products"].isArray())
        return {};
    return parsed;
}

juce::var QuorvelUpdate::findReleaseIn(const juce::var& index, const juce::String& product,
                                       const juce::String& component)
{
    const auto* products = index["products"].getArray();
    if (products == nullptr)
        return {};

    const auto productName = product.toLowerCase();
    for (const auto& entry : *products)
    {
        // A product without a name matches nothing, not even an empty name.
        if (!hasProperty(entry, "name") || entry["name"].toString().toLowerCase() != productName)
            continue;

        if (const auto* components = entry["components"].getArray())
            for (const auto& candidate : *components)
                if (candidate["name"].toString().toLowerCase() == component &&
                    candidate["latest_release"].isObject())
                    return candidate["latest_release"];
    }
    return {};
}

juce::var QuorvelUpdate::findLatestRelease(const juce::String& product, const juce::String& component)
{
    return findLatestRelease(product, component, Request::current(), neverStop());
}

juce::var QuorvelUpdate::findLatestRelease(const juce::String& product, const juce::String& component,
                                           const Request& request, const std::atomic<bool>& stop)
{
    return findReleaseIn(downloadUpdateData(request, stop), product, component);
}

juce::String QuorvelUpdate::getLatestVersionString(const juce::String& product, const juce::String& component)
{
    return versionOf(findLatestRelease(product, component));
}

std::int16_t QuorvelUpdate::getLatestDeviceReleaseNumber(const juce::String& product,
                                                         const juce::String& component)
{
    return deviceReleaseNumberOf(findLatestRelease(product, component));
}

juce::String QuorvelUpdate::versionOf(const juce::var& release)
{
    if (!release.isObject())
        return {};
    return release["version"].toString();
}

std::int16_t QuorvelUpdate::deviceReleaseNumberOf(const juce::var& release)
{
    if (!release.isObject())
        return -1;

    // Kept to its low 16 bits; a fraction is cut off, and a number beyond any integer counts as 0.
    const auto& number = release["device_release_number"];
    juce::int64 value = 0;
    if (number.isDouble())
    {
        const double d = number;
        if (std::isfinite(d) && std::abs(d) < 9.0e18)
            value = static_cast<juce::int64>(d);
    }
    else
        value = static_cast<juce::int64>(number);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<juce::uint64>(value) & 0xffffu));
}

juce::String QuorvelUpdate::downloadLatestVersion(const juce::String& product, const juce::String& component,
                                                  const juce::String& folder)
{
    return downloadLatestVersion(product, component, folder, Request::current(), neverStop());
}

juce::String QuorvelUpdate::downloadLatestVersion(const juce::String& product, const juce::String& component,
                                                  const juce::String& folder, const Request& request,
                                                  const std::atomic<bool>& stop)
{
    auto folderPath = folder.isEmpty() ? getDefaultUpdateFolder() : folder;
    // A folder, not a prefix: without the separator the image would land beside it.
    if (!folderPath.endsWithChar('/'))
        folderPath << '/';
    if (!juce::File::isAbsolutePath(folderPath))
        return {};
    const juce::File destinationFolder(folderPath);

    const auto release = findLatestRelease(product, component, request, stop);
    if (release.isVoid() || stop)
        return {};

    const auto checksum = release["checksum"].toString();
    juce::Logger::writeToLog(juce::JSON::toString(release, false));
    const auto& binary = release["binary"];
    juce::Logger::writeToLog(binary["url"].toString());

    if (!binary["url"].isString())
        return {};

    // Sent exactly as written, with blanks escaped: parsing it would rewrite its query.
    const auto address = binary["url"].toString().replace(" ", "%20");
    const auto url = juce::URL::createWithoutParsing(address);
    const auto name = fileNameFromURL(address);
    if (!url.isWellFormed() || !HttpFetch::isAllowed(url) || name.isEmpty())
        return {};

    HttpFetch fetch(url, maxImageBytes, deadlineFromNow(request.deadlineMs));
    if (!fetch.waitUntilDone(stop) || fetch.getOutcome() != HttpFetch::Outcome::complete)
        return {};
    const auto image = fetch.takeBody();
    if (!sameContent(image, checksum))
        return {};

    if (!makePrivateFolders(destinationFolder))
        return {};
    const auto destination = destinationFolder.getChildFile(name);
    if (destination.getParentDirectory() != destinationFolder || !writeVerified(destination, image, checksum))
        return {};
    return destination.getFullPathName();
}

std::unique_ptr<QuorvelUpdate::PendingAnswer>
QuorvelUpdate::findLatestReleaseAsync(const juce::String& product, const juce::String& component,
                                      std::function<void(juce::var)> onAnswer)
{
    return std::make_unique<AsyncAnswer<juce::var>>(
        [product, component, request = Request::current()](const std::atomic<bool>& stop)
        { return findLatestRelease(product, component, request, stop); },
        std::move(onAnswer));
}

std::unique_ptr<QuorvelUpdate::PendingAnswer>
QuorvelUpdate::downloadLatestVersionAsync(const juce::String& product, const juce::String& component,
                                          const juce::String& folder,
                                          std::function<void(juce::String)> onAnswer)
{
    return std::make_unique<AsyncAnswer<juce::String>>(
        [product, component, folder, request = Request::current()](const std::atomic<bool>& stop)
        { return downloadLatestVersion(product, component, folder, request, stop); },
        std::move(onAnswer));
}

void QuorvelUpdate::setServerURLs(const juce::StringArray& urls)
{
    auto& s = settings();
    const std::lock_guard<std::mutex> l(s.lock);
    s.urls = urls;
}

juce::StringArray QuorvelUpdate::getServerURLs()
{
    auto& s = settings();
    const std::lock_guard<std::mutex> l(s.lock);
    return s.urls.isEmpty() ? defaultServerURLs() : s.urls;
}

void QuorvelUpdate::setDeadlineMs(int milliseconds)
{
    auto& s = settings();
    const std::lock_guard<std::mutex> l(s.lock);
    s.deadlineMs = juce::jmax(1, milliseconds);
}

int QuorvelUpdate::getDeadlineMs()
{
    auto& s = settings();
    const std::lock_guard<std::mutex> l(s.lock);
    return s.deadlineMs;
}

juce::String QuorvelUpdate::getDefaultUpdateFolder()
{
    const char* fromEnvironment = std::getenv("XDG_CACHE_HOME");
    const auto cacheHome = fromEnvironment != nullptr && juce::File::isAbsolutePath(fromEnvironment)
                               ? juce::File(fromEnvironment)
                               : homeFolder().getChildFile(".cache");
    const auto folder = cacheHome.getChildFile("Quorvel").getChildFile("Vyx").getChildFile("Update");
    makePrivateFolders(folder);
    return folder.getFullPathName() + "/";
}
