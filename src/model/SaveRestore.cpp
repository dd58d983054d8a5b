/*
 * Stores and reloads device and view settings as XML presets, with one state file per product line
 * and a folder of named presets. Reading passes through readXmlFile, which checks size, encoding
 * and structure before the parser runs; writing passes through writeFileAtomically. VyxPresetFile
 * holds one parsed file and finds, replaces, renames or removes a product's preset in it.
 * SaveRestore scans the folder for names, and hands elements to the product's serialiser and
 * deserialiser. Presets are identified by their name attribute, not by their file name.
 */
#include "model/SaveRestore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "products/ProductDefinition.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "ui/console/Serializable.h"

namespace
{

constexpr const char* presetsTag = "presets";
constexpr const char* presetTag = "preset";
constexpr const char* deviceTag = "device";
constexpr const char* guiTag = "gui";
constexpr const char* nameAttribute = "name";

/** Deeper than any file this system writes; the parser recurses once per level. */
constexpr int maximumNestingDepth = 64;

// The folder is chosen by product line, so products of one line share a state file and a preset
// folder. This is why a file can hold presets of several products.
juce::File productLineFolder(const ProductDefinition& product)
{
    return SaveRestore::getApplicationSupportFolder().getChildFile("Quorvel").getChildFile(
        product.getProductLineName());
}

// The product attribute is compared with the lower-case product name, the form in which save()
// writes it; the match is case-sensitive.
bool isPresetOf(const juce::XmlElement& element, const ProductDefinition& product)
{
    return element.getTagName() == presetTag &&
           element.getStringAttribute("company") == SaveRestore::company &&
           element.getStringAttribute("product") == product.getName().toLowerCase();
}

/** An upper bound of the element nesting: every opening tag counts, closing ones take it back. */
bool nestsTooDeeply(const char* text, size_t size)
{
    // For <a><b/></a> the depth goes 1, 2, back to 1 at "/>", and 0 at "</". Comments,
    // declarations and processing instructions start with "<!" or "<?" and don't count. The loop
    // stops one character early because each step looks at the next one.
    int depth = 0;
    for (size_t i = 0; i + 1 < size; ++i)
    {
        if (text[i] == '/' && text[i + 1] == '>')
            --depth;
        else if (text[i] == '<')
        {
            const auto next = text[i + 1];
            if (next == '/')
                --depth;
            else if (next != '!' && next != '?' && ++depth > maximumNestingDepth)
                return true;
        }
    }
    return false;
}

/** The system's reason for an error number. */
juce::String systemReason(int error)
{
    return juce::String(juce::CharPointer_UTF8(std::strerror(error)));
}

/** Reads a regular file of at most maximumSize bytes; for anything else, the reason it was not
    read. */
juce::String readRegularFile(const juce::File& file, size_t maximumSize, juce::MemoryBlock& data)
{
    // O_NONBLOCK keeps the open itself from waiting on a pipe that has no writer; the regular-file
    // test below then turns the pipe away.
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);

    const auto tooLarge = [maximumSize]
    {
        return "larger than " + juce::String(static_cast<juce::uint64>(maximumSize)) + " bytes";
    };
    juce::String problem;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        problem = systemReason(errno);
    else if (!S_ISREG(status.st_mode))
        problem = "not a regular file";
    else if (static_cast<juce::uint64>(status.st_size) > maximumSize)
        problem = tooLarge();
    else
    {
        // One byte past the limit, so a file that grew since fstat is still caught.
        data.setSize(maximumSize + 1);
        size_t size = 0;
        while (size < data.getSize())
        {
            const auto got = ::read(fd, static_cast<char*>(data.getData()) + size, data.getSize() - size);
            // A read interrupted by a signal has delivered nothing and is repeated. Any other
            // error, or 0 at the end of the file, ends the loop.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                problem = systemReason(errno);
            if (got <= 0)
                break;
            size += static_cast<size_t>(got);
        }
        if (problem.isEmpty() && size > maximumSize)
            problem = tooLarge();
        // The block shrinks to the bytes really read, or to nothing on a problem, so a caller
        // never sees half a file.
        data.setSize(problem.isEmpty() ? size : 0);
    }
    ::close(fd);
    return problem;
}

// A file that is absent, a folder or blank counts as missing and may be written over. Unreadable
// is the one result that comes with a problem text, and save() moves such a file aside first.
enum class ReadResult
{
    missing,
    parsed,
    unreadable
};

/** Whether the text holds a DOCTYPE or entity declaration, in any letter case. One pass over the
    text: files are read whole on the message thread. */
bool holdsDeclaration(std::string_view text)
{
    // The word must be given in upper case, since only the text is converted. The callers pass a
    // position just after a found "<!", so it is never beyond the end and the subtraction cannot
    // wrap.
    const auto startsWithWord = [&text](size_t at, std::string_view word)
    {
        if (text.size() - at < word.size())
            return false;
        for (size_t k = 0; k < word.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(text[at + k])) != word[k])
                return false;
        return true;
    };

    for (auto at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2))
        if (startsWithWord(at + 2, "DOCTYPE") || startsWithWord(at + 2, "ENTITY"))
            return true;
    return false;
}

/** Reads and parses an XML file, refusing what could exhaust memory or the stack: files over the
    size limit, DOCTYPE and entity declarations, text that is not UTF-8, deep nesting. A file that
    is unreadable gives the reason. */
ReadResult readXmlFile(const juce::File& file, std::unique_ptr<juce::XmlElement>& root, juce::String& problem)
{
    // Both outputs are cleared first, so afterwards root is set only for parsed and problem only
    // for unreadable.
    root.reset();
    problem.clear();
    if (!file.existsAsFile())
        return ReadResult::missing;

    // Only regular files: a pipe would block the read, a device such as /dev/zero never end it. The
    // check is made on the opened file, so nothing can be swapped in between.
    juce::MemoryBlock data;
    problem = readRegularFile(file, static_cast<size_t>(SaveRestore::maximumFileSize), data);
    if (problem.isNotEmpty())
        return ReadResult::unreadable;

    auto* bytes = static_cast<const char*>(data.getData());
    auto length = data.getSize();
    // A UTF-8 byte order mark is skipped so that the blank test and the search for the leading
    // declaration start at the text itself. A file with nothing but the mark counts as blank.
    if (length >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
    {
        bytes += 3;
        length -= 3;
    }

    // An empty file holds nothing that could be lost by writing over it.
    if (std::all_of(bytes, bytes + length,
                    [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return ReadResult::missing;

    if (!juce::CharPointer_UTF8::isValidString(bytes, static_cast<int>(length)))
        problem = "not UTF-8 text";
    else if (nestsTooDeeply(bytes, length))
        problem = "nested more than " + juce::String(maximumNestingDepth) + " levels deep";
    if (problem.isNotEmpty())
        return ReadResult::unreadable;

    // The parser never gets past an '&' in element text that no ';' follows anywhere.
    const std::string_view view(bytes, length);
    // Comparing the last '&' with the last ';' is enough: if the last '&' has a ';' after it, so
    // has every earlier one. In "&amp; &x" the last ';' is at 4 and the last '&' at 6, so the text
    // is refused.
    const auto lastAmpersand = view.rfind('&');
    if (lastAmpersand != std::string_view::npos &&
        (view.rfind(';') == std::string_view::npos || view.rfind(';') < lastAmpersand))
    {
        problem = "an unterminated reference";
        return ReadResult::unreadable;
    }

    // Nor past a processing instruction inside an element; only the leading declaration may use "<?".
    const auto firstTag = view.find_first_not_of(" \t\r\n");
    // The blank test above used the same four characters, so a first other character exists here
    // and the compare below gets a valid position.
    auto bodyStart = firstTag;
    if (view.compare(firstTag, 5, "<?xml") == 0)
    {
        const auto declarationEnd = view.find("?>", firstTag);
        // With <?xml version="1.0"?> at position 0, "?>" is found at 19 and the body starts at 21.
        // A declaration that never closes moves the start to the end of the text, so the search
        // below finds nothing and the parser decides.
        bodyStart = declarationEnd == std::string_view::npos ? view.size() : declarationEnd + 2;
    }
    if (view.find("<?", bodyStart) != std::string_view::npos)
    {
        problem = "processing instructions refused";
        return ReadResult::unreadable;
    }

    if (holdsDeclaration(view))
    {
        problem = "declarations refused";
        return ReadResult::unreadable;
    }

    juce::XmlDocument document(juce::String::fromUTF8(bytes, static_cast<int>(length)));
    root = document.getDocumentElement();
    if (root == nullptr)
    {
        // The parser gives no message for text that holds no element at all.
        const auto parseError = document.getLastParseError();
        problem = parseError.isEmpty() ? juce::String("it holds no XML") : "does not parse: " + parseError;
        return ReadResult::unreadable;
    }
    return ReadResult::parsed;
}

// A write may take only part of the data: if 4 of 10 bytes go out, the pointer moves on by 4 and 6
// remain. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

/** The reason the last system call failed, after what was being done. */
juce::Result failure(const juce::String& what, int error)
{
    return juce::Result::fail(what + ": " + systemReason(error));
}

/** Writes the text to a hidden sibling, flushes it to the disk and renames it over the target, so
    the target holds either its old or its new content, never a part of either. A failure says
    which step failed and the system's reason. */
juce::Result writeFileAtomically(const juce::File& target, const juce::String& text)
{
    const auto folder = target.getParentDirectory();
    if (const auto created = folder.createDirectory(); created.failed())
        return juce::Result::fail("Cannot create folder " + folder.getFullPathName() + ": " +
                                  created.getErrorMessage());

    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // Its name doesn't end in ".xml", so a leftover is not picked up by the preset scan.
    const auto temporary =
        folder.getChildFile("." + target.getFileName() + ".tmp-" +
                            juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
    const auto temporaryPath = temporary.getFullPathName().toStdString();
    const auto cannotWrite = "Cannot write " + target.getFullPathName();

    // O_EXCL makes the open fail if the name is already in use, instead of writing into somebody
    // else's file.
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return failure(cannotWrite, errno);

    // The first step that fails keeps its reason; the later ones are not tried.
    int error = 0;
    const auto* utf8 = text.toRawUTF8();
    // The data is flushed before the rename; otherwise a power loss could leave the target name on
    // a file whose content never reached the disk.
    if (!writeAll(fd, utf8, text.getNumBytesAsUTF8()) || ::fsync(fd) != 0)
        error = errno;
    // The descriptor is closed even after a failed write, but a close error counts only when no
    // earlier step failed.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporaryPath.c_str(), target.getFullPathName().toRawUTF8()) != 0)
        error = errno;

    // The cause was saved in error, so the unlink can change errno without altering the reported
    // reason.
    if (error != 0)
    {
        ::unlink(temporaryPath.c_str());
        return failure(cannotWrite, error);
    }

    // Flushing the folder makes the rename itself last through a power loss. A failure here is not
    // reported, since the target already has its new content.
    const int folderFd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0)
    {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return juce::Result::ok();
}

/** Whether it went well; a failure goes to the log. */
bool logged(const juce::Result& result)
{
    if (result.failed())
        juce::Logger::writeToLog(result.getErrorMessage());
    return result.wasOk();
}

/** A sibling that does not exist yet, when the file does. */
juce::File unusedFile(const juce::File& file)
{
    return file.exists() ? file.getNonexistentSibling(false) : file;
}

// Returns a deep copy, so the element outlives the VyxPresetFile it was read from. The result is
// null when there is no parent or no such child.
std::unique_ptr<juce::XmlElement> copyOfChild(const juce::XmlElement* parent, const juce::String& name)
{
    if (parent == nullptr)
        return nullptr;
    if (auto* child = parent->getChildByName(name))
        return std::make_unique<juce::XmlElement>(*child);
    return nullptr;
}

// An absent attribute reads as an empty string, so without the hasAttribute test an unnamed preset
// would match an empty name.
bool hasName(const juce::XmlElement* preset, const juce::String& name)
{
    return preset != nullptr && preset->hasAttribute(nameAttribute) &&
           preset->getStringAttribute(nameAttribute) == name;
}

} // namespace

//==============================================================================
SaveRestore::VyxPresetFile::VyxPresetFile(const juce::String& path, bool wrapInPresets_, bool logProblem)
    : file(juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File()), wrapInPresets(wrapInPresets_)
{
    // A path that is not absolute leaves file empty: nothing is read, and save() and write()
    // refuse. The problem text is kept even when it isn't logged, because save() and
    // whyNoSettings() depend on it.
    if (file != juce::File() && readXmlFile(file, root, problem) == ReadResult::unreadable && logProblem)
        juce::Logger::writeToLog("Preset file not readable: " + file.getFullPathName() + ": " + problem);
}

SaveRestore::VyxPresetFile::~VyxPresetFile() = default;

// Accepts both layouts, a presets root with several children or a single preset as the root. The
// first match wins. The pointer belongs to root and dies with it or when the preset is removed.
juce::XmlElement* SaveRestore::VyxPresetFile::getPreset(const ProductDefinition& product) const
{
    if (root == nullptr)
        return nullptr;
    if (root->getTagName() == presetsTag)
    {
        for (auto* child : root->getChildIterator())
            if (isPresetOf(*child, product))
                return child;
        return nullptr;
    }
    return isPresetOf(*root, product) ? root.get() : nullptr;
}

// Takes the first child whatever its product or tag, so a caller must check the tag itself, as
// whyNoSettings() does.
juce::XmlElement* SaveRestore::VyxPresetFile::getPreset() const
{
    if (root == nullptr)
        return nullptr;
    if (root->getTagName() == presetsTag)
        return root->getFirstChildElement();
    return root->getTagName() == presetTag ? root.get() : nullptr;
}

juce::XmlElement* SaveRestore::VyxPresetFile::getDeviceElement(const ProductDefinition& product) const
{
    auto* preset = getPreset(product);
    return preset != nullptr ? preset->getChildByName(deviceTag) : nullptr;
}

juce::XmlElement* SaveRestore::VyxPresetFile::getGuiElement(const ProductDefinition& product) const
{
    auto* preset = getPreset(product);
    return preset != nullptr ? preset->getChildByName(guiTag) : nullptr;
}

// The tests run from the most basic cause to the most specific, and the first that applies is the
// answer. An empty result means there are settings; with a null product, any preset will do.
juce::String SaveRestore::VyxPresetFile::whyNoSettings(const ProductDefinition* product) const
{
    if (problem.isNotEmpty())
        return problem;
    if (root == nullptr && file.isDirectory())
        return "it is a folder";
    if (root == nullptr && !file.existsAsFile())
        return "it does not exist";

    // A blank file also ends up here: it exists but has no root, so it is reported as holding no
    // preset.
    const auto* first = getPreset();
    if (first == nullptr ||
        (!first->hasTagName(presetTag) && first->getNextElementWithTagName(presetTag) == nullptr))
        return "it holds no preset";
    if (product != nullptr && getDeviceElement(*product) == nullptr)
        return "it holds no settings for the " + product->getName();
    return {};
}

bool SaveRestore::VyxPresetFile::holds(const juce::XmlElement* device, const juce::XmlElement* gui,
                                       const ProductDefinition& product) const
{
    const auto same = [](const juce::XmlElement* saved, const juce::XmlElement* element)
    {
        // Absent on both sides counts as equal, on one side as different. Passing false makes
        // attribute order matter, so a mere reordering counts as a change.
        return saved == nullptr ? element == nullptr : saved->isEquivalentTo(element, false);
    };
    return same(getDeviceElement(product), device) && same(getGuiElement(product), gui);
}

bool SaveRestore::VyxPresetFile::moveUnreadableFileAside() const
{
    // state.xml becomes state.xml.bak; if that exists, a numbered name is used, so an earlier copy
    // kept aside is not overwritten.
    const auto aside = unusedFile(file.getSiblingFile(file.getFileName() + ".bak"));
    if (!file.moveFileTo(aside))
    {
        juce::Logger::writeToLog("Cannot move aside the unreadable file " + file.getFullPathName());
        return false;
    }
    juce::Logger::writeToLog("Moved the unreadable file " + file.getFullPathName() + " to " +
                             aside.getFullPathName());
    return true;
}

juce::Result SaveRestore::VyxPresetFile::write() const
{
    if (root == nullptr || file == juce::File())
        return juce::Result::fail("Nothing to write");
    return writeFileAtomically(file, root->toString());
}

juce::Result SaveRestore::VyxPresetFile::save(juce::XmlElement* deviceElement, juce::XmlElement* guiElement,
                                              const ProductDefinition& product, const juce::String& name)
{
    // Ownership of both elements is taken before the first return, so they are freed on every
    // failure. Callers must pass released heap pointers; either may be null.
    std::unique_ptr<juce::XmlElement> device(deviceElement);
    std::unique_ptr<juce::XmlElement> gui(guiElement);

    if (file == juce::File())
        return juce::Result::fail("No file to write");

    // What cannot be read is kept aside rather than replaced.
    if (problem.isNotEmpty())
    {
        if (!moveUnreadableFileAside())
            return juce::Result::fail("Cannot move aside the unreadable file " + file.getFullPathName());
        problem.clear();
    }

    wrapInPresets = true;
    juce::XmlElement* preset = nullptr;
    if (root != nullptr)
    {
        // A file with a single preset as its root gets a presets root around it, so another
        // product's preset can stand beside the old one.
        if (root->getTagName() != presetsTag)
        {
            auto wrapped = std::make_unique<juce::XmlElement>(presetsTag);
            wrapped->addChildElement(root.release());
            root = std::move(wrapped);
        }
        preset = getPreset(product);
        if (preset != nullptr)
        {
            // The product's preset is emptied and refilled in place, while presets of other
            // products stay untouched. A part that isn't passed in, or an empty name, is therefore
            // gone from the file afterwards.
            preset->deleteAllChildElements();
            preset->removeAllAttributes();
        }
        else
        {
            preset = root->createNewChildElement(presetTag);
        }
    }
    else
    {
        root = std::make_unique<juce::XmlElement>(presetsTag);
        preset = root->createNewChildElement(presetTag);
    }

    // These two attributes are what isPresetOf() compares; written in any other form, the preset
    // would not be found at the next load.
    preset->setAttribute("company", company);
    preset->setAttribute("product", product.getName().toLowerCase());
    preset->setAttribute("schema-version", schemaVersion);
    preset->setAttribute("software-version", softwareVersion);
    if (name.isNotEmpty())
        preset->setAttribute(nameAttribute, name);

    // From here the preset owns the elements. A null one is skipped and leaves no child.
    for (auto* element : {device.release(), gui.release()})
    {
        if (element == nullptr)
            continue;
        if (auto* existing = preset->getChildByName(element->getTagName()))
            preset->replaceChildElement(existing, element);
        else
            preset->addChildElement(element);
    }

    return write();
}

bool SaveRestore::VyxPresetFile::renamePreset(const juce::String& name, const ProductDefinition& product)
{
    auto* preset = getPreset(product);
    if (preset == nullptr)
        return false;

    preset->setAttribute(nameAttribute, name);

    // Unlike getPresetFileForName(), this keeps capitals and spaces: "My Mix" gives "My Mix.xml",
    // not "mymix.xml". Lookups go by the name attribute, so either file is found.
    auto target = juce::File(getPresetPath(product)).getChildFile(makeSafeFileStem(name) + ".xml");
    // If the name already maps to this very file it stays there; otherwise an occupied name gets a
    // number, so no other preset is overwritten.
    if (target != file)
        target = unusedFile(target);

    const bool sharesFile = root.get() != preset && root->getNumChildElements() > 1;
    if (!sharesFile)
    {
        // The new name is written into the old file first and the file is moved only after that
        // succeeded.
        if (!logged(write()))
            return false;
        return target == file || file.moveFileTo(target);
    }

    // Another product's preset stays in the old file: only this one moves.
    juce::XmlElement moved(presetsTag);
    // The copy is on disk before the original is taken out, so a failure in between cannot lose
    // the preset.
    moved.addChildElement(new juce::XmlElement(*preset));
    if (!logged(writeFileAtomically(target, moved.toString())))
        return false;

    root->removeChildElement(preset, true);
    // If the old file cannot be rewritten it still holds the preset, so the new file is deleted
    // again to avoid having it twice.
    if (!logged(write()))
    {
        target.deleteFile();
        return false;
    }
    return true;
}

bool SaveRestore::VyxPresetFile::removePreset(const ProductDefinition& product)
{
    auto* preset = getPreset(product);
    if (preset == nullptr)
        return false;

    // A preset that is itself the root is the whole file, so the file goes. Under a presets root
    // only the element goes, and the file follows once no child is left.
    if (preset != root.get())
    {
        root->removeChildElement(preset, true);
        if (root->getNumChildElements() > 0)
            return logged(write());
    }
    return file.deleteFile();
}

//==============================================================================
SaveRestore::SaveRestore(QuorvelInterface* quorvelInterface_, Serializable* serializable_,
                         const ProductDefinition& product_)
    : quorvelInterface(quorvelInterface_), serializable(serializable_), productDefinition(product_)
{
}

SaveRestore::~SaveRestore() = default;

// XDG_CONFIG_HOME counts only when it is an absolute path; unset, empty or relative, it gives way
// to .config in the home folder.
juce::File SaveRestore::getApplicationSupportFolder()
{
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME");
        configHome != nullptr && configHome[0] == '/')
        return juce::File(juce::CharPointer_UTF8(configHome));
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
}

juce::String SaveRestore::getPresetPath(const ProductDefinition& product)
{
    return productLineFolder(product).getChildFile("presets").getFullPathName() + "/";
}

juce::String SaveRestore::getStateFilePath(const ProductDefinition& product)
{
    return productLineFolder(product).getChildFile("state.xml").getFullPathName();
}

juce::String SaveRestore::makeSafeFileStem(const juce::String& stem)
{
    juce::String safe;
    // Control characters and both slashes are dropped first and leading dots afterwards, because
    // dropping can bring a dot to the front: "../a" becomes "..a", then "a". A stem such as "..."
    // ends up empty and becomes "preset".
    for (auto character : stem)
        if (character >= 0x20 && character != 0x7F && character != '/' && character != '\\')
            safe += juce::String::charToString(character);

    safe = safe.trimCharactersAtStart(".");
    return safe.isEmpty() ? juce::String("preset") : safe;
}

juce::File SaveRestore::getPresetFileForName(const juce::String& name, const ProductDefinition& product)
{
    // "My Mix" and "mymix" both give mymix.xml, so the result doesn't identify a preset;
    // savePreset() deals with such collisions.
    const auto stem = name.toLowerCase().removeCharacters(" ").substring(0, maximumPresetFileNameLength);
    return juce::File(getPresetPath(product)).getChildFile(makeSafeFileStem(stem) + ".xml");
}

juce::Array<juce::File> SaveRestore::findPresetFiles(const ProductDefinition& product)
{
    const juce::File folder(getPresetPath(product));
    if (!folder.isDirectory())
        return {};
    // Subfolders are searched too. Sorting gives a fixed order, which matters because
    // restorePreset() and renamePreset() take the first file that holds the name.
    auto files =
        folder.findChildFiles(juce::File::findFiles, true, "*.xml", juce::File::FollowSymlinks::noCycles);
    files.sort();
    return files;
}

void SaveRestore::listPresets(const ProductDefinition& product, juce::Array<juce::String>& names)
{
    // Names are added to what the array already holds. Presets without a name are left out, and
    // duplicates stay in the list.
    for (const auto& file : findPresetFiles(product))
    {
        VyxPresetFile presetFile(file.getFullPathName(), false);
        if (auto* preset = presetFile.getPreset(product);
            preset != nullptr && preset->hasAttribute(nameAttribute))
            names.add(preset->getStringAttribute(nameAttribute));
    }
    names.sort();
}

bool SaveRestore::presetExists(const juce::String& name, const ProductDefinition& product)
{
    juce::Array<juce::String> names;
    listPresets(product, names);
    return names.contains(name);
}

bool SaveRestore::presetExists(const juce::String& name) const
{
    return presetExists(name, productDefinition);
}

bool SaveRestore::deletePreset(const juce::String& name, const ProductDefinition& product)
{
    bool deleted = false;
    for (const auto& file : findPresetFiles(product))
    {
        VyxPresetFile presetFile(file.getFullPathName(), true);
        if (hasName(presetFile.getPreset(product), name))
            deleted = presetFile.removePreset(product) || deleted;
    }
    return deleted;
}

bool SaveRestore::renamePreset(const juce::String& oldName, juce::String newName,
                               const ProductDefinition& product)
{
    newName = newName.substring(0, maximumPresetFileNameLength);
    if (newName.isEmpty())
        return false;

    // One pass over the files: the first that holds the old name, and whether the new one is taken.
    std::unique_ptr<VyxPresetFile> source;
    for (const auto& file : findPresetFiles(product))
    {
        auto presetFile = std::make_unique<VyxPresetFile>(file.getFullPathName(), true);
        const auto* preset = presetFile->getPreset(product);
        // The scan goes on after the source is found, since a later file may already use the new
        // name. Renaming an existing preset to its own name therefore returns false.
        if (hasName(preset, newName))
            return false;
        if (source == nullptr && hasName(preset, oldName))
            source = std::move(presetFile);
    }
    return source != nullptr && source->renamePreset(newName, product);
}

juce::Result SaveRestore::saveToStateFile(juce::XmlElement* device, juce::XmlElement* gui,
                                          const ProductDefinition& product, bool onlyWhenChanged)
{
    // The elements are owned from the start, so they are freed when nothing has changed and the
    // write is skipped. The raw pointers stay valid for the comparison.
    std::unique_ptr<juce::XmlElement> ownedDevice(device), ownedGui(gui);
    VyxPresetFile stateFile(getStateFilePath(product), true);
    if (onlyWhenChanged && stateFile.holds(device, gui, product))
        return juce::Result::ok();
    return stateFile.save(ownedDevice.release(), ownedGui.release(), product, {});
}

std::unique_ptr<juce::XmlElement>
SaveRestore::getDeviceElementFromPreviousState(const ProductDefinition& product)
{
    return getDeviceElementFromFile(getStateFilePath(product), product);
}

std::unique_ptr<juce::XmlElement>
SaveRestore::getGuiElementFromPreviousState(const ProductDefinition& product)
{
    return getGuiElementFromFile(getStateFilePath(product), product);
}

std::unique_ptr<juce::XmlElement> SaveRestore::getDeviceElementFromFile(const juce::String& path,
                                                                        const ProductDefinition& product)
{
    VyxPresetFile presetFile(path, false);
    return copyOfChild(presetFile.getPreset(product), deviceTag);
}

std::unique_ptr<juce::XmlElement> SaveRestore::getGuiElementFromFile(const juce::String& path,
                                                                     const ProductDefinition& product)
{
    VyxPresetFile presetFile(path, false);
    return copyOfChild(presetFile.getPreset(product), guiTag);
}

std::unique_ptr<juce::XmlElement> SaveRestore::getElement(const juce::XmlElement& parent,
                                                          const juce::String& name)
{
    return copyOfChild(&parent, name);
}

bool SaveRestore::savePreset(const juce::String& name)
{
    // A preset of that name is replaced where it is; a different preset whose name maps to the
    // same file keeps its file and the new one goes beside it. Each file is read once.
    const auto target = getPresetFileForName(name, productDefinition);
    std::unique_ptr<VyxPresetFile> targetFile;
    for (const auto& file : findPresetFiles(productDefinition))
    {
        auto presetFile = std::make_unique<VyxPresetFile>(file.getFullPathName(), true);
        // A match on the name attribute ends the scan at once, even if the file name differs from
        // the one derived from the name.
        if (hasName(presetFile->getPreset(productDefinition), name))
            return saveDeviceSettings(*presetFile, name);
        if (file == target)
            targetFile = std::move(presetFile);
    }

    if (targetFile == nullptr)
        return saveToFile(target, name);
    // The derived file already holds a different preset of this product, so the new one goes to a
    // numbered sibling. Otherwise the file holds other products' presets or is unreadable, and
    // save() adds to it or moves it aside.
    if (targetFile->getPreset(productDefinition) != nullptr)
        return saveToFile(unusedFile(target), name);
    return saveDeviceSettings(*targetFile, name);
}

bool SaveRestore::saveToFile(const juce::File& file, const juce::String& name)
{
    VyxPresetFile presetFile(file.getFullPathName(), true);
    return saveDeviceSettings(presetFile, name);
}

bool SaveRestore::saveDeviceSettings(VyxPresetFile& presetFile, const juce::String& name)
{
    // Without a connected interface there are no settings to read: the element stays empty.
    auto device = std::make_unique<juce::XmlElement>(deviceTag);
    if (quorvelInterface != nullptr)
        if (auto serialiser = productDefinition.buildSettingsSerialiser(quorvelInterface))
            serialiser->serialiseDeviceSettings(*device);

    // The view element is null, so a named preset holds device settings only. An empty name is
    // replaced by the file name without its extension.
    return logged(
        presetFile.save(device.release(), nullptr, productDefinition,
                        name.isEmpty() ? presetFile.getFile().getFileNameWithoutExtension() : name));
}

bool SaveRestore::restorePreset(const juce::String& name)
{
    // True means that a preset of this name was found, not that the device took it: without an
    // interface or deserialiser the device part is skipped.
    for (const auto& file : findPresetFiles(productDefinition))
    {
        VyxPresetFile presetFile(file.getFullPathName(), false);
        if (auto* preset = presetFile.getPreset(productDefinition); hasName(preset, name))
        {
            restorePresetElement(*preset);
            return true;
        }
    }
    return false;
}

juce::Result SaveRestore::restoreFromFile(const juce::File& file)
{
    VyxPresetFile presetFile(file.getFullPathName(), false);
    // The product's view settings alone are settings to apply too.
    if (const auto why = presetFile.whyNoSettings(&productDefinition);
        why.isNotEmpty() && presetFile.getGuiElement(productDefinition) == nullptr)
        return juce::Result::fail(why);
    // The preset cannot be null here: either whyNoSettings() found the product's device element or
    // getGuiElement() found its view element, and both lie inside that preset.
    restorePresetElement(*presetFile.getPreset(productDefinition));
    return juce::Result::ok();
}

void SaveRestore::restorePresetElement(juce::XmlElement& preset)
{
    restoreDeviceElement(&preset);
    restoreGuiElement(&preset);
}

void SaveRestore::restoreDeviceElement(juce::XmlElement* preset)
{
    if (preset == nullptr || quorvelInterface == nullptr)
        return;
    if (auto* device = preset->getChildByName(deviceTag))
        if (auto deserialiser = productDefinition.buildSettingsDeserialiser(quorvelInterface))
            deserialiser->deserialiseDeviceSettings(*device, false);
}

void SaveRestore::restoreGuiElement(juce::XmlElement* preset)
{
    // Without a view object to restore into, or without a gui child, the view is left as it is;
    // device settings are handled separately.
    if (preset == nullptr || serializable == nullptr)
        return;
    if (auto* gui = preset->getChildByName(guiTag))
        serializable->restoreSerialisedSettings(*gui);
}
