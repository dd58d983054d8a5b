/*
 * Pairs an index FIFO with a multichannel sample buffer. AbstractFifo describes each transfer as
 * up to two regions, the second used when the range wraps past the end, so each copy has two
 * parts. Pushing and the plain-array pop work entirely under the spin lock. The
 * AudioSourceChannelInfo pop takes it twice, to reserve and to finish, and readReserved protects
 * the copy in between.
 */
#include "utility/AudioCircularBuffer.h"

namespace utility
{

// The storage has no channels until resize() runs; up to then blocks only move the FIFO positions.
AudioCircularBuffer::AudioCircularBuffer(int totalSize) : fifo(juce::jmax(1, totalSize)) {}

// Returns with the lock held, and the caller must release it. The lock is dropped before each
// yield because the reader needs it to clear readReserved; keeping it would wait forever.
void AudioCircularBuffer::lockWhenIdle() const
{
    for (;;)
    {
        lock.enter();
        if (!readReserved && !resizing)
            return;
        lock.exit();
        juce::Thread::yield();
    }
}

void AudioCircularBuffer::resize(int numChannels, int numSamples)
{
    numChannels = juce::jmax(0, numChannels);
    numSamples = juce::jmax(1, numSamples);

    lockWhenIdle();
    fifo.setTotalSize(numSamples);
    // Set before the lock is released, so no push or pop can run between the change of the FIFO
    // size and that of the storage.
    resizing = true;
    lock.exit();

    // Reallocating may take a while: the audio threads find the flag and keep away
    // instead of spinning on the lock meanwhile.
    storage.setSize(numChannels, numSamples, true, true, true);

    const juce::SpinLock::ScopedLockType sl(lock);
    resizing = false;
}

void AudioCircularBuffer::reset()
{
    lockWhenIdle();
    if (!storage.hasBeenCleared())
        storage.clear();
    fifo.reset();
    lock.exit();
}

int AudioCircularBuffer::getTotalSize() const
{
    const juce::SpinLock::ScopedLockType sl(lock);
    return fifo.getTotalSize();
}

int AudioCircularBuffer::getNumReady() const
{
    const juce::SpinLock::ScopedLockType sl(lock);
    return fifo.getNumReady();
}

bool AudioCircularBuffer::pushAudioBlock(const float* const* data, int numChannels, int numSamples)
{
    if (numSamples < 1)
        return true;

    const juce::SpinLock::ScopedLockType sl(lock);

    if (resizing)
        return false;

    // Dropping advances the read position, which must not move under a reserved read.
    if (fifo.getFreeSpace() < numSamples && !readReserved)
    {
        int start1, size1, start2, size2;
        // With a total size of 8, 6 samples stored and a block of 4, only 1 place is free. Four
        // old samples go, leaving 2 stored and 5 places free, and after the write 6 are ready.
        fifo.prepareToRead(numSamples, start1, size1, start2, size2);
        fifo.finishedRead(size1 + size2);
    }

    int start1, size1, start2, size2;
    fifo.prepareToWrite(numSamples, start1, size1, start2, size2);
    // Still short when a read is reserved or the block is longer than the total size less one. The
    // write position has not moved, so nothing is stored.
    if (size1 + size2 < numSamples)
        return false;

    const int channels = juce::jmin(storage.getNumChannels(), numChannels);
    for (int ch = 0; ch < channels; ++ch)
    {
        float* dest = storage.getWritePointer(ch);
        // A null channel pointer is stored as silence, which keeps that channel in step with the
        // others.
        if (const float* src = data[ch])
        {
            juce::FloatVectorOperations::copy(dest + start1, src, size1);
            if (size2 > 0)
                juce::FloatVectorOperations::copy(dest + start2, src + size1, size2);
        }
        else
        {
            juce::FloatVectorOperations::clear(dest + start1, size1);
            if (size2 > 0)
                juce::FloatVectorOperations::clear(dest + start2, size2);
        }
    }
    storage.setNotClear();
    fifo.finishedWrite(size1 + size2);
    return true;
}

bool AudioCircularBuffer::popAudioBlock(float* const* dest, int numChannels, int numSamples)
{
    if (numSamples < 1)
        return true;

    const juce::SpinLock::ScopedLockType sl(lock);

    // The read position moves only in finishedRead(), so a second pop during a reserved copy would
    // return the same samples again.
    if (resizing || readReserved || fifo.getNumReady() < numSamples)
        return false;

    int start1, size1, start2, size2;
    fifo.prepareToRead(numSamples, start1, size1, start2, size2);
    if (size1 + size2 < numSamples)
        return false;

    const int channels = juce::jmin(numChannels, storage.getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
    {
        const float* src = storage.getReadPointer(ch);
        juce::FloatVectorOperations::copy(dest[ch], src + start1, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy(dest[ch] + size1, src + start2, size2);
    }
    fifo.finishedRead(size1 + size2);
    return true;
}

bool AudioCircularBuffer::popAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    auto* destBuffer = info.buffer;
    // Without a destination buffer the channel count is 0, and the samples are consumed without
    // being copied.
    const int numChannels = destBuffer != nullptr ? destBuffer->getNumChannels() : 0;
    const int numSamples = info.numSamples;
    const int startSample = info.startSample;

    if (numSamples < 1)
        return true;

    int start1, size1, start2, size2, channels;
    const float* const* src;
    bool sourceClear;
    {
        const juce::SpinLock::ScopedLockType sl(lock);

        if (resizing || readReserved || fifo.getNumReady() < numSamples)
            return false;

        fifo.prepareToRead(numSamples, start1, size1, start2, size2);
        if (size1 + size2 < numSamples)
            return false;

        // Everything the copy needs about the storage is taken while the lock is held.
        channels = juce::jmin(numChannels, storage.getNumChannels());
        src = storage.getArrayOfReadPointers();
        sourceClear = storage.hasBeenCleared();
        readReserved = true;
    }

    // With a total size of 8, a read position of 6 and 4 samples, the first region is 6 to 7 and
    // the second 0 to 1; the second lands at startSample + 2.
    for (int ch = 0; ch < channels; ++ch)
    {
        if (sourceClear)
        {
            destBuffer->clear(ch, startSample, size1);
            if (size2 > 0)
                destBuffer->clear(ch, startSample + size1, size2);
        }
        else
        {
            destBuffer->copyFrom(ch, startSample, src[ch] + start1, size1);
            if (size2 > 0)
                destBuffer->copyFrom(ch, startSample + size1, src[ch] + start2, size2);
        }
    }

    const juce::SpinLock::ScopedLockType sl(lock);
    // The region is freed and the reservation ended under one hold of the lock, so a writer sees
    // both changes together.
    fifo.finishedRead(size1 + size2);
    readReserved = false;
    return true;
}

} // namespace utility
