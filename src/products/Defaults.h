#pragma once

#include <optional>

class MixerModel;

namespace Product
{

/** A product's factory settings. restore() puts them into the device through the ordinary model
    setters, so every value is written and announced as if the user had set it. Built by the
    product's factory for one restore() and then deleted. */
class Defaults
{
public:
    virtual ~Defaults() = default;

    virtual void restore() = 0;

protected:
    /** Links the host-playback channels firstChannel to lastChannel in stereo pairs, left hard
        left and right hard right, each in the order mode, level, pans. The pair starting at
        unityPairLeft gets unity on the main mix, the others otherPairsDB there when it is given
        and no level otherwise. Channels the mixer lacks are left out. */
    static void linkPlaybackPairs(MixerModel& mixer, int firstChannel, int lastChannel, int unityPairLeft,
                                  std::optional<double> otherPairsDB = std::nullopt);
};

} // namespace Product
