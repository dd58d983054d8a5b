#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace utility
{

/** A multichannel FIFO of float samples between two audio threads, one writing
    and one reading. When full it drops its oldest samples.

    The reader holds the spin lock only to reserve a region and to release it,
    not while copying. So that this copy never sees storage being reallocated or
    samples being overwritten, a resize or reset waits until no read is reserved,
    and a writer that finds the FIFO full while a read is reserved drops its new
    block instead of the old samples under the reader. */
class AudioCircularBuffer
{
public:
    explicit AudioCircularBuffer(int totalSize);

    /** Sets the FIFO's total size (it then holds one sample less) and the storage to
        numChannels x numSamples; the FIFO is left empty. Message thread. */
    void resize(int numChannels, int numSamples);

    /** Empties the FIFO and silences the storage. */
    void reset();

    int getTotalSize() const;

    /** Samples stored and not yet read. */
    int getNumReady() const;

    /** Appends one block, first dropping the oldest block's length of samples when the
        free space is short. False when the block cannot be stored. */
    bool pushAudioBlock(const float* const* data, int numChannels, int numSamples);

    /** Removes numSamples samples into plain arrays; false, consuming nothing, when
        fewer are ready. */
    bool popAudioBlock(float* const* dest, int numChannels, int numSamples);

    /** Removes info.numSamples samples into info's buffer at its start sample; false,
        consuming nothing and leaving the destination alone, when fewer are ready. */
    bool popAudioBlock(const juce::AudioSourceChannelInfo& info);

private:
    /** Takes the lock once neither a read is reserved nor a resize is under way. */
    void lockWhenIdle() const;

    mutable juce::SpinLock lock;
    juce::AbstractFifo fifo;
    juce::AudioBuffer<float> storage;
    bool readReserved = false; // guarded by lock
    bool resizing = false;     // guarded by lock; storage is being reallocated outside it

    JUCE_DECLARE_NON_COPYABLE(AudioCircularBuffer)
};

} // namespace utility
