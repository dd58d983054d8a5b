/*
 * Checks how the command line is read, by running tables of inputs against expected results. The
 * first test covers the option parser for a fresh start: missing values, repeats, malformed
 * numbers and the one log line a refused number leaves. The second covers the separate decision
 * made for a second launch, which looks at the line as a whole.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "support/LogCapture.h"

namespace
{

using quorvel::CommandLine;

TEST(CommandLine, OptionsWithMissingRepeatedOrBadValues)
{
    struct Case
    {
        juce::StringArray parameters;
        bool exitAll;
        juce::String guiType;
        juce::String preset;
        float correction;
        // Tells a refused number from an absent option and from a real "0", since all three leave
        // the correction at 0.
        bool logged;
    };
    // The last occurrence of an option decides, even when it is bad: "2" then "-0.25" gives -0.25,
    // but "4" then "x" gives 0 and a log line, not 4. A missing value is passed over silently.
    // Options are case-sensitive, so "-EXITALL" and "--Preset" do nothing, and "--gui-type=zel"
    // leaves the type empty.
    const Case cases[] = {
        {{}, false, {}, {}, 0.0f, false},
        {{"--preset"}, false, {}, {}, 0.0f, false},
        {{"--clock-correction"}, false, {}, {}, 0.0f, false},
        {{"--preset", "a.xml", "--preset", "b c.xml"}, false, {}, "b c.xml", 0.0f, false},
        {{"--clock-correction", "1.5"}, false, {}, {}, 1.5f, false},
        {{"--clock-correction", "2", "--clock-correction", "-0.25"}, false, {}, {}, -0.25f, false},
        // Text that is not a number throughout is told and sends nothing, as a peer's is refused.
        {{"--clock-correction", "abc"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "0,5"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "12abc"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", ""}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", " 12"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "12 "}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "4", "--clock-correction", "x"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "1e1"}, false, {}, {}, 10.0f, false},
        {{"--clock-correction", "-3.5"}, false, {}, {}, -3.5f, false},
        {{"--clock-correction", "+7"}, false, {}, {}, 7.0f, false},
        {{"--clock-correction", "0"}, false, {}, {}, 0.0f, false},
        {{"--clock-correction", "nan"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "-inf"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "1e40"}, false, {}, {}, 0.0f, true},
        {{"--clock-correction", "3", "--clock-correction", "inf"}, false, {}, {}, 0.0f, true},
        // An option that takes a value takes the next parameter, whatever it is.
        {{"--preset", "--clock-correction", "3"}, false, {}, "--clock-correction", 0.0f, false},
        {{"-exitall", "stray", "--gui-type=modern", "--gui-type=classic"}, true, "classic", {}, 0.0f, false},
        {{"-EXITALL", "--gui-type=zel", "--Preset", "x"}, false, {}, {}, 0.0f, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parameters.joinIntoString(" ").toStdString());
        zeltest::LogCapture log;
        const auto options = CommandLine::parse(c.parameters);
        EXPECT_EQ(options.exitAll, c.exitAll);
        EXPECT_EQ(options.guiType, c.guiType);
        EXPECT_EQ(options.presetPath, c.preset);
        EXPECT_EQ(options.clockCorrection, c.correction);
        // One line, naming the value and saying that nothing is sent.
        const auto told = "Clock correction \"" + c.parameters[c.parameters.size() - 1] +
                          "\" is not a finite number; none is sent";
        // The expected text quotes the last parameter, so a row that expects a log line must end
        // with the refused value. With no parameters the index is -1, for which juce::StringArray
        // returns an empty string.
        EXPECT_EQ(log.count(told), c.logged ? 1 : 0);
        // Counts the whole log as well, so an extra or differently worded line fails the row.
        EXPECT_EQ(log.getLines().size(), c.logged ? 1 : 0);
    }

    EXPECT_TRUE(CommandLine::parse({"x", "--tests"}).runTests);
}

// Only the exact lines "-exitall" and "-hide" have an action of their own. A leading space, a
// capital letter or both options together fall through to showing the windows.
TEST(CommandLine, ASecondLaunchIsReadAsAWhole)
{
    struct Case
    {
        const char* line;
        CommandLine::HandOver action;
    };
    const Case cases[] = {{"-exitall", CommandLine::HandOver::quit},
                          {"-hide", CommandLine::HandOver::hide},
                          {"", CommandLine::HandOver::showWindows},
                          {"-hide -exitall", CommandLine::HandOver::showWindows},
                          {" -exitall", CommandLine::HandOver::showWindows},
                          {"-Hide", CommandLine::HandOver::showWindows},
                          {"--preset x.xml", CommandLine::HandOver::showWindows}};
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::handOverActionFor(c.line), c.action) << '"' << c.line << '"';
}

} // namespace
