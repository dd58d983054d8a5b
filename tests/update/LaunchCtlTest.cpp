/*
 * Runs the launch agent writer on plist templates in a temporary folder, then checks the agent
 * file it writes and the lines it logs. The usual path is that pathsFor() copies a template,
 * LaunchCtl::configureLaunchAgentForDevice() turns it into an agent named after the product, and
 * expectSameContent() compares the parsed result with a filled-in fixture. The folder and the log
 * capture belong to the fixture class, so files and lines add up over several calls within one
 * test. A loop that reuses a product name therefore empties the folder before each pass.
 */
#include <cstdlib>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "app/LaunchCtl.h"
#include "support/AssertionFreeTest.h"
#include "support/IdleWorkers.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryConfigHome.h"
#include "support/TemporaryFolder.h"

namespace
{

const juce::File launchAgentData = juce::File(ZEL_TEST_DATA_DIR).getChildFile("launch-agent");

/** A template copied into a temporary folder (so a test may change it), an agents folder that does
    not exist yet, and an executable path with a blank in it. */
class LaunchCtlTest : public zeltest::AssertionFreeTest
{
protected:
    // Must run before the writer is called, since it makes the template copy the writer reads. The
    // agents folder is only named here, with its parent missing too, so a test can tell from its
    // absence that nothing was written. A second call puts a fresh copy over a template that a
    // test has changed.
    LaunchCtl::Paths pathsFor(const juce::String& templateName)
    {
        const auto copy = work.folder.getChildFile("resources").getChildFile(templateName);
        copy.getParentDirectory().createDirectory();
        launchAgentData.getChildFile(templateName).copyFileTo(copy);
        return {copy, work.folder.getChildFile("agents").getChildFile("LaunchAgents"),
                juce::File("/opt/zel app/bin/zel")};
    }

    /** The expected document: the fixture with its placeholders filled in as the writer should. */
    static std::unique_ptr<juce::XmlElement> expected(const juce::String& fixtureName,
                                                      const juce::String& label, const juce::String& provider,
                                                      int productId)
    {
        // Placeholders are replaced in the raw text before it is parsed, so a value must not hold
        // markup characters such as '&'. The executable has to be the same path as in pathsFor().
        // The product number goes in as decimal: 0x1f1 becomes "497".
        const auto text = launchAgentData.getChildFile(fixtureName)
                              .loadFileAsString()
                              .replace("@LABEL@", label)
                              .replace("@EXECUTABLE@", "/opt/zel app/bin/zel")
                              .replace("@PROVIDER@", provider)
                              .replace("@PRODUCT@", juce::String(productId));
        // Null when the text is not well-formed; the callers dereference the result at once, so a
        // fixture must parse after its placeholders are filled in.
        return juce::parseXML(text);
    }

    // Returns void because the fatal ASSERT macros need it. They leave only this helper, so the
    // calling test goes on after a failure here.
    static void expectSameContent(const juce::File& agent, const juce::XmlElement& wanted)
    {
        ASSERT_TRUE(agent.existsAsFile()) << agent.getFullPathName();
        const auto written = juce::parseXML(agent);
        ASSERT_NE(written, nullptr);
        // The parsed trees are compared, not the bytes, so indentation does not count. The order
        // of elements does, and with false as the second argument so does the order of attributes.
        EXPECT_TRUE(written->isEquivalentTo(&wanted, false))
            << written->toString().toStdString() << "\nwanted:\n"
            << wanted.toString().toStdString();
    }

    zeltest::TemporaryFolder work{"zel-launch-agent"};
    zeltest::LogCapture log;
};

TEST_F(LaunchCtlTest, TheFourKeysAreFilledInAtTheTopAndTwoDictionariesDown)
{
    const char* templates[] = {"flat", "nested"};
    // Each name is converted to a juce::String so that the file extension can be appended with +
    // below.
    for (const juce::String name : templates)
    {
        SCOPED_TRACE(name);
        // Both passes use one product name and so one agent file. As an existing agent is not
        // rewritten, the second template would go unused if the first pass's file were still
        // there.
        work.folder.deleteRecursively();
        const auto paths = pathsFor(name + ".plist");

        LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 0x1f1, paths);

        // The file name ends in ".service" while the label inside ends in ".attach"; both share
        // the part made from the product name.
        const auto agent = paths.agentsFolder.getChildFile("com.quorvel.zel16.service.plist");
        expectSameContent(
            agent, *expected(name + ".expected.plist", "com.quorvel.zel16.attach", "UsbHostDevice", 0x1f1));
        EXPECT_TRUE(log.contains("launchctl load " + agent.getFullPathName()));
    }
}

TEST_F(LaunchCtlTest, AKeyWithoutItsValueIsSkippedAndNamedWhileTheOthersAreFilledIn)
{
    const auto paths = pathsFor("missing-values.plist");
    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 8", 8, paths);

    // The value that follows another key, and an integer further on, are not taken for the
    // missing ones.
    expectSameContent(paths.agentsFolder.getChildFile("com.quorvel.zel8.service.plist"),
                      *expected("missing-values.expected.plist", {}, "UsbHostDevice", 8));
    // The blank after the key name ends the prefix, so a longer key that starts the same way is
    // not counted. Two of the four keys are reported, once each, and the other two stay out of the
    // log.
    EXPECT_EQ(log.countStartingWith("Launch agent template: key Label "), 1);
    EXPECT_EQ(log.countStartingWith("Launch agent template: key idProduct "), 1);
    EXPECT_FALSE(log.mentions("key ProgramArguments"));
    EXPECT_FALSE(log.mentions("key IOProviderClass"));
}

TEST_F(LaunchCtlTest, AnArrayWithoutAStringOrAKeyAtTheEndIsLeftAsItIs)
{
    struct Case
    {
        const char* dict;
        const char* skippedKey;
        const char* said; // what the log line names as missing
    };
    // Each entry breaks one key in its own way: an array with no string in it, a string where an
    // array belongs, an integer where a string belongs, and a key with nothing after it. The last
    // one also has a sound Label, to show that a skipped key does not stop another from being
    // filled in.
    const Case cases[] = {
        {"<key>ProgramArguments</key><array><integer>1</integer></array>", "ProgramArguments",
         "has no string in the array value after it"},
        {"<key>ProgramArguments</key><string>/not/an/array</string>", "ProgramArguments",
         "has no array value after it"},
        {"<key>IOProviderClass</key><integer>3</integer>", "IOProviderClass", "has no string value after it"},
        {"<key>Label</key><string>kept</string><key>idProduct</key>", "idProduct",
         "has no integer value after it"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dict);
        work.folder.deleteRecursively();
        // A capture for each pass keeps the count at one: ProgramArguments is the skipped key in
        // two cases, so lines gathered over the whole loop would give two.
        zeltest::LogCapture caseLog;
        auto paths = pathsFor("flat.plist");
        // pathsFor() is used for its folders here; the template it copied is overwritten with this
        // small document.
        const auto text = juce::String("<plist version=\"1.0\"><dict>") + c.dict + "</dict></plist>";
        ASSERT_TRUE(paths.templateFile.replaceWithText(text));

        LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 4", 4, paths);

        // The template itself is the expected result, because the broken key is left as it was.
        // Only the case with a usable Label needs a change.
        auto wanted = juce::parseXML(text);
        // The first string in the dictionary is not a label in every case: with "/not/an/array" it
        // follows ProgramArguments. Checking for "kept" picks out the one case whose label is
        // filled in.
        if (auto* label = wanted->getFirstChildElement()->getChildByName("string");
            label != nullptr && label->getAllSubText() == "kept")
        {
            // Text is a child element in JUCE, so the old text has to go first; otherwise the new
            // label would be appended to "kept".
            label->deleteAllChildElements();
            label->addTextElement("com.quorvel.zel4.attach");
        }
        expectSameContent(paths.agentsFolder.getChildFile("com.quorvel.zel4.service.plist"), *wanted);
        const auto line = juce::String("Launch agent template: key ") + c.skippedKey + " ";
        EXPECT_EQ(caseLog.countStartingWith(line), 1);
        // The whole line is checked here, for example "Launch agent template: key idProduct has no
        // integer value after it; left unchanged".
        EXPECT_TRUE(caseLog.contains(line + c.said + "; left unchanged"));
    }
}

TEST_F(LaunchCtlTest, AnExistingAgentIsNeverRewrittenEvenWhenTheTemplateChanged)
{
    const auto paths = pathsFor("flat.plist");
    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 16, paths);
    const auto agent = paths.agentsFolder.getChildFile("com.quorvel.zel16.service.plist");
    // Raw bytes are kept rather than a parsed tree, so even a rewrite with equal content but
    // another layout would show.
    juce::MemoryBlock first;
    ASSERT_TRUE(agent.loadFileAsData(first));

    ASSERT_TRUE(paths.templateFile.replaceWithText(
        "<plist version=\"1.0\"><dict><key>Label</key><string>changed</string></dict></plist>"));
    // The class, the number and the template all differ from the first call. Only the product name
    // is the same, and that alone decides the agent's file name.
    LaunchCtl::configureLaunchAgentForDevice("OtherClass", "ZEL 16", 99, paths);

    juce::MemoryBlock second;
    ASSERT_TRUE(agent.loadFileAsData(second));
    EXPECT_EQ(first, second);
    // The count covers both calls: the first logs the load command, the second, which finds the
    // agent in place, does not.
    EXPECT_EQ(log.countStartingWith("launchctl load "), 1);
}

TEST_F(LaunchCtlTest, AMissingTemplateIsLoggedAndWritesNothing)
{
    auto paths = pathsFor("flat.plist");
    // Only the template path is swapped; the agents folder and the executable stay usable, so the
    // missing template is the one reason to stop.
    paths.templateFile = work.folder.getChildFile("no such folder").getChildFile("template.plist");

    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 16, paths);

    EXPECT_TRUE(log.contains("Source plist file not found: " + paths.templateFile.getFullPathName()));
    // The template has to be found before the agents folder is made, or an empty folder would be
    // left behind.
    EXPECT_FALSE(paths.agentsFolder.exists());
    EXPECT_EQ(log.countStartingWith("launchctl load "), 0);
}

TEST_F(LaunchCtlTest, AnUnreadableTemplateIsLoggedAndWritesNothing)
{
    auto paths = pathsFor("flat.plist");
    // The file exists but its elements are not closed, so it gets past the check for a missing
    // file and fails in the XML parser.
    ASSERT_TRUE(paths.templateFile.replaceWithText("<plist><dict><key>Label</key>"));

    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 16, paths);

    // Only the path is required in the log; the wording around it is left open.
    EXPECT_TRUE(log.mentions(paths.templateFile.getFullPathName()));
    EXPECT_FALSE(paths.agentsFolder.exists());
}

TEST_F(LaunchCtlTest, ProductNamesLoseCaseAndBlanksInTheFileNameAndLabel)
{
    // Blanks go wherever they stand: the second name has one in front, two in the middle and one
    // at the end, and still gives "zel4".
    EXPECT_EQ(LaunchCtl::agentNameFor("ZEL 16"), "zel16");
    EXPECT_EQ(LaunchCtl::agentNameFor(" Zel  4 "), "zel4");
    // This only builds a path, so the folder need not exist.
    EXPECT_EQ(LaunchCtl::agentFileFor(juce::File("/a/b"), "ZEL 16").getFullPathName(),
              "/a/b/com.quorvel.zel16.service.plist");

    const auto paths = pathsFor("flat.plist");
    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 16, paths);
    const auto written = juce::parseXML(paths.agentsFolder.getChildFile("com.quorvel.zel16.service.plist"));
    ASSERT_NE(written, nullptr);
    // Takes the first string in the dictionary for the label, which holds as long as Label comes
    // before the other string values in the flat template.
    EXPECT_EQ(written->getFirstChildElement()->getChildByName("string")->getAllSubText(),
              "com.quorvel.zel16.attach");
}

TEST_F(LaunchCtlTest, TheLoadCommandIsOnlyLoggedNeverRun)
{
    // A launchctl of our own first on PATH: it would leave a marker if anything ran it.
    const auto bin = work.folder.getChildFile("bin");
    const auto marker = work.folder.getChildFile("launchctl-ran");
    const auto stub = bin.getChildFile("launchctl");
    ASSERT_TRUE(bin.createDirectory());
    ASSERT_TRUE(stub.replaceWithText("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n"));
    // Without the execute permission a search of PATH would pass over the stub, and a run would
    // leave no marker.
    ASSERT_TRUE(stub.setExecutePermission(true));

    auto paths = pathsFor("flat.plist");
    // The blanks show that the path is logged as it is, with no quotes or escapes.
    paths.agentsFolder = work.folder.getChildFile("agents with blanks");
    {
        // Workers of earlier tests may still read the environment.
        const zeltest::ScopedEnvironment path("PATH",
                                              bin.getFullPathName() + ":" + juce::String(std::getenv("PATH")),
                                              zeltest::waitForIdleWorkers);
        LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 16, paths);
    }

    const auto agent = paths.agentsFolder.getChildFile("com.quorvel.zel16.service.plist");
    // The written agent proves that the writer got to its end, which gives the missing marker its
    // meaning.
    EXPECT_TRUE(agent.existsAsFile());
    EXPECT_TRUE(log.contains("launchctl load " + agent.getFullPathName()));
    EXPECT_FALSE(marker.exists());
}

// The template that is installed beside the program: every one of the four keys has its value
// where the writer looks, the device's keys three dictionaries down.
TEST_F(LaunchCtlTest, TheShippedTemplateHasAllFourKeysFilledIn)
{
    const auto shipped =
        juce::File(ZEL_TEST_DATA_DIR)
            .getChildFile("../../../packaging/launch-agent/com.quorvel.product.service.plist");
    ASSERT_TRUE(shipped.existsAsFile()) << shipped.getFullPathName();
    auto paths = pathsFor("flat.plist");
    // Replaces the flat template that pathsFor() put there with the shipped one.
    ASSERT_TRUE(shipped.copyFileTo(paths.templateFile));

    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 10, paths);

    const auto written = juce::parseXML(paths.agentsFolder.getChildFile("com.quorvel.zel16.service.plist"));
    ASSERT_NE(written, nullptr);
    // Skipped keys are logged with these words, so their absence means that all four values were
    // found.
    EXPECT_FALSE(log.mentions("left unchanged"));
    EXPECT_EQ(log.countStartingWith("launchctl load "), 1);

    // Each key's value, wherever it sits.
    std::map<juce::String, juce::String> values;
    // A std::function, because the lambda has to call itself by name. It reads the keys of one
    // level and then goes down into the dictionaries directly below, so a deeper key replaces one
    // of the same name from further up. A key whose value is a dictionary stores all the text in
    // it, which does not disturb the four looked up afterwards.
    std::function<void(const juce::XmlElement&)> collect = [&](const juce::XmlElement& level)
    {
        for (auto* key : level.getChildWithTagNameIterator("key"))
            if (auto* value = key->getNextElement())
                values[key->getAllSubText()] = value->hasTagName("array")
                                                   ? value->getChildByName("string")->getAllSubText()
                                                   : value->getAllSubText();
        for (auto* dict : level.getChildWithTagNameIterator("dict"))
            collect(*dict);
    };
    collect(*written);
    EXPECT_EQ(values["Label"], "com.quorvel.zel16.attach");
    EXPECT_EQ(values["ProgramArguments"], "/opt/zel app/bin/zel");
    EXPECT_EQ(values["idProduct"], "10");
    EXPECT_EQ(values["IOProviderClass"], "UsbHostDevice");
}

TEST_F(LaunchCtlTest, DefaultsAreTheInstalledTemplateTheConfigHomeAndThisExecutable)
{
    // Set up before the defaults are asked for, since the agents folder is derived from the config
    // home.
    zeltest::TemporaryConfigHome configHome;
    const auto exe = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    const auto defaults = LaunchCtl::getDefaultPaths();

    // Two levels up from the executable and then into share: a program at /opt/x/bin/app would
    // look in /opt/x/share/zel.
    EXPECT_EQ(defaults.templateFile, exe.getParentDirectory().getParentDirectory().getChildFile(
                                         "share/zel/com.quorvel.product.service.plist"));
    EXPECT_EQ(defaults.agentsFolder, configHome.folder.getChildFile("Quorvel/LaunchAgents"));
    EXPECT_EQ(defaults.executable, exe);

    // No template is installed beside the test runner: the three-argument form says so and
    // writes nothing into the config home.
    LaunchCtl::configureLaunchAgentForDevice("UsbHostDevice", "ZEL 16", 16);
    EXPECT_TRUE(log.contains("Source plist file not found: " + defaults.templateFile.getFullPathName()));
    EXPECT_FALSE(defaults.agentsFolder.exists());
}

} // namespace
