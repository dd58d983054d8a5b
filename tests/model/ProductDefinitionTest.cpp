/*
 * Pins the static data that the product dictionary hands out for ZEL 16, ZEL 4 and ZEL 8:
 * identity, features, channel layout, function keys, windows, resources and commands. Tests fetch
 * a definition by name through one helper and compare it with literal tables, so a deliberate
 * change to product data needs the matching table entry changed too. Besides the known entries,
 * the tests fix what a request for something absent gives: an exception for channel rows, empty
 * entries for windows and resources, and untouched output for command information.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "products/ProductChannelLayoutDefinition.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "products/ProductFunctionKeysDefinition.h"
#include "usb_device/QuorvelUsbIds.h"

namespace
{
// Returns a reference so callers can chain calls without a null check. An unknown name throws,
// which GoogleTest reports as a failure of the running test, and the remaining cases of that test
// are then not run.
const ProductDefinition& product(const char* name)
{
    auto* definition = ProductDictionary::getInstance()->getProductDefinition(juce::String(name));
    if (definition == nullptr)
        throw std::runtime_error(std::string("no product ") + name);
    return *definition;
}

std::string text(const char* s)
{
    return s == nullptr ? "<null>" : s;
}
} // namespace

TEST(ProductDefinition, IdentityAndFeatureFlags)
{
    struct Case
    {
        const char* name;
        int pid;
        int minimumFirmware;
        // Matched as the end of the URL, with https required at its start, so the host in between
        // is not pinned by this table.
        const char* helpdeskPath;
        bool identifiedImage, artistMix, systemWindowButton, muteCutsMainMixOnly, dim, filters, links;
        // These are counts of single channels, not pairs, except that loopbackToHost is the output
        // number the product reports for its loopback. It is 22 on ZEL 16 but equals the analogue
        // output count on the other two.
        int analogueIn, analogueOut, opticalIn, opticalOut, loopbackToHost;
    };
    const Case cases[] = {
        {"ZEL 16", 10, 292, "/hc/en-us/categories/6547852471828-ZEL-16", true, false, true, false, true, true,
         true, 8, 2, 2, 2, 22},
        {"ZEL 4", 6, 330, "/hc/en-us/categories/360004341912-ZEL-4", false, false, false, true, false, false,
         false, 2, 2, 0, 0, 2},
        {"ZEL 8", 7, 330, "/hc/en-us/categories/360004350891-ZEL-8", false, true, false, false, false, true,
         true, 4, 4, 0, 0, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto& p = product(c.name);
        EXPECT_EQ(p.getPID(), c.pid);
        // The vendor constant is narrowed to a signed 16-bit value, under which an ID of 0x8000 or
        // more becomes negative. Comparing against the unconverted constant could then fail
        // although the bits agree.
        EXPECT_EQ(p.getVID(), static_cast<std::int16_t>(UacLib::quorvelVendorId));
        EXPECT_EQ(p.getFirmwareUpdateComponentName(), "firmware-img");
        EXPECT_EQ(p.getMinimumFirmwareVersion(), c.minimumFirmware);
        const auto url = p.getHelpdeskURL().toString(false);
        EXPECT_TRUE(url.startsWith("https://")) << url;
        EXPECT_TRUE(url.endsWith(c.helpdeskPath)) << url;
        EXPECT_FALSE(p.requiresFirmwareRevert());
        EXPECT_EQ(p.requiresIdentifiedUpdateImage(), c.identifiedImage);
        EXPECT_EQ(p.getDefaultGuiStyle(), VyxTypes::GUI_STYLE_ZEL);
        // Support is checked for the default style and for both others, so a definition that
        // accepted any style would fail here.
        EXPECT_TRUE(p.isGuiStyleSupported(VyxTypes::GUI_STYLE_ZEL));
        EXPECT_FALSE(p.isGuiStyleSupported(VyxTypes::GUI_STYLE_MODERN));
        EXPECT_FALSE(p.isGuiStyleSupported(VyxTypes::GUI_STYLE_CLASSIC));
        EXPECT_EQ(p.hasOptionalArtistMix(), c.artistMix);
        EXPECT_EQ(p.hasOpenSystemWindowButton(), c.systemWindowButton);
        EXPECT_TRUE(p.hasAccessibilitySupport());
        EXPECT_EQ(p.inputMuteCutsMainMixOnly(), c.muteCutsMainMixOnly);
        EXPECT_EQ(p.hasDimAttenuation(), c.dim);
        EXPECT_EQ(p.hasChannelFilters(), c.filters);
        EXPECT_EQ(p.hasLinkControls(), c.links);
        EXPECT_FALSE(p.supportsHardwareMonitorMode());
        EXPECT_EQ(p.getNumberOfAnalogueInputs(), c.analogueIn);
        EXPECT_EQ(p.getNumberOfAnalogueOutputs(), c.analogueOut);
        EXPECT_EQ(p.getNumberOfOpticalInputs(), c.opticalIn);
        EXPECT_EQ(p.getNumberOfOpticalOutputs(), c.opticalOut);
        EXPECT_EQ(p.getLoopbackToHostOutput(), c.loopbackToHost);
    }
}

TEST(ProductDefinition, ChannelLayouts)
{
    // A channel has two numbers: row is its position in the whole table, index its position among
    // channels of the same type. On ZEL 16, row 17 is digital input index 9, because 8 analogue
    // rows come first, and its name counts from 1, giving "Digi 10".
    struct Row
    {
        unsigned int row;
        int direction;
        VyxTypes::ChannelType type;
        int index;
        const char* name;
        const char* pairName;
        bool stereoLinkable;
        bool gainBoost;
    };
    struct Case
    {
        const char* product;
        // The full table length, while samples may list just some of the rows. ZEL 16 has 44 rows
        // but 12 samples; its unsampled rows are covered by the ordering check below and by the
        // next test.
        size_t rows;
        std::vector<Row> samples;
    };
    using namespace VyxTypes;
    // Direction 0 marks inputs and 1 outputs. The totals add up by type: ZEL 16 has 8 + 16 + 10
    // inputs and 2 + 8 outputs, ZEL 4 has 2 + 4 and 2, ZEL 8 has 4 + 6 and 2 + 2. Separators
    // differ between products, "1|2" on ZEL 4 against "1+2" elsewhere, and must match exactly.
    const Case cases[] = {
        {"ZEL 16",
         44,
         {{0, 0, ANALOGUE_INPUT, 0, "Mic 1", "Mic 1+2", true, false},
          {7, 0, ANALOGUE_INPUT, 7, "Mic 8", "Mic 7+8", true, false},
          {8, 0, DIGITAL_INPUT, 0, "Digi 1", "Digi 1+2", true, false},
          {17, 0, DIGITAL_INPUT, 9, "Digi 10", "Digi 9+10", true, false},
          {23, 0, DIGITAL_INPUT, 15, "Digi 16", "Digi 15+16", true, false},
          {24, 0, DAW_INPUT, 0, "MAC 1", "MAC 1+2", true, false},
          {33, 0, DAW_INPUT, 9, "MAC 10", "MAC 9+10", true, false},
          {34, 1, MAIN_MIX_OUTPUT, 0, "MASTER L", "MASTER MIX", false, false},
          {35, 1, MAIN_MIX_OUTPUT, 1, "MASTER R", "MASTER MIX", false, false},
          {36, 1, CUE_MIX_OUTPUT, 0, "CUE A L", "CUE A", false, false},
          {41, 1, CUE_MIX_OUTPUT, 5, "CUE C R", "CUE C", false, false},
          {43, 1, CUE_MIX_OUTPUT, 7, "CUE D R", "CUE D", false, false}}},
        {"ZEL 4",
         8,
         {{0, 0, ANALOGUE_INPUT, 0, "MIC 1", "MIC 1|2", true, false},
          {1, 0, ANALOGUE_INPUT, 1, "MIC 2", "MIC 1|2", true, false},
          {2, 0, DAW_INPUT, 0, "MAIN OUT 1", "MAIN OUTPUT 1|2", true, false},
          {3, 0, DAW_INPUT, 1, "MAIN OUT 2", "MAIN OUTPUT 1|2", true, false},
          {4, 0, DAW_INPUT, 2, "LOOP-BACK 1", "LOOP-BACK 1|2", true, false},
          {5, 0, DAW_INPUT, 3, "LOOP-BACK 2", "LOOP-BACK 1|2", true, false},
          {6, 1, LOOPBACK_MIX_OUTPUT, 0, "LOOP-BACK L", "LOOP-BACK MIX", false, false},
          {7, 1, LOOPBACK_MIX_OUTPUT, 1, "LOOP-BACK R", "LOOP-BACK MIX", false, false}}},
        {"ZEL 8",
         14,
         {{0, 0, ANALOGUE_INPUT, 0, "MIC 1", "MIC 1+2", true, true},
          {1, 0, ANALOGUE_INPUT, 1, "MIC 2", "MIC 1+2", true, true},
          {2, 0, ANALOGUE_INPUT, 2, "MIC 3", "MIC 3+4", true, true},
          {3, 0, ANALOGUE_INPUT, 3, "MIC 4", "MIC 3+4", true, true},
          {4, 0, DAW_INPUT, 0, "MAC 1", "MAC 1+2", true, false},
          {5, 0, DAW_INPUT, 1, "MAC 2", "MAC 1+2", true, false},
          {6, 0, DAW_INPUT, 2, "MAC 3", "MAC 3+4", true, false},
          {7, 0, DAW_INPUT, 3, "MAC 4", "MAC 3+4", true, false},
          {8, 0, DAW_INPUT, 4, "LOOP-BACK 1", "LOOP-BACK 1+2", true, false},
          {9, 0, DAW_INPUT, 5, "LOOP-BACK 2", "LOOP-BACK 1+2", true, false},
          {10, 1, MAIN_MIX_OUTPUT, 0, "OUTPUT 1", "OUTPUTS 1+2", true, false},
          {11, 1, MAIN_MIX_OUTPUT, 1, "OUTPUT 2", "OUTPUTS 1+2", true, false},
          {12, 1, ARTIST_MIX_OUTPUT, 0, "OUTPUT 3", "OUTPUTS 3+4", false, false},
          {13, 1, ARTIST_MIX_OUTPUT, 1, "OUTPUT 4", "OUTPUTS 3+4", false, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.product);
        const auto* layout = product(c.product).getChannelLayoutDefinition();
        ASSERT_NE(layout, nullptr);
        const auto& rows = layout->getChannelDefinitions();
        // Stops here on a wrong length, since the sampled look-ups below would throw for rows
        // beyond the end.
        ASSERT_EQ(rows.size(), c.rows);
        for (const auto& expected : c.samples)
        {
            const auto& row = layout->getChannelDefinition(expected.row);
            SCOPED_TRACE(testing::Message() << "row " << expected.row);
            EXPECT_EQ(row.direction, expected.direction);
            EXPECT_EQ(row.type, expected.type);
            EXPECT_EQ(row.index, expected.index);
            EXPECT_EQ(row.name, expected.name);
            EXPECT_EQ(row.pairName, expected.pairName);
            EXPECT_EQ(row.stereoLinkable, expected.stereoLinkable);
            EXPECT_EQ(row.gainBoost, expected.gainBoost);
        }

        // Inputs come first, and every type numbers its channels from 0 without gaps.
        std::map<int, int> nextIndex;
        bool seenOutput = false;
        for (const auto& row : rows)
        {
            // Latches at the first output row. An input after that point is then expected to have
            // direction 1 and fails, which is how the inputs-first order is enforced.
            seenOutput = seenOutput || row.direction == 1;
            EXPECT_EQ(row.direction, seenOutput ? 1 : 0) << row.name;
            // The map creates a missing counter as 0, so the first row of a type must have index 0
            // and each later one the next number. On ZEL 8, rows 10 and 11 are main mix 0 and 1,
            // and row 12 starts the artist mix at 0 again.
            EXPECT_EQ(row.index, nextIndex[row.type]++) << row.name;
        }
        // The row count is the first invalid row, one past the last. The largest unsigned value,
        // which is also what -1 converts to, must be rejected as well rather than wrap round to a
        // valid row.
        EXPECT_THROW(layout->getChannelDefinition(static_cast<unsigned int>(c.rows)), std::out_of_range);
        EXPECT_THROW(layout->getChannelDefinition(~0u), std::out_of_range);
    }
}

TEST(ProductDefinition, EveryZel16ChannelIsNamedByItsGroup)
{
    const auto& rows = product("ZEL 16").getChannelLayoutDefinition()->getChannelDefinitions();
    ASSERT_EQ(rows.size(), 44u);
    // The groups lie end to end: 0 + 8 is where Digi starts, 8 + 16 is where MAC starts, and 24 +
    // 10 is row 34, the first output. Changing one count shifts the start of everything after it.
    const struct
    {
        const char* prefix;
        size_t first, count;
    } groups[] = {{"Mic", 0, 8}, {"Digi", 8, 16}, {"MAC", 24, 10}};
    for (const auto& group : groups)
        for (size_t i = 0; i < group.count; ++i)
        {
            const auto& row = rows[group.first + i];
            // Integer division rounds down to the even partner, so both halves of a pair give the
            // same label. For i = 4 and i = 5, i / 2 * 2 is 4, and the label is "5+6".
            const auto pair = std::to_string(i / 2 * 2 + 1) + "+" + std::to_string(i / 2 * 2 + 2);
            EXPECT_EQ(row.name.toStdString(), std::string(group.prefix) + " " + std::to_string(i + 1));
            EXPECT_EQ(row.pairName.toStdString(), std::string(group.prefix) + " " + pair);
            EXPECT_TRUE(row.stereoLinkable) << row.name;
            EXPECT_FALSE(row.gainBoost) << row.name;
        }

    // Listed in row order starting at row 34, left before right, so entry i describes row 34 + i.
    // The pair names below follow the same positions.
    const char* const outputNames[] = {"MASTER L", "MASTER R", "CUE A L", "CUE A R", "CUE B L",
                                       "CUE B R",  "CUE C L",  "CUE C R", "CUE D L", "CUE D R"};
    const char* const outputPairs[] = {"MASTER MIX", "MASTER MIX", "CUE A", "CUE A", "CUE B",
                                       "CUE B",      "CUE C",      "CUE C", "CUE D", "CUE D"};
    for (size_t i = 0; i < 10; ++i)
    {
        const auto& row = rows[34 + i];
        EXPECT_EQ(row.name, outputNames[i]);
        EXPECT_EQ(row.pairName, outputPairs[i]);
        EXPECT_EQ(row.type, i < 2 ? VyxTypes::MAIN_MIX_OUTPUT : VyxTypes::CUE_MIX_OUTPUT) << row.name;
        // Neither flag may be set on any output row; a failure names the row but not which of the
        // two flags was set.
        EXPECT_FALSE(row.stereoLinkable || row.gainBoost) << row.name;
    }
}

TEST(ProductDefinition, FunctionKeys)
{
    const auto* rack = product("ZEL 16").getFunctionKeysDefinition();
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->getNumFunctionKeys(), 1);
    EXPECT_EQ(rack->getDefaultFunctionKeyMode(0), VyxTypes::FUNCTION_MONO);
    EXPECT_FALSE(rack->hasAssignableVyxFunctionKey());
    // A spot check of modes given as plain numbers, including the negative -1. With FUNCTION_CUT
    // refused below, it shows that ZEL 16 filters modes instead of accepting whatever is passed.
    for (int mode : {-1, 0, 3, 5, 7, 12, 17, 21})
        EXPECT_TRUE(rack->isFunctionKeyModeAvailable(static_cast<VyxTypes::FunctionKeyMode>(mode))) << mode;
    EXPECT_FALSE(rack->isFunctionKeyModeAvailable(VyxTypes::FUNCTION_CUT));

    // Having no keys takes two forms: ZEL 4 returns no definition at all, while ZEL 8 returns one
    // with zero keys. Callers need the null check as well as the count.
    EXPECT_EQ(product("ZEL 4").getFunctionKeysDefinition(), nullptr);

    const auto* zel8 = product("ZEL 8").getFunctionKeysDefinition();
    ASSERT_NE(zel8, nullptr);
    EXPECT_EQ(zel8->getNumFunctionKeys(), 0);
    // With zero keys, both 0 and 5 are past the end, and the default mode is FUNCTION_NONE instead
    // of a failure. Availability does not depend on the key count, as the check of FUNCTION_CUT
    // below shows.
    EXPECT_EQ(zel8->getDefaultFunctionKeyMode(0), VyxTypes::FUNCTION_NONE);
    EXPECT_EQ(zel8->getDefaultFunctionKeyMode(5), VyxTypes::FUNCTION_NONE);
    EXPECT_TRUE(zel8->isFunctionKeyModeAvailable(VyxTypes::FUNCTION_CUT));
}

TEST(ProductDefinition, Windows)
{
    // The id is a look-up key, not a position in the list. ZEL 4 has windows 0, 2 and 3 but no 1,
    // so removing a window must not renumber those behind it.
    struct Case
    {
        const char* product;
        int id;
        const char* showCommandName;
        const char* showCommandDescription;
        const char* title;
        bool mainWindow;
        bool openable;
    };
    // Rows with null texts stand for ids the product lacks. Such a request still yields a
    // definition, with null strings and both flags false, so openable is what tells a caller that
    // there is nothing to show.
    const Case cases[] = {
        {"ZEL 16", 0, "Show Mixer", "Open the Mixer Window.", "ZEL Mixer", true, true},
        {"ZEL 16", 1, "Show System Panel", "Open the System Panel.", "SYSTEM PANEL", false, true},
        {"ZEL 16", 2, nullptr, nullptr, nullptr, false, false},
        {"ZEL 4", 0, "Show ZEL Control", "Displays the ZEL control panel", "ZEL Control", true, true},
        {"ZEL 4", 1, nullptr, nullptr, nullptr, false, false},
        {"ZEL 4", 2, "Show Loop-back Mixer", "Displays the Loop-back mixer", "ZEL Loop-back Mixer", false,
         true},
        {"ZEL 4", 3, "Show Preset Manager", "Displays the Preset Manager", "ZEL Presets", false, true},
        {"ZEL 8", 0, "Show Mixer", "Open the Mixer Window.", "ZEL Mixer", true, true},
        {"ZEL 8", 1, nullptr, nullptr, nullptr, false, false},
        {"ZEL 8", 7, nullptr, nullptr, nullptr, false, false},
    };
    for (const auto& c : cases)
    {
        const auto& window =
            product(c.product).getWindowDefinition(static_cast<VyxTypes::GUI_WINDOW_ID>(c.id));
        SCOPED_TRACE(testing::Message() << c.product << " window " << c.id);
        // Both sides go through text(), so the strings are compared by content, not by address,
        // and a null matches just another null.
        EXPECT_EQ(text(window.showCommandName), text(c.showCommandName));
        EXPECT_EQ(text(window.showCommandDescription), text(c.showCommandDescription));
        EXPECT_EQ(text(window.title), text(c.title));
        EXPECT_EQ(window.mainWindow, c.mainWindow);
        EXPECT_EQ(window.openable, c.openable);
    }
    // The lists hold the defined windows alone; the empty entry returned for an unknown id is not
    // counted.
    EXPECT_EQ(product("ZEL 16").getWindowDefinitions().size(), 2u);
    EXPECT_EQ(product("ZEL 4").getWindowDefinitions().size(), 3u);
    EXPECT_EQ(product("ZEL 8").getWindowDefinitions().size(), 1u);
}

TEST(ProductDefinition, Resources)
{
    using Id = ProductDefinition::Resource::Id;
    for (const char* name : {"ZEL 16", "ZEL 4", "ZEL 8"})
    {
        SCOPED_TRACE(name);
        const auto& p = product(name);
        const auto& lineName = p.getResource(ProductDefinition::Resource::PRODUCT_LINE_NAME);
        // The size includes the terminating zero: three letters plus one. The string comparison
        // below relies on that terminator, so a wrong size ends the test first.
        ASSERT_EQ(lineName.size, 4u);
        EXPECT_STREQ(static_cast<const char*>(lineName.data), "ZEL");
        EXPECT_EQ(p.getProductLineName(), "ZEL");

        const auto& logo = p.getResource(ProductDefinition::Resource::PRODUCT_LINE_LOGO);
        // The logo is converted with its explicit length, so unlike the name it needs no
        // terminator. The exact byte count means that even a whitespace edit of the SVG shows up
        // here.
        ASSERT_EQ(logo.size, 696u);
        const auto svg =
            juce::String::fromUTF8(static_cast<const char*>(logo.data), static_cast<int>(logo.size));
        // parseXML returns null for malformed text, so this proves the bytes form a complete
        // document and not merely something that starts like one.
        EXPECT_NE(juce::parseXML(svg), nullptr);
        EXPECT_TRUE(svg.startsWith("<svg"));

        // An id without data, even one outside the sensible range such as -1, yields a resource
        // with a null pointer and size 0. Callers can test the result instead of catching an
        // exception.
        for (int id : {1, 2, 3, 5, -1})
        {
            const auto& empty = p.getResource(static_cast<Id>(id));
            EXPECT_EQ(empty.data, nullptr) << id;
            EXPECT_EQ(empty.size, 0u) << id;
        }

        // The sister line's resources sit behind the product's own.
        const auto& baseName =
            p.ProductDefinition::getResource(ProductDefinition::Resource::PRODUCT_LINE_NAME);
        // Naming the base class in the call bypasses virtual dispatch and reaches the base
        // implementation, which answers "Vyx" where the product itself answers "ZEL". The size
        // again counts the terminator.
        ASSERT_EQ(baseName.size, 4u);
        EXPECT_STREQ(static_cast<const char*>(baseName.data), "Vyx");
        const auto& baseLogo =
            p.ProductDefinition::getResource(ProductDefinition::Resource::PRODUCT_LINE_LOGO);
        ASSERT_EQ(baseLogo.size, 4495u);
        EXPECT_NE(juce::parseXML(juce::String::fromUTF8(static_cast<const char*>(baseLogo.data),
                                                        static_cast<int>(baseLogo.size))),
                  nullptr);
    }
}

TEST(ProductDefinition, Commands)
{
    struct Case
    {
        const char* product;
        // Compared element by element, so order counts as well as content. ZEL 16 has 0x20034
        // between 0x2003B and 0x2003C, which means sorting the list would break the test.
        std::vector<int> all;
    };
    const Case cases[] = {
        {"ZEL 16",
         {0x20039, 0x2003A, 0x2003B, 0x20034, 0x2003C, 0x2003D, 0x2003E, 0x2003F, 0x20040, 0x20041, 0x20042,
          0x20043, 0x20044, 0x20045, 0x20046}},
        {"ZEL 4", {}},
        {"ZEL 8", {0x2004A, 0x2003C, 0x2003D, 0x2003E, 0x20042, 0x20043}},
    };
    for (const auto& c : cases)
    {
        juce::Array<int> commands{0x1}; // appended to, not replaced
        product(c.product).getAllCommands(commands);
        // The value seeded above must remain at the front. For ZEL 4, which adds no commands, the
        // expected result is that single value.
        std::vector<int> expected{0x1};
        expected.insert(expected.end(), c.all.begin(), c.all.end());
        EXPECT_EQ(std::vector<int>(commands.begin(), commands.end()), expected) << c.product;
    }

    struct Info
    {
        const char* product;
        int command;
        const char* shortName; // null: left untouched
        const char* description;
    };
    // Being listed and having information are separate matters: ZEL 16 lists 0x20039 and 0x20034,
    // yet leaves their information alone. An id outside a product's list, such as 0x2003F on ZEL
    // 8, is left alone too.
    const Info infos[] = {
        {"ZEL 16", 0x2003C, "DAW 1+2", "DAW 1+2"},
        {"ZEL 16", 0x20041, "ADAT 15+16", "ADAT 15+16"},
        {"ZEL 16", 0x20046, "CUE D", "CUE D"},
        {"ZEL 16", 0x20039, nullptr, nullptr},
        {"ZEL 16", 0x20034, nullptr, nullptr},
        {"ZEL 16", 0x20047, nullptr, nullptr},
        {"ZEL 4", 0x2003C, nullptr, nullptr},
        {"ZEL 8", 0x2003E, "LOOP-BACK 1+2", "LOOP-BACK 1+2"},
        {"ZEL 8", 0x20043, "ARTIST MIX", "ARTIST MIX"},
        {"ZEL 8", 0x2004A, "Enable Artist Mix", "Enable Artist Mix."},
        {"ZEL 8", 0x2003F, nullptr, nullptr},
    };
    for (const auto& i : infos)
    {
        juce::ApplicationCommandInfo info(i.command);
        // Fills the fields with recognisable values first, so that a field the product did not
        // write can be told from one it did. The disabled flag serves the same purpose, because a
        // filled command must end with flags of 0.
        info.setInfo("untouched", "untouched", "untouched", juce::ApplicationCommandInfo::isDisabled);
        product(i.product).getCommandInfo(i.command, info);
        SCOPED_TRACE(testing::Message() << i.product << " command " << std::hex << i.command);
        const bool filled = i.shortName != nullptr;
        EXPECT_EQ(info.shortName, filled ? i.shortName : "untouched");
        EXPECT_EQ(info.description, filled ? i.description : "untouched");
        EXPECT_EQ(info.categoryName, filled ? "General" : "untouched");
        EXPECT_EQ(info.flags, filled ? 0 : juce::ApplicationCommandInfo::isDisabled);
    }
}
