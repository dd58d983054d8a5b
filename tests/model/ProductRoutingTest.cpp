/*
 * Checks the routing tables of the ZEL 16, ZEL 4 and ZEL 8 through the look-ups that turn a chosen
 * source into the number a router unit is given. A product name goes through routing() to its
 * definition, the look-up is called and the result is compared with a table of cases. A source is
 * a {type, index} pair; the two destinations of a stereo pair can share one source and still get
 * different router numbers. Values outside the tables are tried as well and have to come back as
 * -1 or as an empty routing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "products/ProductRoutingDefinition.h"

namespace VyxTypes
{
// Has to sit in the namespace of RoutingSource, because gtest finds PrintTo by argument-dependent
// look-up; otherwise a failed comparison would show raw bytes instead of a pair such as {0, 24}.
void PrintTo(const RoutingSource& source, std::ostream* os)
{
    *os << "{" << source.type << ", " << source.index << "}";
}
} // namespace VyxTypes

namespace
{
const ProductRoutingDefinition& routing(const char* product)
{
    auto* definition = ProductDictionary::getInstance()->getProductDefinition(juce::String(product));
    // An unknown name throws, so gtest reports the failing test with the product's name and goes
    // on, where dereferencing the null pointer could end the whole run.
    if (definition == nullptr)
        throw std::runtime_error(std::string("no product ") + product);
    return *definition->getRoutingDefinition();
}

constexpr std::uint8_t out = ProductRoutingDefinition::outputRouterUnitId;
constexpr std::uint8_t in = ProductRoutingDefinition::inputRouterUnitId;
} // namespace

TEST(ProductRouting, RouterSourceNumbers)
{
    struct Case
    {
        const char* product;
        VyxTypes::RoutingSource source;
        int destination;
        bool dualMono;
        std::uint8_t unit;
        // The number for the router, or -1 where the source has none, as for {4, 0} on the ZEL 16
        // input router; the output router answers that same source with 68 at destination 3.
        int expected;
    };
    // The ZEL 16 numbers depend on router and destination as well as on the source. On the input
    // router {0, 24} gives 24 at destination 0 and 25 at destination 1. On the output router the
    // main mix {1, 0} is 63 and 64 at destinations 0 and 1 but 67 and 68 at the headphone
    // destinations 8 and 9. Cue {3, 1} is 52 or 53 by side in stereo, and 60 on both sides in dual
    // mono.
    const Case cases[] = {
        // ZEL 16 input router
        {"ZEL 16", {0, 24}, 0, false, in, 24},
        {"ZEL 16", {0, 24}, 1, false, in, 25},
        {"ZEL 16", {4, 0}, 3, false, in, -1},
        {"ZEL 16", {3, 1}, 23, false, in, 53},
        {"ZEL 16", {3, 1}, 23, true, in, 60},
        {"ZEL 16", {1, 0}, 4, false, in, 48},
        {"ZEL 16", {-1, 0}, 5, false, in, 49},
        // ZEL 16 output router
        {"ZEL 16", {1, 0}, 0, false, out, 63},
        {"ZEL 16", {1, 0}, 1, false, out, 64},
        {"ZEL 16", {1, 0}, 8, false, out, 67},
        {"ZEL 16", {1, 0}, 9, false, out, 68},
        {"ZEL 16", {0, 0}, 12, false, out, 8},
        {"ZEL 16", {0, 0}, 13, false, out, 9},
        {"ZEL 16", {0, 0}, 9, false, out, 5},
        {"ZEL 16", {0, 0}, 7, false, out, 7},
        {"ZEL 16", {3, 1}, 2, false, out, 52},
        {"ZEL 16", {3, 1}, 3, false, out, 53},
        {"ZEL 16", {3, 1}, 2, true, out, 60},
        {"ZEL 16", {3, 1}, 3, true, out, 60},
        {"ZEL 16", {2, 0}, 3, false, out, 66},
        {"ZEL 16", {4, 0}, 3, false, out, 68},
        {"ZEL 16", {5, 0}, 2, false, 40, 67},
        // ZEL 4: unit and dual mono play no part
        {"ZEL 4", {1, 0}, 0, false, out, 8},
        {"ZEL 4", {1, 0}, 1, false, in, 9},
        {"ZEL 4", {0, 2}, 2, false, out, 6},
        {"ZEL 4", {0, 2}, 3, false, out, 7},
        {"ZEL 4", {5, 1}, 2, false, out, 5},
        {"ZEL 4", {5, 1}, 3, false, out, 5},
        {"ZEL 4", {0, 1}, 3, true, out, 6},
        {"ZEL 4", {3, 1}, 3, false, out, 13},
        {"ZEL 4", {4, 0}, 1, false, out, -1},
        {"ZEL 4", {2, 0}, 1, false, out, 9},
        // ZEL 8
        {"ZEL 8", {1, 0}, 2, false, out, 12},
        {"ZEL 8", {1, 0}, 3, false, out, 13},
        {"ZEL 8", {0, 4}, 4, false, out, 10},
        {"ZEL 8", {0, 4}, 5, false, out, 11},
        {"ZEL 8", {5, 2}, 1, true, out, 8},
        {"ZEL 8", {3, 0}, 5, false, out, 15},
        {"ZEL 8", {4, 0}, 0, false, out, -1},
        {"ZEL 8", {-1, 0}, 1, false, out, 13},
    };
    // The ZEL 4 cases of type 0 come out as 4 + index + (destination % 2): {0, 2} at destination 3
    // gives 7. The ZEL 8 starts at 6, so {0, 4} at destination 5 gives 11. Microphone sources,
    // type 5, take no step for the odd side: {5, 1} is 5 at destinations 2 and 3.
    for (const auto& c : cases)
        EXPECT_EQ(routing(c.product).getRouterSourceIndex(c.source, c.destination, c.dualMono, c.unit),
                  c.expected)
            << c.product << " source {" << c.source.type << ", " << c.source.index << "} destination "
            << c.destination << (c.dualMono ? " dual mono" : "") << " unit " << int(c.unit);
}

TEST(ProductRouting, FactoryRoutingWritesThePairsSourceNumbers)
{
    // In stereo mode the pair takes the default of its first destination on both sides.
    struct Case
    {
        const char* product;
        std::uint8_t unit;
        int firstDestination;
        int left;
        int right;
    };
    const Case cases[] = {
        {"ZEL 16", out, 0, 63, 64}, {"ZEL 16", out, 8, 67, 68}, {"ZEL 16", out, 12, 8, 9},
        {"ZEL 16", in, 0, 24, 25},  {"ZEL 16", in, 22, 46, 47}, {"ZEL 4", out, 0, 8, 9},
        {"ZEL 4", out, 2, 6, 7},    {"ZEL 8", out, 0, 12, 13},  {"ZEL 8", out, 2, 12, 13},
        {"ZEL 8", out, 4, 10, 11},
    };
    for (const auto& c : cases)
    {
        const auto& table = routing(c.product);
        // Read once, for the even destination, since getRouterSourceIndex adds the step for the
        // odd side itself. On the ZEL 16 input router the default at 22 is {0, 46}, giving 46
        // there and 47 at destination 23. The odd destination's own default, {0, 47}, already
        // contains that step.
        const auto source = table.getDefaultRouting(c.firstDestination, c.unit);
        SCOPED_TRACE(testing::Message()
                     << c.product << " unit " << int(c.unit) << " pair " << c.firstDestination);
        EXPECT_EQ(table.getRouterSourceIndex(source, c.firstDestination, false, c.unit), c.left);
        EXPECT_EQ(table.getRouterSourceIndex(source, c.firstDestination + 1, false, c.unit), c.right);
    }
}

TEST(ProductRouting, DefaultRoutingStaysInsideItsTables)
{
    const VyxTypes::RoutingSource none{VyxTypes::ROUTING_NONE, 0};
    struct Case
    {
        const char* product;
        int destination;
        std::uint8_t unit;
        VyxTypes::RoutingSource expected;
    };
    // The cases sit on both sides of a table's end: output destination 27 is still {0, 15} while
    // 28 gives none, and input destination 23 is {0, 47} while 24 gives none. Negative
    // destinations need a lower bound as well. Unit 40 gives none on the ZEL 16, but the ZEL 4 and
    // ZEL 8 ignore the unit, so 0 and 99 still find an entry.
    const Case cases[] = {
        {"ZEL 16", 11, out, {1, 1}},   {"ZEL 16", 27, out, {0, 15}},  {"ZEL 16", 28, out, none},
        {"ZEL 16", 29, out, none},     {"ZEL 16", -1, out, none},     {"ZEL 16", 5, 40, none},
        {"ZEL 16", 23, in, {0, 47}},   {"ZEL 16", 24, in, none},      {"ZEL 16", 25, in, none},
        {"ZEL 16", INT_MIN, in, none}, {"ZEL 4", 2, in, {0, 2}},      {"ZEL 4", 3, 0, {0, 3}},
        {"ZEL 4", 4, out, none},       {"ZEL 8", 3, out, {1, 1}},     {"ZEL 8", 5, 99, {0, 5}},
        {"ZEL 8", 6, out, none},       {"ZEL 8", INT_MAX, out, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routing(c.product).getDefaultRouting(c.destination, c.unit), c.expected)
            << c.product << " destination " << c.destination << " unit " << int(c.unit);
}

TEST(ProductRouting, TalkbackInputsStayInsideTheMixMap)
{
    struct Case
    {
        const char* product;
        unsigned int channel;
        int expected;
    };
    // The map is not a straight count. ZEL 16 channels 0 to 23 map to 24 to 47, and 24 to 33 go
    // back to 0 to 9; the ZEL 4 jumps from 1 to 4 after channel 1, the ZEL 8 from 3 to 6 after
    // channel 3. UINT_MAX catches a bound check made after a conversion to int, where the channel
    // would have become -1.
    const Case cases[] = {
        {"ZEL 16", 0, 24}, {"ZEL 16", 23, 47}, {"ZEL 16", 24, 0}, {"ZEL 16", 33, 9}, {"ZEL 16", 34, -1},
        {"ZEL 4", 1, 1},   {"ZEL 4", 2, 4},    {"ZEL 4", 5, 7},   {"ZEL 4", 6, -1},  {"ZEL 8", 3, 3},
        {"ZEL 8", 4, 6},   {"ZEL 8", 7, 9},    {"ZEL 8", 9, 11},  {"ZEL 8", 10, -1}, {"ZEL 8", UINT_MAX, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routing(c.product).getDefaultInputForMixNode(c.channel, 0), c.expected)
            << c.product << " channel " << c.channel;
}

TEST(ProductRouting, DestinationKinds)
{
    struct Case
    {
        const char* product;
        unsigned int destination;
        VyxTypes::OutputChannelType expected;
    };
    // The ZEL 16 and ZEL 4 cases stand on both sides of a change of kind, 7 to 8, 11 to 12 and 1
    // to 2, where a bound that is off by one would show.
    const Case cases[] = {
        {"ZEL 16", 7, VyxTypes::LINE_OUTPUT},       {"ZEL 16", 8, VyxTypes::HEADPHONE_OUTPUT},
        {"ZEL 16", 11, VyxTypes::HEADPHONE_OUTPUT}, {"ZEL 16", 12, VyxTypes::DIGITAL_OUTPUT},
        {"ZEL 4", 1, VyxTypes::LINE_OUTPUT},        {"ZEL 4", 2, VyxTypes::HEADPHONE_OUTPUT},
        {"ZEL 8", 1, VyxTypes::LINE_OUTPUT},        {"ZEL 8", 5, VyxTypes::HEADPHONE_OUTPUT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(routing(c.product).getOutputChannelType(c.destination), c.expected)
            << c.product << " destination " << c.destination;
}

TEST(ProductRouting, SourcesOfferedByTheRoutingViews)
{
    const auto& rack = routing("ZEL 16");
    ASSERT_EQ(rack.getRoutingDefinitions().size(), 7u);
    const auto& daw = rack.getRoutingDefinitions().back();
    EXPECT_EQ(daw.name, "DAW\nTHRU");
    EXPECT_TRUE(daw.availableInDualMono);
    EXPECT_FALSE(daw.availableOnHeadphones);

    const auto& alt = rack.getRoutingDefinition({2, 0});
    EXPECT_EQ(alt.name, "ALT\nSPK");
    EXPECT_FALSE(alt.availableInDualMono);
    EXPECT_TRUE(alt.availableOnHeadphones);

    // Type and index have to match together: the main mix is {1, 0}, so {1, 1} is not found, and
    // the cues end at {3, 3}. A miss returns a placeholder entry with type -1 and both flags false
    // instead of failing, so a caller has to look at the type before using the result.
    for (VyxTypes::RoutingSource missing : {VyxTypes::RoutingSource{4, 0}, {3, 4}, {1, 1}})
    {
        const auto& invalid = rack.getRoutingDefinition(missing);
        EXPECT_EQ(invalid.name, "INVALID");
        EXPECT_EQ(invalid.source, (VyxTypes::RoutingSource{-1, 0}));
        EXPECT_FALSE(invalid.availableInDualMono || invalid.availableOnHeadphones);
    }

    // Two entries share the name "LOOP-BACK"; the look-up goes by source.
    EXPECT_EQ(routing("ZEL 4").getRoutingDefinitions().size(), 6u);
    EXPECT_EQ(routing("ZEL 4").getRoutingDefinition({0, 3}).name, "LOOP-BACK");
    // The address shows that the second LOOP-BACK entry, index 5, comes from the list itself; the
    // name alone could not tell it from the first one at index 4.
    EXPECT_EQ(&routing("ZEL 4").getRoutingDefinition({0, 3}), &routing("ZEL 4").getRoutingDefinitions()[5]);
    EXPECT_EQ(routing("ZEL 8").getRoutingDefinitions().size(), 10u);
    EXPECT_EQ(routing("ZEL 8").getRoutingDefinition({5, 3}).name, "MIC 4");
    EXPECT_EQ(routing("ZEL 8").getRoutingDefinition({2, 0}).source.type, -1);
}

TEST(ProductRouting, RoutingListsInTheOrderTheViewsShowThem)
{
    struct Entry
    {
        const char* name;
        VyxTypes::RoutingSource source;
        bool availableInDualMono;
        bool availableOnHeadphones;
    };
    struct Case
    {
        const char* product;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"ZEL 16",
         {{"MAIN\nMIX", {1, 0}, false, true},
          {"ALT\nSPK", {2, 0}, false, true},
          {"CUE\nA", {3, 0}, true, true},
          {"CUE\nB", {3, 1}, true, true},
          {"CUE\nC", {3, 2}, true, true},
          {"CUE\nD", {3, 3}, true, true},
          {"DAW\nTHRU", {0, 0}, true, false}}},
        {"ZEL 4",
         {{"MIC 1", {5, 0}, true, true},
          {"MIC 2", {5, 1}, true, true},
          {"DAW 1", {0, 0}, true, true},
          {"DAW 2", {0, 1}, true, true},
          {"LOOP-BACK", {0, 2}, true, true},
          {"LOOP-BACK", {0, 3}, true, true}}},
        {"ZEL 8",
         {{"MIC 1", {5, 0}, true, true},
          {"MIC 2", {5, 1}, true, true},
          {"MIC 3", {5, 2}, true, true},
          {"MIC 4", {5, 3}, true, true},
          {"DAW 1", {0, 0}, true, true},
          {"DAW 2", {0, 1}, true, true},
          {"DAW 3", {0, 2}, true, true},
          {"DAW 4", {0, 3}, true, true},
          {"LOOP-BACK", {0, 4}, true, true},
          {"LOOP-BACK", {0, 5}, true, true}}},
    };
    for (const auto& c : cases)
    {
        const auto& list = routing(c.product).getRoutingDefinitions();
        // Has to stop the test on a mismatch, because the loop indexes both lists with the same i
        // and would read past the shorter one.
        ASSERT_EQ(list.size(), c.entries.size()) << c.product;
        for (size_t i = 0; i < list.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << c.product << " entry " << i);
            EXPECT_EQ(list[i].name, c.entries[i].name);
            EXPECT_EQ(list[i].source, c.entries[i].source);
            EXPECT_EQ(list[i].availableInDualMono, c.entries[i].availableInDualMono);
            EXPECT_EQ(list[i].availableOnHeadphones, c.entries[i].availableOnHeadphones);
            // Every offered source is found again by its source.
            EXPECT_EQ(&routing(c.product).getRoutingDefinition(c.entries[i].source), &list[i]);
        }
    }
}

TEST(ProductRouting, EveryFactoryRoutingEntryAndMixMapEntry)
{
    const auto& rack = routing("ZEL 16");
    for (int d = 0; d < 29; ++d)
    {
        // Destinations 0 to 11 alternate between {1, 0} and {1, 1}, 12 to 27 count from {0, 0} to
        // {0, 15}, and 28 has no routing. The loop bound of 29 takes in that empty destination.
        const VyxTypes::RoutingSource expected = d < 12   ? VyxTypes::RoutingSource{1, d % 2}
                                                 : d < 28 ? VyxTypes::RoutingSource{0, d - 12}
                                                          : VyxTypes::RoutingSource{4, 0};
        EXPECT_EQ(rack.getDefaultRouting(d, out), expected) << "output destination " << d;
    }
    for (int d = 0; d < 25; ++d)
        EXPECT_EQ(rack.getDefaultRouting(d, in),
                  d < 24 ? (VyxTypes::RoutingSource{0, 24 + d}) : (VyxTypes::RoutingSource{4, 0}))
            << "input destination " << d;
    // The second argument is 7 here and 0 in the talkback test; channel 0 gives 24 with both, so
    // it leaves that result unchanged.
    for (unsigned int channel = 0; channel < 34; ++channel)
        EXPECT_EQ(rack.getDefaultInputForMixNode(channel, 7),
                  channel < 24 ? static_cast<int>(channel) + 24 : static_cast<int>(channel) - 24)
            << "channel " << channel;

    struct Case
    {
        const char* product;
        std::vector<VyxTypes::RoutingSource> routing;
        std::vector<int> mixMap;
    };
    const Case cases[] = {
        {"ZEL 4", {{1, 0}, {1, 1}, {0, 2}, {0, 3}}, {0, 1, 4, 5, 6, 7}},
        {"ZEL 8", {{1, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 4}, {0, 5}}, {0, 1, 2, 3, 6, 7, 8, 9}},
    };
    for (const auto& c : cases)
    {
        const auto& table = routing(c.product);
        // The unit runs over both routers and 0 because these two products ignore it, unlike the
        // ZEL 16, whose defaults differ by router.
        for (size_t d = 0; d < c.routing.size(); ++d)
            for (std::uint8_t unit : {out, in, std::uint8_t{0}})
                EXPECT_EQ(table.getDefaultRouting(static_cast<int>(d), unit), c.routing[d])
                    << c.product << " destination " << d << " unit " << int(unit);
        for (size_t channel = 0; channel < c.mixMap.size(); ++channel)
            EXPECT_EQ(table.getDefaultInputForMixNode(static_cast<unsigned int>(channel), 3),
                      c.mixMap[channel])
                << c.product << " channel " << channel;
    }
}
