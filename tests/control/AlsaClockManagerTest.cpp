/*
 * Tests the ALSA clock back end without a sound card, on a copy of the /proc/asound layout in a
 * temporary folder. The text parsers are called directly; the remaining tests go through
 * AlsaClockManagerImpl, which looks cards up and reads rates through FakeCards. FakeCards reads
 * the real files of that folder but records each read, control write and rate request, and answers
 * the last two with results set by the test. Clock calls return 0 on success and 2 on failure.
 * Much of the file concerns the card remembered for a device: when it saves a full look-up and
 * when it must be dropped.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

#include "ControlTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/TemporaryFolder.h"
#include "usb_device/platform/AlsaClockManagerImpl.h"

using namespace UacLib;
using controltest::LogCapture;
using controltest::SimulatedInterface;
using Range = ClockManagerImplBase::NominalRateRange;

namespace
{

// The look-up tests depend on small differences here. Card 1's name ends in a space, card 3's does
// not, and card 2 has another name but is given the same USB IDs as card 3.
const char* const cardsText =
    " 0 [Onboard        ]: Onboard-HD - Onboard Audio\n"
    "                      Onboard Audio at 0xf7f10000 irq 33\n"
    " 1 [ZEL16          ]: USB-Audio - ZEL 16 \n"
    "                      Quorvel ZEL 16 at usb-0000:00:14.0-3, high speed\n"
    " 2 [Interface      ]: USB-Audio - Q16 Interface\n"
    "                      Quorvel Q16 Interface at usb-0000:00:14.0-4, high speed\n"
    " 3 [ZEL16_1        ]: USB-Audio - ZEL 16\n"
    "                      Quorvel ZEL 16 at usb-0000:00:14.0-5, high speed\n";

// The momentary frequency is 47999 Hz while hw_params says 48000, so a test can tell which file a
// rate came from. 192000 is offered by the capture half only.
const char* const runningStream = "Quorvel ZEL 16 at usb-0000:00:14.0-5, high speed : USB Audio\n"
                                  "\n"
                                  "Playback:\n"
                                  "  Status: Running\n"
                                  "    Interface = 1\n"
                                  "    Altset = 1\n"
                                  "    Packet Size = 144\n"
                                  "    Momentary freq = 47999 Hz (0x5.fffe)\n"
                                  "  Interface 1\n"
                                  "    Altset 1\n"
                                  "    Format: S24_3LE\n"
                                  "    Channels: 10\n"
                                  "    Endpoint: 0x01 (1 OUT) (ASYNC)\n"
                                  "    Rates: 44100, 48000, 88200, 96000\n"
                                  "    Bits: 24\n"
                                  "\n"
                                  "Capture:\n"
                                  "  Status: Stop\n"
                                  "  Interface 2\n"
                                  "    Altset 1\n"
                                  "    Format: S24_3LE\n"
                                  "    Channels: 10\n"
                                  "    Rates: 44100, 48000, 88200, 96000, 192000\n";

// Has no momentary frequency, and gives its rates as one continuous range instead of a list.
const char* const stoppedStream = "Playback:\n"
                                  "  Status: Stop\n"
                                  "  Interface 1\n"
                                  "    Rates: 8000 - 96000 (continuous)\n";

/** A /proc/asound tree in a temporary folder, and the card operations answered by the test. */
class FakeCards : public AlsaSoundCards
{
public:
    explicit FakeCards(const juce::File& root) : AlsaSoundCards(root) {}

    // Records the path before reading, so that a look at a missing file counts too. The method is
    // const, which is why `reads` is mutable.
    juce::String read(const juce::String& relativePath) const override
    {
        reads.add(relativePath);
        return AlsaSoundCards::read(relativePath);
    }

    // Only `controlsCard`, by default the device's card 3, has controls; asking about a wrong card
    // finds none.
    std::vector<EnumeratedControl> getEnumeratedControls(int card) const override
    {
        return card == controlsCard ? controls : std::vector<EnumeratedControl>{};
    }
    // Records card, control number and item index even when `writeResult` makes the write fail.
    int writeEnumeratedControl(int card, unsigned int numid, unsigned int item) override
    {
        writes.push_back({static_cast<unsigned int>(card), numid, item});
        return writeResult;
    }
    // Records the request before answering, so a test can tell a rate that was refused by the card
    // from one that was never tried.
    int configurePcmRate(int card, unsigned int rate) override
    {
        rateRequests.push_back({card, rate});
        return pcmResult;
    }

    /** Every file read below the root, in order. */
    mutable juce::StringArray reads;

    int controlsCard = 3;
    std::vector<EnumeratedControl> controls;
    int writeResult = 0;
    int pcmResult = 0;
    std::vector<std::array<unsigned int, 3>> writes;
    std::vector<std::pair<int, unsigned int>> rateRequests;
};

// A running playback stream at `hz`. The offered rates are fixed, so `hz` may be one that is not
// among them, such as 88200: a rate query reports what runs and does not check it against the
// list.
juce::String streamAt(int hz)
{
    return "Playback:\n  Status: Running\n    Momentary freq = " + juce::String(hz) +
           " Hz\n    Rates: 44100, 48000, 96000\n";
}

class AlsaClockTest : public zeltest::AssertionFreeTest
{
protected:
    void SetUp() override { layOutTree(); }

    /** Cards 0 to 3 as in cardsText, card 3 the device's (running at 47999 Hz), and a new clock. */
    void layOutTree()
    {
        // Starts from an empty folder, so cards added by an earlier case, such as card 4 or 5, are
        // gone.
        proc.folder.deleteRecursively();
        proc.folder.createDirectory();
        write("cards", cardsText);
        write("card1/usbid", "1234:0001\n");
        write("card2/usbid", "3e5b:000a\n");
        write("card3/usbid", "3e5b:000a\n");
        write("card3/stream0", runningStream);
        write("card3/pcm0p/sub0/hw_params",
              "access: MMAP_INTERLEAVED\nformat: S24_3LE\nrate: 48000 (48000/1)\n");
        write("card3/pcm0c/sub0/hw_params", "closed\n");
        auto owned = std::make_unique<FakeCards>(proc.folder);
        // The pointer is taken before ownership moves to the clock. It is valid until the next
        // layOutTree(), which replaces the clock and with it any remembered card.
        cards = owned.get();
        clock = std::make_unique<AlsaClockManagerImpl>(std::move(owned));
    }
    void remove(const juce::String& path) { proc.folder.getChildFile(path).deleteRecursively(); }

    /** The rate the clock reports for a device, or -1 when it finds no card. */
    int rateOf(const SimulatedInterface& interface)
    {
        unsigned int rate = 0;
        // A card that is found but idle gives 0, so -1 stays distinct as the sign of a failed
        // look-up.
        return clock->getCurrentSampleRate(interface.audio.get(), rate) == 0 ? static_cast<int>(rate) : -1;
    }

    /** Reads that a rate query made outside the card it answered for. */
    juce::StringArray readsOutside(int card) const
    {
        juce::StringArray outside;
        // The slash ends the number in the prefix; without it, files of card 30 would pass as
        // files of card 3.
        for (const auto& path : cards->reads)
            if (!path.startsWith("card" + juce::String(card) + "/"))
                outside.add(path);
        return outside;
    }

    // Creates the card's folders as needed and replaces the whole file, so a test can change one
    // file between two queries.
    void write(const juce::String& path, const juce::String& text)
    {
        auto file = proc.folder.getChildFile(path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
    }

    zeltest::TemporaryFolder proc{"asound"};
    SimulatedInterface device; // "ZEL 16", 3e5b:000a
    // Owned by `clock`; kept here only to reach the records and the prepared answers.
    FakeCards* cards = nullptr;
    std::unique_ptr<AlsaClockManagerImpl> clock;
};

} // namespace

TEST(AlsaProcText, Cards)
{
    const auto cards = AlsaSoundCards::parseCards(cardsText);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].number, 0);
    EXPECT_EQ(cards[0].id, "Onboard");
    EXPECT_EQ(cards[0].driver, "Onboard-HD");
    EXPECT_EQ(cards[0].name, "Onboard Audio");
    EXPECT_EQ(cards[1].name, "ZEL 16 "); // the name as the card has it
    EXPECT_EQ(cards[3].number, 3);
    EXPECT_EQ(cards[3].id, "ZEL16_1");
    EXPECT_EQ(cards[3].name, "ZEL 16");

    // Text without a card entry, whether ALSA's own notice or nothing at all, gives an empty list.
    EXPECT_TRUE(AlsaSoundCards::parseCards("--- no soundcards ---\n").empty());
    EXPECT_TRUE(AlsaSoundCards::parseCards("").empty());
}

TEST(AlsaProcText, UsbIdsRatesAndRunningRates)
{
    struct IdCase
    {
        const char* text;
        std::optional<std::pair<uint16_t, uint16_t>> ids;
    };
    // Letter case and a trailing newline do not matter, but both halves must be present and be
    // valid hexadecimal. "13e5b" has a digit too many and is refused rather than cut to 16 bits.
    const std::vector<IdCase> idCases = {{"3e5b:000a\n", std::make_pair(uint16_t(0x3E5B), uint16_t(0x000A))},
                                         {"3E5B:0010", std::make_pair(uint16_t(0x3E5B), uint16_t(0x0010))},
                                         {"", std::nullopt},
                                         {"3e5b", std::nullopt},
                                         {"3e5b:zz0a", std::nullopt},
                                         {"13e5b:000a", std::nullopt}};
    for (const auto& c : idCases)
        EXPECT_EQ(AlsaSoundCards::parseUsbId(c.text), c.ids) << c.text;

    // Each call adds to the same vector and skips ranges already in it: 44100 stands in both
    // halves of the running stream but is listed once. The second call appends {8000, 96000} last,
    // although it covers some of the single rates.
    std::vector<Range> rates;
    AlsaSoundCards::parseStreamRates(runningStream, rates);
    AlsaSoundCards::parseStreamRates(stoppedStream, rates);
    EXPECT_EQ(rates, (std::vector<Range>{{44100, 44100},
                                         {48000, 48000},
                                         {88200, 88200},
                                         {96000, 96000},
                                         {192000, 192000},
                                         {8000, 96000}}));

    EXPECT_EQ(AlsaSoundCards::parseMomentaryFrequency(runningStream), std::optional<double>(47999.0));
    EXPECT_EQ(AlsaSoundCards::parseMomentaryFrequency(stoppedStream), std::nullopt);
    // Takes the number before the bracketed fraction; a closed stream has no rate line and so no
    // value.
    EXPECT_EQ(AlsaSoundCards::parseHwParamsRate("format: S24_3LE\nrate: 96000 (96000/1)\n"),
              std::optional<unsigned int>(96000u));
    EXPECT_EQ(AlsaSoundCards::parseHwParamsRate("closed\n"), std::nullopt);
}

TEST_F(AlsaClockTest, CardIsFoundByNameThenByUsbIds)
{
    // Card 1 is named with a trailing space and has other IDs; card 3 is the first named exactly.
    auto card = clock->findCard(device.audio.get());
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->number, 3);
    EXPECT_EQ(card->vendorId, 0x3E5B);

    // Without a card of that name, the first card with the interface's IDs.
    write("cards", " 2 [Interface      ]: USB-Audio - Q16 Interface\n"
                   " 3 [ZEL16_1        ]: USB-Audio - Q16 Interface\n");
    // Both listed cards still have the device's IDs from layOutTree(), so the order of the list
    // decides and card 2 wins.
    card = clock->findCard(device.audio.get());
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->number, 2);

    // The only card left fails both ways: its name has the extra space and its IDs are 1234:0001.
    write("cards", " 1 [ZEL16          ]: USB-Audio - ZEL 16 \n");
    EXPECT_FALSE(clock->findCard(device.audio.get()).has_value());
    // An odd starting value shows that a failed query leaves the caller's variable alone.
    unsigned int rate = 7;
    EXPECT_EQ(clock->getCurrentSampleRate(device.audio.get(), rate), 2);
    EXPECT_EQ(rate, 7u);
    EXPECT_EQ(clock->setSampleRate(device.audio.get(), 48000), 2);
    EXPECT_EQ(clock->setClockSource(device.audio.get(), "Internal"), 2);
    EXPECT_TRUE(cards->rateRequests.empty());
}

// Walks down the sources of the rate: the stream's momentary frequency first, then the rate in
// hw_params, then 0.
TEST_F(AlsaClockTest, CurrentRateIsTheRunningThenTheConfiguredRate)
{
    unsigned int rate = 0;
    EXPECT_EQ(clock->getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 47999u);

    write("card3/stream0", stoppedStream);
    EXPECT_EQ(clock->getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 48000u);

    // An idle card runs at no rate that ALSA can tell.
    write("card3/pcm0p/sub0/hw_params", "closed\n");
    // Still a success: the card was found, and 0 says only that its rate is unknown.
    EXPECT_EQ(clock->getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 0u);
}

TEST_F(AlsaClockTest, RateIsSetOnlyWhenOfferedAndTheCardIsFree)
{
    LogCapture log;
    // `tried` tells whether the card is to be asked at all, and `logLine` is the one message
    // expected, or null for none.
    struct Case
    {
        const char* what;
        unsigned int rate;
        int pcmResult;
        int result;
        bool tried;
        const char* logLine;
    };
    // 192000 passes because the rates of both stream directions are pooled. 32000 is in neither,
    // so it fails before the card is asked. The last two are offered but turned down by the card;
    // both return 2, and only the log tells a busy card from a refused rate.
    const std::vector<Case> cases = {
        {"offered", 96000, 0, 0, true, nullptr},
        {"offered by the capture stream only", 192000, 0, 0, true, nullptr},
        {"not offered", 32000, 0, 2, false, nullptr},
        {"held by a sound server", 48000, -EBUSY, 2, true,
         "The sample rate cannot be changed while another program, such as the sound server, is using the "
         "audio "
         "interface."},
        {"refused", 44100, -EINVAL, 2, true, "The sound card did not accept the sample rate of 44100 Hz."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The log and the request list are shared by all cases, so they are emptied before each
        // one.
        log.messages.clear();
        cards->rateRequests.clear();
        cards->pcmResult = c.pcmResult;
        EXPECT_EQ(clock->setSampleRate(device.audio.get(), c.rate), c.result);
        EXPECT_EQ(cards->rateRequests.size(), c.tried ? 1u : 0u);
        if (c.tried)
            EXPECT_EQ(cards->rateRequests[0], std::make_pair(3, c.rate));
        if (c.logLine != nullptr)
            EXPECT_EQ(log.messages, juce::StringArray(c.logLine));
        else
            EXPECT_TRUE(log.messages.isEmpty());
    }
}

TEST_F(AlsaClockTest, ClockSourceIsAnItemOfTheCardsClockControl)
{
    LogCapture log;
    // Both controls have an "Internal" item. The clock control therefore has to be picked by its
    // own name, or a request could switch the microphone input.
    cards->controls = {
        {4, "Mic Capture Source", {"Internal", "Line"}, 0},
        {7, "Clock Selector", {"Internal", "Optical 1 S/PDIF", "Optical 1 ADAT", "Optical 2"}, 0}};

    EXPECT_EQ(clock->setClockSource(device.audio.get(), "Optical 1 ADAT"), 0);
    // Card 3, control 7, item 2: "Optical 1 ADAT" is the third item, counted from 0.
    EXPECT_EQ(cards->writes, (std::vector<std::array<unsigned int, 3>>{{3, 7, 2}}));

    EXPECT_EQ(clock->setClockSource(device.audio.get(), "Word Clock"), 2);
    EXPECT_TRUE(log.messages.contains("Selecting clock source Word Clock"));

    // A negative error code from the write comes back to the caller as the plain failure result 2.
    cards->writeResult = -EIO;
    EXPECT_EQ(clock->setClockSource(device.audio.get(), "Internal"), 2);

    // A card without a clock control has no clock sources.
    cards->controls = {{4, "Mic Capture Source", {"Internal", "Line"}, 0}};
    // The failed write above was recorded as well, so the list is emptied to show that nothing is
    // written now.
    cards->writes.clear();
    EXPECT_EQ(clock->setClockSource(device.audio.get(), "Internal"), 2);
    EXPECT_TRUE(cards->writes.empty());
}

TEST_F(AlsaClockTest, LaterRateQueriesReadOnlyTheCardsOwnFiles)
{
    // The first query has nothing remembered, so it reads the card list and the IDs of other cards
    // on its way to card 3.
    EXPECT_EQ(rateOf(device), 47999);
    EXPECT_TRUE(cards->reads.contains("cards"));
    EXPECT_TRUE(cards->reads.contains("card1/usbid"));

    // The remembered card still answers what the card says now, not what it said then.
    for (const auto& [stream, rate] :
         {std::make_pair(juce::String(stoppedStream), 48000), std::make_pair(streamAt(96000), 96000)})
    {
        cards->reads.clear();
        write("card3/stream0", stream);
        EXPECT_EQ(rateOf(device), rate);
        EXPECT_TRUE(readsOutside(3).isEmpty()) << readsOutside(3).joinIntoString(", ");
        // The IDs are read on each query, because they show whether the remembered number still
        // belongs to the same device.
        EXPECT_TRUE(cards->reads.contains("card3/usbid"));
    }

    // The rare requests keep their full look-up.
    cards->reads.clear();
    EXPECT_EQ(clock->setSampleRate(device.audio.get(), 96000), 0);
    EXPECT_TRUE(cards->reads.contains("cards"));
}

TEST_F(AlsaClockTest, RateQueryFindsTheCardAgainWhenTheRememberedOneNoLongerFits)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        int rate;
        /** Whether the query after that one finds the card without reading the card list. */
        bool remembered;
    };
    // Each change alters the tree after card 3 has been remembered. A card found by name or by IDs
    // alone is remembered again, provided its USB ID can be read. In the last case the name still
    // leads to card 3, but without an ID there is nothing to check it by, so each query goes
    // through the list.
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, 47999, true},
        {"renumbered",
         [this]
         {
             // With the folder gone, the remembered card 3 no longer answers and the name leads to
             // card 4.
             remove("card3");
             write("cards", " 0 [Onboard        ]: Onboard-HD - Onboard Audio\n"
                            " 4 [ZEL16          ]: USB-Audio - ZEL 16\n");
             write("card4/usbid", "3e5b:000a\n");
             write("card4/stream0", streamAt(44100));
         },
         44100, true},
        {"its number taken by another card",
         [this]
         {
             write("cards", " 3 [Other          ]: USB-Audio - Other Box\n"
                            " 5 [ZEL16          ]: USB-Audio - ZEL 16\n");
             // Folder card3 still exists and still has a stream, so only the changed IDs reveal
             // that another card has taken the number.
             write("card3/usbid", "1234:0002\n");
             write("card5/usbid", "3e5b:000a\n");
             write("card5/stream0", streamAt(88200));
         },
         88200, true},
        {"gone, the device now known by its IDs only",
         [this]
         {
             remove("card3");
             // No listed card has the device's name any more; card 2 matches through the IDs
             // layOutTree() gave it.
             write("cards", " 2 [Interface      ]: USB-Audio - Q16 Interface\n");
             write("card2/stream0", streamAt(32000));
         },
         32000, true},
        {"gone with no other card for the device",
         [this]
         {
             remove("card3");
             write("cards", " 0 [Onboard        ]: Onboard-HD - Onboard Audio\n");
         },
         -1, false},
        {"still named after the device but without a USB ID", [this] { remove("card3/usbid"); }, 47999,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        layOutTree();
        // Makes the clock remember card 3, without which the change would have nothing to upset.
        ASSERT_EQ(rateOf(device), 47999);

        c.change();
        EXPECT_EQ(rateOf(device), c.rate);
        // The first query after the change may find the card anew; the second has to agree with
        // it, now from memory where one was kept.
        EXPECT_EQ(rateOf(device), c.rate);

        // Only the third query's reads are examined, so the look-up caused by the change itself
        // does not count.
        cards->reads.clear();
        EXPECT_EQ(rateOf(device), c.rate);
        EXPECT_EQ(cards->reads.contains("cards"), !c.remembered) << cards->reads.joinIntoString(", ");
    }
}

TEST_F(AlsaClockTest, AnotherDeviceGetsItsOwnCard)
{
    SimulatedInterface zel8(SimulatedProduct::zel8); // "ZEL 8", 3e5b:0007
    write("cards", juce::String(cardsText) + " 4 [ZEL8           ]: USB-Audio - ZEL 8\n");
    write("card4/usbid", "3e5b:0007\n");
    write("card4/stream0", streamAt(96000));

    EXPECT_EQ(rateOf(device), 47999);
    cards->reads.clear();
    // The memory belongs to one device. Were it shared, this query would start from card 3, whose
    // IDs and rate are not this device's.
    EXPECT_EQ(rateOf(zel8), 96000);
    EXPECT_TRUE(cards->reads.contains("cards"));
    // Asking for the other device in between must not turn this one's answer into card 4's.
    EXPECT_EQ(rateOf(device), 47999);

    // Another interface of the same model has its own look-up too.
    SimulatedInterface other(SimulatedProduct::zel16);
    cards->reads.clear();
    EXPECT_EQ(rateOf(other), 47999);
    EXPECT_TRUE(cards->reads.contains("cards"));
}
