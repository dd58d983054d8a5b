/*
 * Checks the channel strips that the product factory builds. The parameterised suite builds a mono
 * and a stereo strip for three simulated products and compares class, width, mixer node and
 * optional buttons with the expected flags. The snapshot suite then renders zel8 strips and probes
 * single pixels. Both go through a ConsoleFixture, whose mixer supplies the channels handed to the
 * factory.
 */
#include <gtest/gtest.h>

#include "StripTestSupport.h"
#include "lnf/LnfTestSupport.h"
#include "support/ConsoleFixture.h"
#include "support/Snapshot.h"
#include "ui/console/MonoChannelComponent.h"
#include "ui/console/StereoChannelComponent.h"
#include "ui/lookandfeel/CustomColourIds.h"

using zeltest::pixelArgb;

namespace
{

// One product and strip width with the parts expected on it. The last two flags are expectations
// only; the factory never sees them.
struct FactoryStripCase
{
    UacLib::SimulatedProduct product;
    bool stereo;
    bool soloAndMute;
    bool analogueRow;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FactoryStripCase; otherwise failures would print the case as raw bytes.
void PrintTo(const FactoryStripCase& c, std::ostream* os)
{
    *os << UacLib::SimulatedProducts::getName(c.product) << (c.stereo ? " stereo" : " mono");
}

class FactoryStripTest : public zeltest::AssertionFreeTest,
                         public testing::WithParamInterface<FactoryStripCase>
{
};

TEST_P(FactoryStripTest, EachProductBuildsItsStrip)
{
    const auto& c = GetParam();
    zeltest::ConsoleFixture console(c.product);
    auto* left = console.mixer().getInputChannel(0);
    // A null right channel is what asks the factory for a mono strip.
    auto* right = c.stereo ? console.mixer().getInputChannel(1) : nullptr;
    // The last mix, so a strip that ignores the view shows the wrong one.
    const int mix = console.mixer().getNumStereoMixes() - 1;

    for (const bool inputControlsVisible : {false, true})
    {
        auto strip = console.productFactory().buildModernChannelStrip(mix, inputControlsVisible, left, right);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->getCustomComponentVisibility(), inputControlsVisible);

        if (c.stereo)
        {
            auto* stereo = dynamic_cast<StereoChannelComponent*>(strip.get());
            ASSERT_NE(stereo, nullptr);
            EXPECT_EQ(stereo->getWidth(), 200);
            // The right half has to show the right channel's node for the requested mix, not the
            // left channel's or that of mix 0.
            EXPECT_EQ(stereo->getRightControls().getCurrentNode(), right->getMixerNode(mix));
            // Asks whether the button was added to the strip at all. The getter returns a button
            // in either case, so parentage tells the products apart, whereas the analogue row is
            // judged by its visibility.
            EXPECT_EQ(stereo->isParentOf(&stereo->getSoloButton()), c.soloAndMute);
            EXPECT_EQ(stereo->isParentOf(&stereo->getMuteButton()), c.soloAndMute);
            EXPECT_EQ(stereo->getAnalogueButtonRow().isVisible(), c.analogueRow);
        }
        else
        {
            auto* mono = dynamic_cast<MonoChannelComponent*>(strip.get());
            ASSERT_NE(mono, nullptr);
            EXPECT_EQ(mono->getWidth(), 100);
            EXPECT_EQ(mono->getControls().getCurrentNode(), left->getMixerNode(mix));
            EXPECT_EQ(mono->isParentOf(&mono->getSoloButton()), c.soloAndMute);
            EXPECT_EQ(mono->isParentOf(&mono->getMuteButton()), c.soloAndMute);
            EXPECT_EQ(mono->getAnalogueButtonRow().isVisible(), c.analogueRow);
        }
    }

    // Without any channel the factory returns null rather than an empty strip, so callers have to
    // check the result.
    EXPECT_EQ(console.productFactory().buildModernChannelStrip(0, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(console.productFactory().buildModernTalkbackStrip(0, false, nullptr), nullptr);
}

using P = UacLib::SimulatedProduct;
// The flags follow the product and not the width: zel16 has the buttons and the analogue row, zel8
// only the buttons, zel4 neither.
INSTANTIATE_TEST_SUITE_P(Products, FactoryStripTest,
                         testing::Values(FactoryStripCase{P::zel16, false, true, true},
                                         FactoryStripCase{P::zel16, true, true, true},
                                         FactoryStripCase{P::zel8, false, true, false},
                                         FactoryStripCase{P::zel8, true, true, false},
                                         FactoryStripCase{P::zel4, false, false, false},
                                         FactoryStripCase{P::zel4, true, false, false}));

class Zel8StripSnapshotTest : public zeltest::AssertionFreeTest
{
protected:
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
};

TEST_F(Zel8StripSnapshotTest, MonoAndStereoStrips)
{
    auto& mixer = console.mixer();
    // The pair is linked before its strip is built, so the stereo strip starts from two channels
    // already joined.
    striptest::linkPair(*mixer.getInputChannel(2), *mixer.getInputChannel(3));
    // Set on mix 0, the same mix both strips are built for, so the two faders stand at different
    // levels in the pictures.
    mixer.getInputChannel(0)->getMixerNode(0)->setVolumeDB(0.0);
    mixer.getInputChannel(2)->getMixerNode(0)->setVolumeDB(-10.0);

    auto mono = console.productFactory().buildModernChannelStrip(0, false, mixer.getInputChannel(0), nullptr);
    auto stereo = console.productFactory().buildModernChannelStrip(0, false, mixer.getInputChannel(2),
                                                                   mixer.getInputChannel(3));
    ASSERT_NE(mono, nullptr);
    ASSERT_NE(stereo, nullptr);

    for (auto* strip : {mono.get(), stereo.get()})
    {
        const bool isMono = strip == mono.get();
        const auto image = zeltest::writeSnapshot(*strip, isMono ? "zel8-strip-mono" : "zel8-strip-stereo");
        // The size is asserted first because the pixel positions below depend on it; y = 635, for
        // example, lies 5 px above the bottom edge of a 640 px strip.
        ASSERT_EQ(image.getWidth(), isMono ? 100 : 200);
        ASSERT_EQ(image.getHeight(), 640);
        const int middle = image.getWidth() / 2;
        // The main mix's stripe at the top, the strip's own background under the fader area.
        EXPECT_EQ(pixelArgb(image, middle, 1), 0xff3bb386u);
        EXPECT_EQ(pixelArgb(image, 5, 635), 0xff262626u);
        // The leftmost column is the divider, which is why the background is sampled at x = 5
        // instead of 0.
        EXPECT_EQ(pixelArgb(image, 0, 300), strip->findColour(CustomColourIds::dividerColourId).getARGB());
        // The name is written under the stripe.
        EXPECT_TRUE(lnftest::hasInk(image, {10, 20, image.getWidth() - 20, 30}, juce::Colour(0xff262626)));
    }
}

} // namespace
