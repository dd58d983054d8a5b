/*
 * Renders a two-channel meter group fed with -6 dB and compares single pixels of the picture with
 * the colours of the look-and-feel. Levels go in through the group, ticks of the MeterTimer move
 * the bars and each cell's own callback updates its readout, so both have to run before the
 * snapshot is taken.
 */
#include <gtest/gtest.h>

#include "lnf/LnfTestSupport.h"
#include "support/Snapshot.h"
#include "ui/controls/MeterGroupComponent.h"

using lnftest::ZelTest;
using zeltest::pixelArgb;

TEST_F(ZelTest, StereoMetersAtMinusSixDecibelsSnapshot)
{
    struct Strip : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.fillAll(findColour(CustomColourIds::panelBackgroundColourId));
        }
    } strip;
    strip.setLookAndFeel(&lnf);
    strip.setSize(60, 320);
    MeterGroupComponent group(2, {}, {"In 1", "In 2"});
    strip.addAndMakeVisible(group);
    group.setBounds(10, 10, 40, 300);

    for (int t = 0; t < 10; ++t)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            group.setMeterValue(channel, -6.0f);
            group.setMeterPeak(channel, MixerModel::PEAK_NO_CLIP);
        }
        MeterTimer::getInstance()->tick();
    }
    for (int channel = 0; channel < 2; ++channel)
        group.getMeter(channel)->timerCallback();

    const auto image = zeltest::writeSnapshot(strip, "controls-meters");

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE(channel);
        auto& cell = *group.getMeter(channel);
        auto& meter = cell.getMeter();
        const auto bar = strip.getLocalArea(&meter, meter.getLocalBounds());
        // The group leaves 7 of its 300 px above and below the cells; a cell of 293 px then gives
        // 25 to the clip area and 28 to the readout, and 240 remain.
        ASSERT_EQ(bar.getHeight(), 240);
        EXPECT_EQ(meter.getBarLength(), 218); // 240 x 60 / 66

        // Zones of the zel meter: green to 57.9 % of the length, yellow to 83.1 %, red above.
        const int x = bar.getCentreX();
        auto at = [&](int fromBottom)
        {
            // getBottom() is one past the last row, so 0 has to map to the row above it.
            return pixelArgb(image, x, bar.getBottom() - 1 - fromBottom);
        };
        const auto green = lnf.findColour(CustomColourIds::meterLowColourId).getARGB();
        const auto yellow = lnf.findColour(CustomColourIds::meterMidColourId).getARGB();
        const auto red = lnf.findColour(CustomColourIds::meterHighColourId).getARGB();
        const auto unlit = lnf.findColour(CustomColourIds::meterUnlitColourId).getARGB();
        // The zones are shares of the whole 240 px, not of the lit part: 57.9 % is 138.96 and 83.1
        // % is 199.44, cut to 138 and 199. Counting from 0, yellow starts at pixel 138 and red at
        // 199, and the bar's last lit pixel is 217.
        EXPECT_EQ(at(0), green);
        EXPECT_EQ(at(137), green);
        EXPECT_EQ(at(138), yellow);
        EXPECT_EQ(at(198), yellow);
        EXPECT_EQ(at(199), red);
        EXPECT_EQ(at(217), red);
        EXPECT_EQ(at(218), unlit) << "no peak line in this style";
        EXPECT_EQ(at(239), unlit);

        const auto clip = strip.getLocalArea(&cell, cell.getClipArea());
        EXPECT_EQ(pixelArgb(image, clip.getCentreX(), clip.getCentreY()), unlit);

        auto& label = cell.getLevelLabel();
        EXPECT_EQ(label.getText(), "-6");
        EXPECT_TRUE(lnftest::hasInk(image, strip.getLocalArea(&label, label.getLocalBounds()),
                                    lnf.findColour(CustomColourIds::meterBackgroundColourId)));
    }
}
