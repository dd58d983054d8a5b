/*
 * Checks which OSC addresses a pattern matches. A table of string pairs covers the single rules, a
 * short test goes through the juce::OSCAddressPattern and juce::OSCAddress overload, and the last
 * two use patterns made costly by repetition or too long to be accepted. The calls are static, so
 * no test depends on another or on any order.
 */
#include <gtest/gtest.h>

#include "network/QuorvelOSCPatternMatcher.h"

using network::QuorvelOSCPatternMatcher;

TEST(QuorvelOSCPatternMatcher, MatchesByOscRules)
{
    struct Case
    {
        const char* pattern;
        const char* address;
        bool matches;
    };
    const Case cases[] = {
        {"/input", "/input", true},
        {"/input", "/inputs", false},
        {"/input", "/input/analogue01", false}, // parts must pair up
        {"/input/analogue01", "/input", false},
        {"/input/", "/input", true},
        {"/", "/", true},
        {"/input/analogue0?", "/input/analogue01", true},
        {"/input/analogue0?", "/input/analogue09", true},
        {"/input/analogue0?", "/input/analogue10", false},
        {"/input/analogue0?", "/input/analogue0", false},
        {"/input/*", "/input/analogue01", true},
        {"/*", "/input/analogue01", false}, // a star stays inside its part
        {"/*/*", "/mixer/output", true},
        {"/in*t", "/input", true},
        {"/in*t", "/inpu", false},
        {"/*input*", "/input", true},
        {"/**", "/x", true},
        {"/*", "/", false},
        {"/input/analogue[!0-4]?", "/input/analogue11", false},
        {"/input/analogue[!0-4]?", "/input/analogue51", true},
        {"/input/analogue0[!0-4]", "/input/analogue05", true},
        {"/input/analogue0[!0-4]", "/input/analogue04", false},
        {"/input/analogue0[1-3]", "/input/analogue02", true},
        {"/input/analogue0[1-3]", "/input/analogue04", false},
        {"/input/analogue0[13]", "/input/analogue03", true},
        {"/input/analogue0[13]", "/input/analogue02", false},
        {"/a[-x]", "/a-", true}, // a dash at either end stands for itself
        {"/a[x-]", "/a-", true},
        {"/a[!]", "/ab", true}, // an empty negated set takes any character
        {"/a[]", "/a", false},
        {"/a[b", "/ab", false}, // unclosed set
        {"/{input,mixer}", "/mixer", true},
        {"/{input,mixer}", "/inputs", false},
        {"/{input,mixer}/*", "/input/analogue01", true},
        {"/mixer/output/mix{01,02}", "/mixer/output/mix02", true},
        {"/mixer/output/mix{01,02}", "/mixer/output/mix03", false},
        {"/{ab,a}b", "/ab", true},    // a shorter word that leaves room for the rest
        {"/a{,x}b", "/ab", true},     // an empty word
        {"/{input", "/input", false}, // unclosed list
        {"/*[0-9]{a,b}?", "/x7bz", true},
    };

    // A failed pair prints its pattern and address and the loop goes on, so one run shows all the
    // pairs that fail.
    for (const auto& c : cases)
        EXPECT_EQ(QuorvelOSCPatternMatcher::matches(juce::String(c.pattern), juce::String(c.address)),
                  c.matches)
            << c.pattern << " against " << c.address;
}

TEST(QuorvelOSCPatternMatcher, TakesJuceAddressTypes)
{
    EXPECT_TRUE(QuorvelOSCPatternMatcher::matches(juce::OSCAddressPattern("/input/analogue0?"),
                                                  juce::OSCAddress("/input/analogue07")));
    EXPECT_FALSE(
        QuorvelOSCPatternMatcher::matches(juce::OSCAddressPattern("/mixer"), juce::OSCAddress("/input")));
}

TEST(QuorvelOSCPatternMatcher, ManyStarsAreAnsweredWithoutBacktracking)
{
    // Each of these takes a backtracking matcher exponential time; here every one is one pass per star.
    const juce::String address = "/" + juce::String::repeatedString("a", 60);
    EXPECT_FALSE(
        QuorvelOSCPatternMatcher::matches("/" + juce::String::repeatedString("*", 60) + "x", address));
    EXPECT_FALSE(
        QuorvelOSCPatternMatcher::matches("/" + juce::String::repeatedString("*a", 60) + "x", address));
    // Each a in the pattern uses up one a of the address, with the stars empty, so 60 just fit and
    // the 61 below cannot.
    EXPECT_TRUE(QuorvelOSCPatternMatcher::matches("/" + juce::String::repeatedString("*a", 60), address));
    EXPECT_FALSE(QuorvelOSCPatternMatcher::matches("/" + juce::String::repeatedString("*a", 61), address));
    // Forty lists cover anything from 40 to 80 letters, so the 60 can be split in many ways, but
    // no split supplies the final b.
    EXPECT_FALSE(
        QuorvelOSCPatternMatcher::matches("/" + juce::String::repeatedString("{a,aa}", 40) + "b", address));
}

TEST(QuorvelOSCPatternMatcher, PatternsAboveTheLengthCapMatchNothing)
{
    // The slash and the stars together are exactly maxPatternLength long. With one more star the
    // pattern would still fit the address by the matching rules, so the false result below can
    // come only from the cap.
    const auto longest =
        "/" + juce::String::repeatedString("*", QuorvelOSCPatternMatcher::maxPatternLength - 1);
    EXPECT_TRUE(QuorvelOSCPatternMatcher::matches(longest, "/input"));
    EXPECT_FALSE(QuorvelOSCPatternMatcher::matches(longest + "*", "/input"));
}
