/*
 * Checks how the release index is fetched from a list of mirrors, validated and searched for a
 * product's component, with no image being downloaded. The path under test runs from the mirror
 * list through the fetch and the parser to the release, whose version and number are then read.
 * The scripted server decides what each mirror replies and when, and the log shows what became of
 * it. The list and the deadline are set through static calls before a fetch begins.
 */
#include <gtest/gtest.h>

#include "ReleaseIndexFixture.h"
#include "app/QuorvelUpdate.h"
#include "support/LogCapture.h"

using releaseindextest::indexWith;
using releaseindextest::libraryStallTimeOutMs;
using releaseindextest::md5Of;
using releaseindextest::ReleaseIndexTest;
using Reply = zeltest::ScriptedHttpServer::Reply;

namespace
{

// The version "2.1" and the number 512 are what later tests expect to read back. The image address
// is only carried along and not fetched.
const std::string validIndex =
    indexWith("ZEL 16", "firmware-img", "2.1", 512, "https://x.example/fw.img", "00");

// Used to compare whole log lines, so it has to match the logged text to the character, including
// the two blanks before the reason.
juce::String errorLine(const juce::String& url, const char* what)
{
    return "Error: Updare URL: " + url + ":  " + what;
}

// The mirrors ------------------------------------------------------------------------------------

struct MirrorCase
{
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    Reply first;
    Reply second;
    int expectedMirror;     // 0 first, 1 second, -1 none
    const char* firstLine;  // the end of the first mirror's log line
    const char* secondLine; // the end of the second's; nullptr when it is not looked at
    int slowMirror = -1;    // 0 first, 1 second, -1 neither: it answers once the other's line is logged
};

// GoogleTest finds this by argument lookup and prints the name instead of the bytes of the
// structure.
void PrintTo(const MirrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuorvelUpdateMirrorTest : public ReleaseIndexTest, public ::testing::WithParamInterface<MirrorCase>
{
};

// Serves both mirrors, takes the index and checks which one it came from. A held reply waits for
// the other mirror's log line, so the order in which the two finish is fixed without any sleeping.
// When the first mirror is the held one, this can only work if the second is fetched at the same
// time.
TEST_P(QuorvelUpdateMirrorTest, TakesTheFirstValidIndexAndLogsEachMirror)
{
    const auto& c = GetParam();
    zeltest::LogCapture log;
    // Its held reply looks at the log: declared after it, it has stopped before the log goes.
    zeltest::ScriptedHttpServer mirrors;
    // Each mirror's index names its own version, so the result shows which one was taken.
    const juce::String a = mirrors.url("/a.json"), b = mirrors.url("/b.json");
    // A success has its own wording; other outcomes use the error form. The argument is turned
    // into a juce::String so that the text is compared and not the pointer.
    const auto lineFor = [](const juce::String& url, const char* what)
    {
        return juce::String(what) == "succeeded" ? "Updare URL: " + url + " succeeded" : errorLine(url, what);
    };
    const juce::String lines[] = {lineFor(a, c.firstLine),
                                  c.secondLine != nullptr ? lineFor(b, c.secondLine) : ""};

    // However slowly either fetch runs, the slow mirror answers after the other is done with.
    Reply replies[] = {c.first, c.second};
    if (c.slowMirror >= 0)
        replies[c.slowMirror].holdUntil = [&log, other = lines[1 - c.slowMirror]]
        {
            return log.contains(other);
        };
    mirrors.setReply("/a.json", replies[0]);
    mirrors.setReply("/b.json", replies[1]);
    QuorvelUpdate::setServerURLs({a, b});

    const auto index = QuorvelUpdate::downloadUpdateData();

    // -1 expects a void result: no mirror gave an index with a products array.
    if (c.expectedMirror < 0)
        EXPECT_TRUE(index.isVoid());
    else
        EXPECT_EQ(QuorvelUpdate::versionOf(QuorvelUpdate::findReleaseIn(index, "ZEL 16", "firmware-img")),
                  c.expectedMirror == 0 ? "from a" : "from b");

    // Exactly once: a mirror that was tried again or reported twice would fail here.
    EXPECT_EQ(log.count(lines[0]), 1) << log.getLines().joinIntoString("\n");
    if (c.secondLine != nullptr)
        EXPECT_EQ(log.count(lines[1]), 1) << log.getLines().joinIntoString("\n");
}

// The two indexes differ in version and image address alone, so the version tells them apart.
const std::string fromA = indexWith("ZEL 16", "firmware-img", "from a", 1, "https://x.example/a.img", "00");
const std::string fromB = indexWith("ZEL 16", "firmware-img", "from b", 1, "https://x.example/b.img", "00");

// The order of the list decides, not the speed: in ValidSlowThenNotFound the second mirror is done
// first and the first is still taken. A body that arrives but is no valid index gives "parsing
// failed", as "{}" does, while a bad status, a cut-off body or too many bytes give "failed with
// error" even around valid content. The oversized index has its blanks before the final brace, so
// it is still correct JSON and only its length can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, QuorvelUpdateMirrorTest,
    ::testing::Values(
        MirrorCase{
            "InvalidFastThenValid", {200, "{not json"}, {200, fromB}, 1, "parsing failed", "succeeded", 1},
        MirrorCase{
            "ValidSlowThenNotFound", {200, fromA}, {404, "gone"}, 0, "succeeded", "failed with error", 0},
        MirrorCase{"ProductsNotAnArrayThenValid",
                   {200, R"({"products":{"name":"ZEL 16"}})"},
                   {200, fromB},
                   1,
                   "parsing failed",
                   "succeeded",
                   1},
        MirrorCase{"BothFail", {404, "gone"}, {200, "{}"}, -1, "failed with error", "parsing failed"},
        MirrorCase{"ServerErrorAndTruncated",
                   {500, fromA},
                   {200, fromB, 0, false, true},
                   -1,
                   "failed with error",
                   "failed with error"},
        MirrorCase{
            "IndexOverOneMebibyte",
            {200, fromA.substr(0, fromA.size() - 1) + std::string(QuorvelUpdate::maxIndexBytes, ' ') + "}"},
            {404, ""},
            -1,
            "failed with error",
            "failed with error"}),
    [](const ::testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

TEST_F(ReleaseIndexTest, MirrorsThatMayNotBeFetchedAreNotContacted)
{
    server.setReply("/products.json", {200, validIndex});
    // Both would reach this server if they were fetched.
    const auto viaName = "http://localhost:" + juce::String(server.getPort()) + "/products.json";
    const auto viaFile = juce::String("file:///etc/hostname");
    // The usable mirror comes last, so the three refused entries before it must not end the
    // search.
    QuorvelUpdate::setServerURLs({"", viaName, viaFile, server.url("/products.json")});

    zeltest::LogCapture log;
    EXPECT_FALSE(QuorvelUpdate::downloadUpdateData().isVoid());
    // The mirror reached by name has the same path on the same server, so fetching it would raise
    // this to two.
    EXPECT_EQ(server.getRequestCount("/products.json"), 1);
    EXPECT_TRUE(log.contains(errorLine("", "failed with no task")));
    EXPECT_TRUE(log.contains(errorLine(viaName, "failed with error")));
    EXPECT_TRUE(log.contains(errorLine(viaFile, "failed with error")));
}

TEST_F(ReleaseIndexTest, StalledMirrorsGiveUpAtTheDeadline)
{
    // Past the deadline (1 s) only the library's own time-out or the slow mirror's answer, which
    // comes no sooner, could end the fetches.
    QuorvelUpdate::setDeadlineMs(1000);
    // The first mirror stalls and the second answers only after the library's time-out, so neither
    // can deliver an index within the one second allowed.
    server.setReply("/a.json", {200, validIndex, 0, true});
    server.setReply("/b.json", {200, validIndex, static_cast<int>(libraryStallTimeOutMs)});
    QuorvelUpdate::setServerURLs({server.url("/a.json"), server.url("/b.json")});

    zeltest::LogCapture log;
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_TRUE(QuorvelUpdate::downloadUpdateData().isVoid());
    // The limit lies one second under the library's time-out, which rules out that the fetches
    // ended by themselves.
    EXPECT_LT(juce::Time::getMillisecondCounter() - start, libraryStallTimeOutMs - 1000)
        << "the fetches outlived the deadline";
    // One line for each mirror: those given up at the deadline are logged as well.
    EXPECT_EQ(log.countStartingWith("Error: Updare URL: "), 2) << log.getLines().joinIntoString("\n");
}

TEST_F(ReleaseIndexTest, MirrorListFallsBackToTheEnvironmentThenTheBuiltInOnes)
{
    // An empty list clears what was set before, so that the environment is looked at next.
    QuorvelUpdate::setServerURLs({});
    {
        // A blank in front, one before a comma and an empty entry: the addresses are trimmed and
        // the empty entry is dropped, which leaves two.
        zeltest::ScopedEnvironment urls("ZEL_RELEASE_INDEX_URLS",
                                        " https://one.example/p.json ,,https://two.example/p.json",
                                        zeltest::waitForIdleWorkers);
        EXPECT_EQ(QuorvelUpdate::getServerURLs(),
                  juce::StringArray({"https://one.example/p.json", "https://two.example/p.json"}));
    }
    // A variable that is set but empty counts as not set, and the built-in list is used.
    zeltest::ScopedEnvironment none("ZEL_RELEASE_INDEX_URLS", "", zeltest::waitForIdleWorkers);
    EXPECT_EQ(QuorvelUpdate::getServerURLs(),
              juce::StringArray({"https://releases.quorvel.example/products.json",
                                 "https://mirror.quorvel.example/products.json"}));
}

// The index --------------------------------------------------------------------------------------

std::string nested(int depth, const std::string& inner = "")
{
    // The inner text sits within all the brackets, so nested(2, "1") gives "[[1]]".
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(ReleaseIndexTest, ParseAndValidateAcceptsOnlyAnObjectWithAProductsArray)
{
    struct Case
    {
        std::string text;
        bool valid;
    };
    const std::string deep = "{\"products\":[]," + std::string("\"x\":") + nested(63) + "}";
    const std::string tooDeep = "{\"products\":[]," + std::string("\"x\":") + nested(64) + "}";
    // The number cases mark the limits: nine exponent digits pass and ten do not, an integer of 23
    // digits is refused, and a minus sign needs a digit after it, though a blank may stand
    // between. An empty member name is refused, while an empty string as a value is fine. Text
    // after the closing brace is ignored.
    const Case cases[] = {
        {"", false},
        {"{}", false},
        {R"({"products":{}})", false},
        {R"({"products":"none"})", false},
        {R"([{"products":[]}])", false},
        {std::string(100000, '['), false},
        {R"({"products":[]})", true},
        {R"(  {"products":[{"name":"ZEL 16"}], "other":1.5e3})", true},
        {deep, true},     // 64 levels with the outer object
        {tooDeep, false}, // 65
        // Brackets in strings are text, also in single quotes and after escaped quotes.
        {R"({"products":[],"x":"[[[[\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})",
         true},
        {"{\"products\":[],\"x\":'" + std::string(70, '[') + "'}", true},
        // A double quote inside single quotes hides no nesting from the count.
        {"{\"products\":[],\"a\":'\"',\"b\":" + nested(70) + "}", false},
        // What the framework's parser cannot read safely.
        {R"({"":1,"products":[]})", false},
        {"{\"products\":[],\"\"\x01:1}", false}, // the name is read before what follows it
        {R"({"products":[""],"a":""})", true},
        {R"({"products":[],"n":12345678901234567890123})", false},
        {R"({"products":[],"n":-x})", false},
        {R"({"products":[],"n":-})", false},
        {R"({"products":[],"n":- 5})", true},
        {R"({"products":[],"n":1e-5})", true},
        {R"({"products":[],"n":-1.5E+123456789})", true},
        {R"({"products":[],"n":1e-1234567890})", false},
        {R"({"products":[],"n":1E9560124383})", false},
        {R"({"products":[]} trailing)", true},
    };
    // The length is passed along, so the text is converted by its size. The message is cut to 120
    // characters because one case is 100000 brackets long.
    for (const auto& c : cases)
        EXPECT_EQ(!QuorvelUpdate::parseAndValidate(juce::String::fromUTF8(c.text.data(), (int)c.text.size()))
                       .isVoid(),
                  c.valid)
            << c.text.substr(0, 120);

    // Text after the object is accepted otherwise, as the last case shows, so only the length can
    // make this one fail.
    const std::string big = R"({"products":[]})" + std::string(QuorvelUpdate::maxIndexBytes, ' ');
    EXPECT_TRUE(QuorvelUpdate::parseAndValidate(big).isVoid());
}

TEST_F(ReleaseIndexTest, FindReleaseInMatchesProductsByNameInAnyCaseAndComponentsAsGiven)
{
    // Built so that a search that stops too early or compares too loosely finds the wrong thing:
    // one product has no name, two have the same name apart from case, and one component comes
    // first with a release that is not an object.
    const auto index = QuorvelUpdate::parseAndValidate(R"({"products":[
        {"components":[{"name":"firmware-img","latest_release":{"version":"nameless"}}]},
        {"name":"zel 16","components":[{"name":"other","latest_release":{"version":"other"}}]},
        {"name":"Zel 16","components":[
            {"name":"FIRMWARE-IMG","latest_release":"not an object"},
            {"name":"Firmware-Img","latest_release":{"version":"3.0","device_release_number":768}}]},
        {"name":"ZEL 8","components":{"name":"firmware-img"}},
        {"name":"ZEL 4","components":[{"name":"firmware-img"}]}]})");
    // A void index would make the cases that expect "" pass for the wrong reason.
    ASSERT_FALSE(index.isVoid());

    struct Case
    {
        const char* product;
        const char* component;
        const char* version; // "" when nothing is found
    };
    // In the first case the search passes "zel 16", which lacks the component, and goes on to "Zel
    // 16". There it skips the release that is a string and takes the next, "3.0". The index's
    // component name is lower-cased and the requested one is not, which is why a request in upper
    // case finds nothing.
    const Case cases[] = {
        {"ZEL 16", "firmware-img", "3.0"}, // past a product without it and a release that is no object
        {"zel 16", "other", "other"},
        {"ZEL 16", "FIRMWARE-IMG", ""}, // a component asked in upper case never matches
        {"ZEL 8", "firmware-img", ""},  // components not an array
        {"ZEL 4", "firmware-img", ""},  // no release
        {"", "firmware-img", ""},       // a product without a name is no match for an empty one
        {"ZEL 99", "firmware-img", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuorvelUpdate::versionOf(QuorvelUpdate::findReleaseIn(index, c.product, c.component)),
                  c.version)
            << c.product << " / " << c.component;

    EXPECT_TRUE(QuorvelUpdate::findReleaseIn({}, "ZEL 16", "firmware-img").isVoid());
    EXPECT_TRUE(QuorvelUpdate::findReleaseIn(juce::var(42), "ZEL 16", "firmware-img").isVoid());
}

TEST_F(ReleaseIndexTest, ReleaseValuesAreReadWithoutFetching)
{
    struct Case
    {
        const char* release;
        const char* version;
        int number;
    };
    // The number is reduced to a signed 16-bit value: 70000 - 65536 gives 4464, and -2 stays -2.
    // Fractions are cut off, so 32767.9 gives 32767. A number in a string is read, and one far out
    // of range gives 0.
    const Case cases[] = {
        {R"({"version":"2.1","device_release_number":512})", "2.1", 512},
        {R"({"version":3})", "3", 0}, // a missing number gives 0
        {R"({"device_release_number":70000})", "", 4464},
        {R"({"device_release_number":-2})", "", -2},
        {R"({"device_release_number":"12"})", "", 12},
        {R"({"device_release_number":1e300})", "", 0},
        {R"({"device_release_number":-1e300})", "", 0},
        {R"({"device_release_number":32767.9})", "", 32767},
    };
    for (const auto& c : cases)
    {
        const auto release = juce::JSON::parse(c.release);
        EXPECT_EQ(QuorvelUpdate::versionOf(release), c.version) << c.release;
        EXPECT_EQ(QuorvelUpdate::deviceReleaseNumberOf(release), c.number) << c.release;
    }
    EXPECT_EQ(QuorvelUpdate::versionOf({}), "");
    // No release at all gives -1, unlike a release without a number, which gives 0 above.
    EXPECT_EQ(QuorvelUpdate::deviceReleaseNumberOf({}), -1);
}

TEST_F(ReleaseIndexTest, LatestVersionAndReleaseNumberComeFromTheMirror)
{
    server.setReply("/products.json", {200, validIndex});
    EXPECT_EQ(QuorvelUpdate::getLatestVersionString("zel 16", "firmware-img"), "2.1");
    EXPECT_EQ(QuorvelUpdate::getLatestDeviceReleaseNumber("ZEL 16", "firmware-img"), 512);
    // A product that is not in the index gives the same -1 as a failed fetch does further down.
    EXPECT_EQ(QuorvelUpdate::getLatestDeviceReleaseNumber("ZEL 8", "firmware-img"), -1);
    // Nothing is kept between calls.
    EXPECT_EQ(server.getRequestCount("/products.json"), 3);

    // Since no index is kept, the failing mirror takes effect at once and the values read earlier
    // do not come back.
    server.setReply("/products.json", {404, ""});
    EXPECT_EQ(QuorvelUpdate::getLatestVersionString("ZEL 16", "firmware-img"), "");
    EXPECT_EQ(QuorvelUpdate::getLatestDeviceReleaseNumber("ZEL 16", "firmware-img"), -1);
}

} // namespace
