#pragma once

// What a linked and an unlinked input pair are, whatever linked or split them.

#include <gtest/gtest.h>

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"

namespace zeltest
{

/** Both sides in their stereo modes and panned hard apart on every mix, where a level set on either
    side reaches the other. Leaves other levels than it found. */
inline void expectLinkedPair(InputChannelModel& left, InputChannelModel& right)
{
    EXPECT_EQ(left.getMode(), InputChannelModel::STEREO_LEFT);
    EXPECT_EQ(right.getMode(), InputChannelModel::STEREO_RIGHT);
    for (int mix = 0; mix < left.getMixer()->getNumStereoMixes(); ++mix)
    {
        SCOPED_TRACE(testing::Message() << "mix " << mix);
        EXPECT_EQ(left.getPan(mix), 0.0);
        EXPECT_EQ(right.getPan(mix), 1.0);
        left.setVolumeDB(mix, -21.0);
        EXPECT_EQ(right.getVolumeDB(mix), -21.0) << "the right side follows the left";
        right.setVolumeDB(mix, -23.0);
        EXPECT_EQ(left.getVolumeDB(mix), -23.0) << "the left side follows the right";
    }
}

/** Both sides mono and centred on every mix, each keeping its own level. Leaves other levels than it
    found. */
inline void expectUnlinkedPair(InputChannelModel& left, InputChannelModel& right)
{
    EXPECT_EQ(left.getMode(), InputChannelModel::MONO);
    EXPECT_EQ(right.getMode(), InputChannelModel::MONO);
    for (int mix = 0; mix < left.getMixer()->getNumStereoMixes(); ++mix)
    {
        SCOPED_TRACE(testing::Message() << "mix " << mix);
        EXPECT_EQ(left.getPan(mix), 0.5);
        EXPECT_EQ(right.getPan(mix), 0.5);
        left.setVolumeDB(mix, -21.0);
        right.setVolumeDB(mix, -23.0);
        EXPECT_EQ(left.getVolumeDB(mix), -21.0) << "the left side keeps its level";
        left.setVolumeDB(mix, -25.0);
        EXPECT_EQ(right.getVolumeDB(mix), -23.0) << "the right side keeps its level";
    }
}

} // namespace zeltest
