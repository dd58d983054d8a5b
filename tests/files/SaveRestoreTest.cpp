/*
 * Runs SaveRestore against real files in a throwaway configuration folder and checks both what
 * lands on disk and what comes back. Files are written through a store or by hand, then read back
 * through the listing, the restore calls or a plain XML parse, so a mistake made alike in writing
 * and reading still shows. The static calls take only a product and find their folder through the
 * environment, so a ConfigHome has to exist before the first of them. Presets of several products
 * lie in one folder and the state of every product in one file, which is why most tests also check
 * that the other products' data survives.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

#include "model/InterfaceTestSupport.h"
#include "model/SaveRestore.h"
#include "support/LogCapture.h"
#include "support/TemporaryConfigHome.h"
#include "ui/console/Serializable.h"

using namespace roottest;

namespace
{

/** A fresh application-support folder, and where the files go in it. */
struct ConfigHome : zeltest::TemporaryConfigHome
{
    // Spelled out here rather than asked of SaveRestore, so that a changed folder layout fails the
    // tests.
    juce::File presets() const { return folder.getChildFile("Quorvel/ZEL/presets"); }
    juce::File state() const { return folder.getChildFile("Quorvel/ZEL/state.xml"); }

    /** Every file below the presets folder, by name. */
    juce::StringArray presetFileNames() const
    {
        juce::StringArray names;
        for (const auto& f : presets().findChildFiles(juce::File::findFiles, true, "*"))
            names.add(f.getRelativePathFrom(presets()));
        // The folder search promises no order. The sort minds case, so capitals come first:
        // "Studio.xml" stands before "live.xml" in the expected lists.
        names.sort(false);
        return names;
    }
};

// Takes the place of the user interface. Each restore that reaches it adds one entry, so the size
// of the list tells whether view settings were applied and how often. It keeps the text, not the
// element, which need not outlive the call.
struct GuiRecorder : Serializable
{
    void restoreSerialisedSettings(const juce::XmlElement& gui) override
    {
        restored.push_back(gui.toString());
    }
    std::vector<juce::String> restored;
};

using zeltest::LogCapture;

// Decodes the literal as UTF-8 explicitly, since juce::String's plain constructor from a char
// pointer is meant for ASCII only.
juce::String text(const char* xml)
{
    return juce::String::fromUTF8(xml);
}

/** A preset element as another product or another tool wrote it. */
juce::String presetXml(const juce::String& company, const juce::String& product, const juce::String& name,
                       const juce::String& inner = "<device level=\"1\"/>")
{
    // Nothing is escaped: the arguments must be fit for an attribute as they are, and the inner
    // text goes in as markup. An empty inner text gives a preset element without children.
    return "<preset company=\"" + company + "\" product=\"" + product +
           "\" schema-version=\"0.1.0\" "
           "software-version=\"4.4.0\" name=\"" +
           name + "\">" + inner + "</preset>";
}

// Starts from an empty array because listPresets adds to what the array already holds.
juce::Array<juce::String> listOf(const ProductDefinition& product)
{
    juce::Array<juce::String> names;
    SaveRestore::listPresets(product, names);
    return names;
}

// Reads with JUCE alone, past the checks SaveRestore makes, so the tests see what is really in the
// file. The result is null when the text does not parse.
std::unique_ptr<juce::XmlElement> parse(const juce::File& file)
{
    return juce::XmlDocument::parse(file);
}

/** Every kind of file the reader refuses: nothing is read from it, the refusal is logged, and the
    first write sets it aside where no listing finds it. */
void expectUnreadableFilesRefused(const ProductDefinition& product)
{
    // A preset this product would accept. Cases built around it can only be refused for what was
    // added to it, not for lack of usable content.
    const auto valid =
        "<presets>" + presetXml("quorvel ltd", product.getName().toLowerCase(), "Big") + "</presets>";
    // The bytes ff and fe occur nowhere in UTF-8, and 80 cannot begin a character. The size is
    // taken with sizeof less one, to leave out the closing zero.
    static const char notUtf8[] = "<presets>\xff\xfe\x80</presets>";
    std::string deep;
    // 100000 tags of three bytes make 300000 bytes, well below the limit of 1048576, so this
    // content is refused for its depth and not for its size.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    // The content is raw bytes, not a string, because one case is not valid text at all and the
    // file set aside is later compared byte for byte.
    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
        // What the log gives as the reason.
        const char* why;
    };
    const auto bytes = [](const juce::String& s)
    {
        return juce::MemoryBlock(s.toRawUTF8(), s.getNumBytesAsUTF8());
    };
    // In the oversized case the comment's filling alone is 1048576 bytes, so the preset and the
    // comment marks around it push the file just past the limit while it stays well-formed. The
    // processing instruction is split over two literals because two question marks followed by a
    // closing angle bracket form a trigraph, which older language standards replace inside a
    // literal.
    const std::vector<Case> cases = {
        {"not well-formed", bytes("<presets><preset"), "does not parse: unmatched tags"},
        // The parser itself gives no reason for text without a single element.
        {"not XML", bytes("this is not <xml"), "it holds no XML"},
        {"a document type with entities",
         bytes("<!DOCTYPE presets [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" + valid),
         "declarations refused"},
        {"a document type alone", bytes("<!doctype presets SYSTEM \"file:///etc/passwd\">" + valid),
         "declarations refused"},
        {"an entity declaration in mixed case", bytes("<!eNtItY x \"y\">" + valid), "declarations refused"},
        {"over 1 MiB", bytes(valid + "<!--" + juce::String::repeatedString("x", 1024 * 1024) + "-->"),
         "larger than 1048576 bytes"},
        {"nested past any preset", juce::MemoryBlock(deep.data(), deep.size()),
         "nested more than 64 levels deep"},
        {"a reference that never ends", bytes("<presets><preset>a & b</preset></presets>"),
         "an unterminated reference"},
        {"a processing instruction inside an element",
         bytes("<presets><preset><?"
               "?>x</preset></presets>"),
         "processing instructions refused"},
        {"not UTF-8", juce::MemoryBlock(notUtf8, sizeof(notUtf8) - 1), "not UTF-8 text"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConfigHome home;
        // The state file lies in the parent of this folder, so making it also makes the place the
        // state is written to below.
        home.presets().createDirectory();
        const auto presetFile = home.presets().getChildFile("big.xml");
        ASSERT_TRUE(presetFile.replaceWithData(c.content.getData(), c.content.getSize()));
        ASSERT_TRUE(home.state().replaceWithData(c.content.getData(), c.content.getSize()));

        LogCapture log;
        SaveRestore store(nullptr, nullptr, product);
        EXPECT_TRUE(listOf(product).isEmpty());
        EXPECT_FALSE(store.restoreFromFile(presetFile));
        EXPECT_EQ(SaveRestore::getDeviceElementFromPreviousState(product), nullptr);
        // Compared by its beginning, so the parser may add detail after the reason. The listing
        // and the restore each read the file, hence more than zero and not exactly one.
        EXPECT_GT(
            log.countStartingWith("Preset file not readable: " + presetFile.getFullPathName() + ": " + c.why),
            0)
            << "the refusal is logged with its reason: " << log.getLines().joinIntoString("\n");
        // Catches a message that ends where its reason should begin. Trimming first matters: a
        // space or line end after the colon would otherwise hide it.
        for (const auto& line : log.getLines())
            EXPECT_FALSE(line.trimEnd().endsWith(":")) << "a reason follows every colon: " << line;

        // Writing keeps the unreadable content aside, where no listing finds it.
        ASSERT_TRUE(SaveRestore::saveToStateFile(new juce::XmlElement("device"), nullptr, product));
        // Compared as bytes, which shows that the file was moved and not parsed and written anew.
        juce::MemoryBlock aside;
        ASSERT_TRUE(home.state().getSiblingFile("state.xml.bak").loadFileAsData(aside));
        EXPECT_EQ(aside, c.content);
        // A line of its own, as every other: the logger ends it.
        EXPECT_TRUE(log.contains("Moved the unreadable file " + home.state().getFullPathName() + " to " +
                                 home.state().getFullPathName() + ".bak"));
        // The element just saved can be read again, so the refused content no longer stands in the
        // way.
        EXPECT_NE(SaveRestore::getDeviceElementFromPreviousState(product), nullptr);

        ASSERT_TRUE(store.saveToFile(presetFile, "Big"));
        EXPECT_TRUE(presetFile.getSiblingFile("big.xml.bak").existsAsFile());
        EXPECT_EQ(listOf(product), juce::Array<juce::String>{juce::String("Big")});

        // A second unreadable file never replaces the first one set aside.
        ASSERT_TRUE(home.state().replaceWithText("still not xml"));
        // Even with both elements null the save writes a file, and so has to move the bad one
        // first. As state.xml.bak is taken, that one becomes state.xml2.bak.
        ASSERT_TRUE(SaveRestore::saveToStateFile(nullptr, nullptr, product));
        juce::StringArray stateFiles;
        for (const auto& f :
             home.state().getParentDirectory().findChildFiles(juce::File::findFiles, false, "*"))
            stateFiles.add(f.getFileName());
        stateFiles.sort(false);
        // The full list of files also shows that no temporary file stays behind. The presets
        // folder is missing from it because the search takes files only and does not descend.
        EXPECT_EQ(stateFiles.joinIntoString(" "), "state.xml state.xml.bak state.xml2.bak");
    }
}

} // namespace

// The preset path ends in a slash and the state path names a file. Both are the same for every
// product.
TEST(SaveRestoreFiles, LiveUnderTheProductLineFolderOfTheConfigHome)
{
    ConfigHome home;
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        const auto& definition = productFor(product);
        EXPECT_EQ(SaveRestore::getPresetPath(definition), home.presets().getFullPathName() + "/");
        EXPECT_EQ(SaveRestore::getStateFilePath(definition), home.state().getFullPathName());
    }

    // A relative XDG_CONFIG_HOME is ignored, as the standard says.
    ::setenv("XDG_CONFIG_HOME", "relative/folder", 1);
    // With the relative value set, the answer falls back to .config in the user's home and no
    // longer depends on the ConfigHome above.
    EXPECT_EQ(SaveRestore::getApplicationSupportFolder(),
              juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config"));
}

// Here the store gets a real root from the fixture, so the device element is built from a
// product's parameters rather than from nothing.
TEST(SaveRestoreFiles, APresetFileHasItsHeaderAndDeviceElement)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        ConfigHome home;
        InterfaceFixture fixture(product);
        const auto& definition = productFor(product);
        SaveRestore store(fixture.root.get(), nullptr, definition);

        ASSERT_TRUE(store.savePreset("My Mix"));
        // The file name is the preset's name in lower case without its spaces, while the name
        // attribute checked below keeps "My Mix" as typed.
        EXPECT_EQ(home.presetFileNames(), juce::StringArray("mymix.xml"));

        const auto root = parse(home.presets().getChildFile("mymix.xml"));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getTagName(), "presets");
        ASSERT_EQ(root->getNumChildElements(), 1);
        const auto* preset = root->getChildElement(0);
        EXPECT_EQ(preset->getTagName(), "preset");
        const juce::StringArray names{"company", "product", "schema-version", "software-version", "name"};
        const juce::StringArray values{"quorvel ltd", definition.getName().toLowerCase(), "0.1.0", "4.4.0",
                                       "My Mix"};
        // The loop below goes by index, so the count must match first. Going by index also fixes
        // the order of the attributes, not just their values.
        ASSERT_EQ(preset->getNumAttributes(), names.size());
        for (int i = 0; i < names.size(); ++i)
        {
            EXPECT_EQ(preset->getAttributeName(i), names[i]);
            EXPECT_EQ(preset->getAttributeValue(i), values[i]);
        }
        EXPECT_NE(preset->getChildByName("device"), nullptr);
        EXPECT_EQ(preset->getChildByName("gui"), nullptr) << "presets carry no gui element";

        EXPECT_TRUE(store.presetExists("My Mix"));
        EXPECT_EQ(listOf(definition), juce::Array<juce::String>{juce::String("My Mix")});

        // A file given by name takes its name from the file.
        const auto exported = home.folder.getChildFile("Exported Set.xml");
        // An empty name means the file's own name without its extension is used: "Exported
        // Set.xml" gives "Exported Set". The file may lie outside the presets folder.
        ASSERT_TRUE(store.saveToFile(exported, {}));
        EXPECT_EQ(parse(exported)->getChildElement(0)->getStringAttribute("name"), "Exported Set");
    }
}

// Covers how a free-form name becomes a file name: lower case, no spaces or separators, no leading
// dots, at most 20 characters before the extension, and "preset" when nothing is left.
TEST(SaveRestoreFiles, PresetFileNames)
{
    ConfigHome home;
    const auto& product = zel8Definition;
    struct Case
    {
        const char* name;
        const char* file;
    };
    // The long name has 30 characters. Without spaces it is "anameofthirtycharactersxy", and its
    // first 20 characters are "anameofthirtycharact", so the cut comes after the spaces are
    // dropped.
    const std::vector<Case> cases = {
        {"My Mix", "mymix.xml"},
        {"A Name Of Thirty Characters Xy", "anameofthirtycharact.xml"},
        {"../../escape", "....escape.xml"},
        {".hidden", "hidden.xml"},
        {"a/b\\c", "abc.xml"},
        {"   ", "preset.xml"},
        {"", "preset.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = SaveRestore::getPresetFileForName(text(c.name), product);
        EXPECT_EQ(file.getParentDirectory(), home.presets());
        // The expected text is stripped of leading dots before comparing: "../../escape" loses its
        // slashes, then its dots, and must come out as "escape.xml".
        EXPECT_EQ(file.getFileName(), text(c.file).trimCharactersAtStart("."));
    }

    // The whole name is kept in the file.
    SaveRestore store(nullptr, nullptr, product);
    ASSERT_TRUE(store.savePreset("A Name Of Thirty Characters Xy"));
    EXPECT_EQ(listOf(product), juce::Array<juce::String>{juce::String("A Name Of Thirty Characters Xy")});
}

// A file can hold one preset for each of several products, so every operation has to pick out its
// own product's element and leave its neighbours alone.
TEST(SaveRestoreFiles, ProductsShareFilesButEachSeesOnlyItsOwn)
{
    ConfigHome home;
    SaveRestore zel4(nullptr, nullptr, zel4ProductDefinition);
    SaveRestore zel8(nullptr, nullptr, zel8Definition);
    SaveRestore zel16(nullptr, nullptr, ZelRackDefinition);

    ASSERT_TRUE(zel4.savePreset("Live"));
    ASSERT_TRUE(zel8.savePreset("Live"));
    EXPECT_EQ(home.presetFileNames(), juce::StringArray("live.xml"));
    // Both products save "Live" to live.xml. The second save adds its element beside the first
    // instead of replacing the file.
    EXPECT_EQ(parse(home.presets().getChildFile("live.xml"))->getNumChildElements(), 2);
    EXPECT_EQ(listOf(zel4ProductDefinition), juce::Array<juce::String>{juce::String("Live")});
    EXPECT_EQ(listOf(zel8Definition), juce::Array<juce::String>{juce::String("Live")});
    EXPECT_TRUE(listOf(ZelRackDefinition).isEmpty());

    // Deleting or renaming one product's preset leaves the other's where it was.
    EXPECT_TRUE(SaveRestore::deletePreset("Live", zel4ProductDefinition));
    EXPECT_TRUE(listOf(zel4ProductDefinition).isEmpty());
    EXPECT_EQ(listOf(zel8Definition), juce::Array<juce::String>{juce::String("Live")});

    ASSERT_TRUE(zel4.savePreset("Live"));
    // The renamed preset leaves the shared file for one of its own, and live.xml stays with the
    // other product's element. A rename keeps the capitals in the file name, where a save puts
    // them in lower case.
    EXPECT_TRUE(SaveRestore::renamePreset("Live", "Studio", zel8Definition));
    EXPECT_EQ(listOf(zel8Definition), juce::Array<juce::String>{juce::String("Studio")});
    EXPECT_EQ(listOf(zel4ProductDefinition), juce::Array<juce::String>{juce::String("Live")});
    EXPECT_EQ(home.presetFileNames(), juce::StringArray("Studio.xml", "live.xml"));

    // The last preset of a file takes the file with it.
    EXPECT_TRUE(SaveRestore::deletePreset("Studio", zel8Definition));
    EXPECT_EQ(home.presetFileNames(), juce::StringArray("live.xml"));
    // Deleting a preset that is no longer there is reported as a failure.
    EXPECT_FALSE(SaveRestore::deletePreset("Studio", zel8Definition));
}

// "Alpha" and "alpha" both lead to alpha.xml. They cannot share it, because only the first element
// for a product within a file is found again, so the later one needs a file of its own.
TEST(SaveRestoreFiles, ListsSortedAndKeepsPresetsWhoseNamesShareAFile)
{
    ConfigHome home;
    SaveRestore store(nullptr, nullptr, ZelRackDefinition);
    for (auto name : {"beta", "Alpha", "alpha", "Beta"})
        ASSERT_TRUE(store.savePreset(name));

    // Names differing only in case are different presets, and the order is case-sensitive, with
    // capitals first.
    EXPECT_EQ(listOf(ZelRackDefinition), (juce::Array<juce::String>{"Alpha", "Beta", "alpha", "beta"}));
    EXPECT_EQ(home.presetFileNames().size(), 4) << "a different preset's file is never taken over";

    // Saving under an existing name replaces that preset where it is.
    ASSERT_TRUE(store.savePreset("alpha"));
    EXPECT_EQ(listOf(ZelRackDefinition).size(), 4);

    // Existing names appended by the caller are sorted along.
    juce::Array<juce::String> names{"zeta"};
    SaveRestore::listPresets(ZelRackDefinition, names);
    // The whole array is sorted, not just the part that was added: "zeta" went in first and ends
    // up last.
    EXPECT_EQ(names.getFirst(), "Alpha");
    EXPECT_EQ(names.getLast(), "zeta");
}

TEST(SaveRestoreFiles, RenameRulesAndNeverOverwritingAnotherFile)
{
    ConfigHome home;
    const auto& product = zel8Definition;
    SaveRestore store(nullptr, nullptr, product);
    ASSERT_TRUE(store.savePreset("One"));
    ASSERT_TRUE(store.savePreset("Two"));
    const auto before = home.presetFileNames();

    struct Case
    {
        const char* from;
        const char* to;
    };
    // The three ways a rename is refused: an empty new name, a name this product already uses, and
    // a preset that does not exist. Each must leave the folder as it was.
    for (const auto& c : std::vector<Case>{{"One", ""}, {"One", "Two"}, {"Three", "Four"}})
    {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FALSE(SaveRestore::renamePreset(c.from, c.to, product));
        EXPECT_EQ(home.presetFileNames(), before);
    }

    // A file of the target name that is not this product's preset stays untouched.
    const auto foreign = home.presets().getChildFile("Other.xml");
    // The element belongs to another product than the one renaming, so "Other" is still free as a
    // preset name while the file name is taken.
    ASSERT_TRUE(
        foreign.replaceWithText("<presets>" + presetXml("quorvel ltd", "zel 4", "Other") + "</presets>"));
    const auto foreignText = foreign.loadFileAsString();

    // A save joins a file that another product uses, but a rename does not: it goes on to the next
    // free name, here Other2.xml.
    EXPECT_TRUE(SaveRestore::renamePreset("One", "Other", product));
    EXPECT_EQ(foreign.loadFileAsString(), foreignText);
    EXPECT_EQ(listOf(product), (juce::Array<juce::String>{"Other", "Two"}));
    EXPECT_EQ(home.presetFileNames(), juce::StringArray("Other.xml", "Other2.xml", "two.xml"));

    // A long new name is cut to 20 characters, names and file alike; separators never reach the path.
    EXPECT_TRUE(SaveRestore::renamePreset("Two", "../A Very Long Preset Name", product));
    // The cut counts the dots, the slash and the spaces: "../A Very Long Prese" is exactly 20
    // characters. The file name then loses the slash and the leading dots but keeps its spaces.
    EXPECT_EQ(listOf(product), (juce::Array<juce::String>{"../A Very Long Prese", "Other"}));
    EXPECT_TRUE(home.presets().getChildFile("A Very Long Prese.xml").existsAsFile());
    // Were the "../" followed, the file would have landed here, one level above the presets.
    EXPECT_FALSE(home.folder.getChildFile("Quorvel/ZEL/A Very Long Prese.xml").exists());
}

// Each save has to replace its own product's element and carry over the others from the file as it
// stands.
TEST(SaveRestoreFiles, TheStateFileKeepsOneElementPerProduct)
{
    ConfigHome home;
    for (auto product : allProducts())
    {
        const auto& definition = productFor(product);
        auto device = std::make_unique<juce::XmlElement>("device");
        device->setAttribute("product", definition.getName());
        auto gui = std::make_unique<juce::XmlElement>("gui");
        gui->setAttribute("gui-type", 2);
        // The save takes raw pointers, and release() gives up the test's ownership of both
        // elements. They must not be used after this call.
        ASSERT_TRUE(SaveRestore::saveToStateFile(device.release(), gui.release(), definition));
    }

    const auto root = parse(home.state());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNumChildElements(), 3);
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        const auto& definition = productFor(product);
        const auto device = SaveRestore::getDeviceElementFromPreviousState(definition);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->getStringAttribute("product"), definition.getName());
        const auto gui = SaveRestore::getGuiElementFromPreviousState(definition);
        ASSERT_NE(gui, nullptr);
        EXPECT_EQ(gui->getIntAttribute("gui-type"), 2);
        EXPECT_FALSE(parse(home.state())->getChildElement(0)->hasAttribute("name"))
            << "the state has no name";
    }

    // Saving again with only a gui element replaces that one and keeps the device element.
    auto gui = std::make_unique<juce::XmlElement>("gui");
    gui->setAttribute("gui-type", 1);
    // A null element does not mean "leave as it is". The product's whole element is replaced, so
    // its earlier device element is gone afterwards. A caller who wants to keep it has to pass it
    // again.
    ASSERT_TRUE(SaveRestore::saveToStateFile(nullptr, gui.release(), zel4ProductDefinition));
    EXPECT_EQ(SaveRestore::getGuiElementFromPreviousState(zel4ProductDefinition)->getIntAttribute("gui-type"),
              1);
    EXPECT_EQ(SaveRestore::getDeviceElementFromPreviousState(zel4ProductDefinition), nullptr)
        << "the element's children were replaced";
    // The replacement reaches only the one product; the element of another still has its device
    // settings.
    EXPECT_NE(SaveRestore::getDeviceElementFromPreviousState(zel8Definition), nullptr);
}

// Company, product and preset name must all match exactly, case included. The root may be a
// presets element or a single preset, and nothing else.
TEST(SaveRestoreFiles, RestoringFindsOnlyTheProductsExactPreset)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        ConfigHome home;
        InterfaceFixture fixture(product);
        const auto& definition = productFor(product);
        const auto productName = definition.getName().toLowerCase();
        // Declared before the store, which is given its address, so that it is destroyed after it.
        GuiRecorder gui;
        SaveRestore store(fixture.root.get(), &gui, definition);

        home.presets().createDirectory();
        const auto write = [&](const char* fileName, const juce::String& xml)
        {
            ASSERT_TRUE(home.presets().getChildFile(fileName).replaceWithText(xml));
        };
        // The four files differ in one point each: a company name in the wrong case, a preset as
        // the root, an unknown root, and two presets for the same product in one file.
        write("a.xml", "<presets>" + presetXml("Quorvel Ltd", productName, "Case") + "</presets>");
        write("b.xml", presetXml("quorvel ltd", productName, "Bare root", "<device/><gui zoom=\"2\"/>"));
        write("c.xml", "<other>" + presetXml("quorvel ltd", productName, "Wrong root") + "</other>");
        write("d.xml", "<presets>" + presetXml("quorvel ltd", productName, "Mixed") +
                           presetXml("quorvel ltd", productName, "Second") + "</presets>");

        EXPECT_EQ(listOf(definition), (juce::Array<juce::String>{"Bare root", "Mixed"}));
        EXPECT_FALSE(store.restorePreset("Case"));
        EXPECT_FALSE(store.restorePreset("mixed"));
        EXPECT_FALSE(store.restorePreset("Second")) << "within a file the first element counts";
        EXPECT_TRUE(store.restorePreset("Mixed"));
        // The restored "Mixed" has no gui element, so the recorder must not have been called, nor
        // by the failed attempts before it.
        EXPECT_TRUE(gui.restored.empty());

        EXPECT_TRUE(store.restorePreset("Bare root"));
        ASSERT_EQ(gui.restored.size(), 1u);
        EXPECT_TRUE(gui.restored[0].contains("zoom=\"2\""));

        // Without an interface to hand them to, the view settings in b.xml are passed over and the
        // restore still succeeds.
        SaveRestore withoutGui(fixture.root.get(), nullptr, definition);
        EXPECT_TRUE(withoutGui.restoreFromFile(home.presets().getChildFile("b.xml")));
        EXPECT_FALSE(withoutGui.restoreFromFile(home.presets().getChildFile("c.xml")));
        EXPECT_FALSE(withoutGui.restoreFromFile(home.presets().getChildFile("missing.xml")));
    }
}

// An error text goes with each refusal, and an empty one means success, so a single field of the
// table decides both the expected result and the expected number of applied gui elements.
TEST(SaveRestoreFiles, RestoringAFileWithNothingForTheProductSaysWhyAndAppliesNothing)
{
    ConfigHome home;
    InterfaceFixture fixture(SimulatedProduct::zel8);
    const auto& definition = productFor(SimulatedProduct::zel8);
    GuiRecorder gui;
    SaveRestore store(fixture.root.get(), &gui, definition);
    const juce::String view = "<gui zoom=\"2\"/>";

    struct Case
    {
        const char* what;
        juce::String content; // none: the file is not made
        juce::String why;     // empty: restored
    };
    // View settings alone are enough for a restore to succeed. A preset with no children gives the
    // same reason as a file that holds only another product's preset.
    const Case cases[] = {
        {"plain text", "not xml at all", "it holds no XML"},
        {"no preset at all", "<presets><foo/></presets>", "it holds no preset"},
        {"only another product's preset",
         "<presets>" + presetXml("quorvel ltd", "zel 16", "Other") + "</presets>",
         "it holds no settings for the ZEL 8"},
        {"this product's preset with nothing in it",
         "<presets>" + presetXml("quorvel ltd", "zel 8", "Bare", "") + "</presets>",
         "it holds no settings for the ZEL 8"},
        {"this product's preset with only view settings",
         "<presets>" + presetXml("quorvel ltd", "zel 8", "View", view) + "</presets>",
         {}},
        {"missing", {}, "it does not exist"},
        {"this product's settings",
         "<presets>" + presetXml("quorvel ltd", "zel 8", "Good", "<device/>" + view) + "</presets>",
         {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        gui.restored.clear();
        const auto file = home.folder.getChildFile("chosen.xml");
        // All cases use one path. Without this, the "missing" case would find the file left by the
        // case before it.
        file.deleteFile();
        if (c.content.isNotEmpty())
            ASSERT_TRUE(file.replaceWithText(c.content));

        const auto restored = store.restoreFromFile(file);
        EXPECT_EQ(restored.wasOk(), c.why.isEmpty());
        EXPECT_EQ(restored.getErrorMessage(), c.why);
        // Both cases that succeed carry exactly one gui element, so one entry means applied and
        // none means untouched.
        EXPECT_EQ(gui.restored.size(), c.why.isEmpty() ? 1u : 0u) << "nothing of an unusable file is applied";
    }

    const auto folder = home.folder.getChildFile("folder.xml");
    ASSERT_TRUE(folder.createDirectory());
    // A folder exists but cannot be read as a file, and gets a reason of its own, apart from that
    // of a missing file.
    EXPECT_EQ(store.restoreFromFile(folder).getErrorMessage(), "it is a folder");
}

TEST(SaveRestoreFiles, UnreadableFilesAreRefusedAndMovedAsideBeforeAnyWrite)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        // A failed assertion inside the helper returns only from the helper, so the remaining
        // products are still checked.
        expectUnreadableFilesRefused(productFor(product));
    }
}

// Opening a pipe that nobody writes to waits for a writer, so the kind of file has to be checked
// before it is opened for reading. Should that check be lost, this test hangs instead of failing.
TEST(SaveRestoreFiles, OnlyRegularFilesAreRead)
{
    // A pipe would block the read for ever and /dev/zero never ends: neither may hang the program.
    struct Case
    {
        const char* what;
        std::function<bool(const juce::File&)> make;
    };
    // Each function puts the odd thing at the path it is given and tells whether that worked. It
    // is used for the preset and for the state file.
    const std::vector<Case> cases = {
        {"a pipe",
         [](const juce::File& f)
         {
             return ::mkfifo(f.getFullPathName().toRawUTF8(), 0600) == 0;
         }},
        {"an endless device",
         [](const juce::File& f)
         {
             return juce::File("/dev/zero").createSymbolicLink(f, true);
         }},
    };
    for (auto product : allProducts())
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(nameOf(product)) + ", " + c.what);
            const auto& definition = productFor(product);
            ConfigHome home;
            home.presets().createDirectory();
            const auto presetFile = home.presets().getChildFile("odd.xml");
            ASSERT_TRUE(c.make(presetFile));
            ASSERT_TRUE(c.make(home.state()));

            LogCapture log;
            SaveRestore store(nullptr, nullptr, definition);
            EXPECT_TRUE(listOf(definition).isEmpty());
            EXPECT_FALSE(store.restoreFromFile(presetFile));
            EXPECT_EQ(SaveRestore::getDeviceElementFromPreviousState(definition), nullptr);
            EXPECT_FALSE(log.messages.isEmpty());

            // Set aside like any unreadable file, and the state written in its place.
            ASSERT_TRUE(SaveRestore::saveToStateFile(new juce::XmlElement("device"), nullptr, definition));
            EXPECT_NE(SaveRestore::getDeviceElementFromPreviousState(definition), nullptr);
            EXPECT_TRUE(home.state().getSiblingFile("state.xml.bak").exists());
        }
}

TEST(SaveRestoreFiles, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        const auto& definition = productFor(product);
        ConfigHome home;
        ASSERT_TRUE(SaveRestore::saveToStateFile(new juce::XmlElement("device"), nullptr, definition));
        const auto old = home.state().loadFileAsString();

        auto big = std::make_unique<juce::XmlElement>("device");
        // 65536 characters in one attribute make the file far larger than the 4096 bytes allowed
        // below, so the write is bound to fail part of the way.
        big->setAttribute("padding", juce::String::repeatedString("p", 64 * 1024));

        // The file system refuses more than 4 KiB per file while the write runs.
        auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limited = previous;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // limit again without special rights.
        limited.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        LogCapture log;
        const auto saved = SaveRestore::saveToStateFile(big.release(), nullptr, definition);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        // The default action of SIGXFSZ ends the process, so the handler returns only after the
        // limit is lifted. While the signal is ignored, an oversized write fails with an error
        // instead. The limit holds for the whole process, so nothing is checked until both are
        // back.
        std::signal(SIGXFSZ, previousHandler);

        // The reason is the system's; the caller of the state file decides when to log it.
        EXPECT_EQ(saved.getErrorMessage(),
                  "Cannot write " + home.state().getFullPathName() + ": File too large");
        EXPECT_TRUE(log.messages.isEmpty()) << log.messages.joinIntoString("\n");
        // The old content survives because the new file is put in place only once it is complete.
        EXPECT_EQ(home.state().loadFileAsString(), old);
        EXPECT_EQ(home.state().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1)
            << "no temporary file is left behind";

        // A folder that cannot be made is a failed save too; a preset's failure is logged, reason and all.
        ASSERT_TRUE(home.folder.getChildFile("blocked").replaceWithText("a file, not a folder"));
        // "blocked" is a plain file, so no folder can be made beneath it.
        SaveRestore store(nullptr, nullptr, definition);
        EXPECT_FALSE(store.saveToFile(home.folder.getChildFile("blocked/inner/preset.xml"), "x"));
        // The failed state save logged nothing, so this is the only message. The assertion also
        // guards the access to the first entry.
        ASSERT_EQ(log.messages.size(), 1);
        EXPECT_TRUE(log.messages[0].startsWith(
            "Cannot create folder " + home.folder.getChildFile("blocked/inner").getFullPathName() + ": "))
            << log.messages[0];
    }
}

// The last argument asks for the write to be skipped when the file already holds equal elements.
// The result is success either way, so the test has to look at the file itself.
TEST(SaveRestoreFiles, AStateFileThatHoldsTheElementsAlreadyIsLeftAloneWhenAsked)
{
    const auto& definition = productFor(SimulatedProduct::zel16);
    ConfigHome home;
    // Makes a new element for every call, because each save takes over the one it gets. The gain
    // sits in a child element, so a comparison of the top element alone would miss the change to
    // "512".
    const auto device = [](const char* gain)
    {
        auto element = std::make_unique<juce::XmlElement>("device");
        element->createNewChildElement("inputs")->setAttribute("gain", gain);
        return element.release();
    };
    // Gives 0 when the file cannot be examined. The assertion after the first save rules that out,
    // so two equal numbers later cannot simply be two failures.
    const auto inode = [&home]
    {
        struct stat status
        {
        };
        return ::stat(home.state().getFullPathName().toRawUTF8(), &status) == 0 ? status.st_ino : ino_t(0);
    };

    ASSERT_TRUE(SaveRestore::saveToStateFile(device("256"), new juce::XmlElement("gui"), definition));
    const auto written = inode();
    ASSERT_NE(written, ino_t(0));

    // Every write puts a new file in place: the same inode means nothing was written.
    ASSERT_TRUE(SaveRestore::saveToStateFile(device("256"), new juce::XmlElement("gui"), definition, true));
    EXPECT_EQ(inode(), written) << "held already, written again";
    ASSERT_TRUE(SaveRestore::saveToStateFile(device("512"), new juce::XmlElement("gui"), definition, true));
    // The old file still holds its number while the new one is being made, so a real write cannot
    // end up with the same one.
    EXPECT_NE(inode(), written);
    EXPECT_TRUE(SaveRestore::getDeviceElementFromPreviousState(definition)->toString().contains("512"));
}
