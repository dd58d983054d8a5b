#pragma once

#include <memory>

#include <juce_core/juce_core.h>

class ProductDefinition;
class QuorvelInterface;
class Serializable;

/** The preset files and the state file of a product line, under the user's application-support
    folder ($XDG_CONFIG_HOME, else ~/.config) in "Quorvel/<line>/": one file per preset in
    "presets/", and "state.xml". A file's root "presets" holds one "preset" element per product, each
    with a fixed header, a "device" element and, in the state file, a "gui" element.

    Files are replaced whole through a temporary file, so a failed write leaves the old content. A
    file that does not parse (or is over 1 MiB, declares a DOCTYPE or entities, or is not a regular
    file) is never read and is moved aside to "<name>.bak" before anything is written in its place.
    Message thread only. */
class SaveRestore
{
public:
    static constexpr const char* company = "quorvel ltd";
    static constexpr const char* schemaVersion = "0.1.0";
    static constexpr const char* softwareVersion = "4.4.0";
    static constexpr juce::int64 maximumFileSize = 1024 * 1024;
    static constexpr int maximumPresetFileNameLength = 20;

    /** One preset or state file, parsed at construction. */
    class VyxPresetFile
    {
    public:
        /** wrapInPresets: the file is to be written, so its root becomes "presets". logProblem: why
            the file cannot be read goes to the log (else only to getProblem). */
        VyxPresetFile(const juce::String& path, bool wrapInPresets, bool logProblem = true);
        ~VyxPresetFile();

        /** The product's "preset" element, or null. */
        juce::XmlElement* getPreset(const ProductDefinition& product) const;
        /** The file's first "preset": the first child of a "presets" root, or a "preset" root. */
        juce::XmlElement* getPreset() const;
        juce::XmlElement* getDeviceElement(const ProductDefinition& product) const;
        juce::XmlElement* getGuiElement(const ProductDefinition& product) const;
        /** Whether the product's preset holds these elements as they are (a null one: none of
            its kind), so that saving them would change nothing. */
        bool holds(const juce::XmlElement* device, const juce::XmlElement* gui,
                   const ProductDefinition& product) const;

        /** Makes the product's preset the given settings (either element may be null; both are
            taken over) and writes the file; other products' presets stay. A failure (the file keeps
            its old content) says why; it is not logged. */
        juce::Result save(juce::XmlElement* device, juce::XmlElement* gui, const ProductDefinition& product,
                          const juce::String& name);

        /** Names the product's preset and moves it to the preset folder under the name (made safe
            for a file name); an existing file is never replaced. Another product's preset in the
            same file stays where it is. */
        bool renamePreset(const juce::String& name, const ProductDefinition& product);

        /** Removes the product's preset; the file goes when nothing else is left in it. */
        bool removePreset(const ProductDefinition& product);

        const juce::File& getFile() const { return file; }
        /** Why the file exists but could not be read (the system's reason, or what in it was
            refused); empty when it was read or does not exist. */
        const juce::String& getProblem() const { return problem; }
        /** Why the file gives no "device" settings for the product, or with none given, no preset
            at all: it is missing or a folder, could not be read, holds no preset, or holds none
            with settings for the product. Empty when it gives them. */
        juce::String whyNoSettings(const ProductDefinition* product) const;

    private:
        juce::Result write() const;
        bool moveUnreadableFileAside() const;

        juce::File file;
        bool wrapInPresets;
        std::unique_ptr<juce::XmlElement> root;
        juce::String problem;

        JUCE_DECLARE_NON_COPYABLE(VyxPresetFile)
    };

    SaveRestore(QuorvelInterface* quorvelInterface, Serializable* serializable,
                const ProductDefinition& product);
    ~SaveRestore();

    /** Saves the current device settings as the named preset; false when nothing was written. */
    bool savePreset(const juce::String& name);
    /** Saves them into the file under the name (empty: the file's name without its extension). */
    bool saveToFile(const juce::File& file, const juce::String& name);
    /** Applies the named preset; false when the product has none of that name. */
    bool restorePreset(const juce::String& name);
    /** Applies the product's preset of the file, its "device" settings or its "gui" ones or both;
        a failure says why nothing was applied (the file cannot be read, or holds neither for the
        product). */
    juce::Result restoreFromFile(const juce::File& file);
    bool presetExists(const juce::String& name) const;
    void restoreDeviceElement(juce::XmlElement* preset);
    void restoreGuiElement(juce::XmlElement* preset);

    /** $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. */
    static juce::File getApplicationSupportFolder();
    static juce::String getPresetPath(const ProductDefinition& product);
    static juce::String getStateFilePath(const ProductDefinition& product);

    /** Appends the names of the product's presets and sorts the whole array. */
    static void listPresets(const ProductDefinition& product, juce::Array<juce::String>& names);
    static bool presetExists(const juce::String& name, const ProductDefinition& product);
    /** Removes the product's presets of that name; other products' presets stay. */
    static bool deletePreset(const juce::String& name, const ProductDefinition& product);
    /** False unless old exists, newName does not and is not empty. */
    static bool renamePreset(const juce::String& oldName, juce::String newName,
                             const ProductDefinition& product);
    /** Writes the elements (either may be null; both are taken over) as the product's state. With
        onlyWhenChanged, a file that already holds them is left as it is. A failure (the file keeps
        its old content) says why, with the system's reason; it is not logged, so that the caller
        can tell a spell of failures once. */
    static juce::Result saveToStateFile(juce::XmlElement* device, juce::XmlElement* gui,
                                        const ProductDefinition& product, bool onlyWhenChanged = false);

    static std::unique_ptr<juce::XmlElement>
    getDeviceElementFromPreviousState(const ProductDefinition& product);
    static std::unique_ptr<juce::XmlElement> getGuiElementFromPreviousState(const ProductDefinition& product);
    static std::unique_ptr<juce::XmlElement> getDeviceElementFromFile(const juce::String& path,
                                                                      const ProductDefinition& product);
    static std::unique_ptr<juce::XmlElement> getGuiElementFromFile(const juce::String& path,
                                                                   const ProductDefinition& product);
    static std::unique_ptr<juce::XmlElement> getElement(const juce::XmlElement& parent,
                                                        const juce::String& name);

    /** The file a preset of that name is saved to by savePreset: lower case, spaces removed, cut to
        20 characters, made safe for a file name. */
    static juce::File getPresetFileForName(const juce::String& name, const ProductDefinition& product);
    /** The name as a file-name stem: no separators or control characters, no leading dots, never
        empty. */
    static juce::String makeSafeFileStem(const juce::String& stem);

private:
    /** Saves the current device settings into the loaded file under the name (empty: the file's
        name without its extension). */
    bool saveDeviceSettings(VyxPresetFile& presetFile, const juce::String& name);
    void restorePresetElement(juce::XmlElement& preset);
    static juce::Array<juce::File> findPresetFiles(const ProductDefinition& product);

    QuorvelInterface* const quorvelInterface;
    Serializable* const serializable;
    const ProductDefinition& productDefinition;

    JUCE_DECLARE_NON_COPYABLE(SaveRestore)
};
