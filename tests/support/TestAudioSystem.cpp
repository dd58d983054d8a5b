/*
 * Runs fake sound cards that call JUCE audio callbacks from threads of their own. Added cards
 * become entries of a shared world; a device type lists them and makes a device from an output
 * card, an input card or both. A device has to be opened before it is started; its thread then
 * waits on the world's clock, generates a sine for the inputs, makes the callback, records the
 * outputs and books its next block. The system, its types, its devices and posted list changes
 * share ownership of the world, whose mutex guards the entries and the lists of types and devices.
 */
#include "support/TestAudioSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zeltest
{

namespace
{

using SteadyClock = std::chrono::steady_clock;

// Counted at a card's fastest rate: 48000 Hz gives room for 576000 samples per channel. Opened at
// a slower rate, the card can record for longer.
constexpr double recordingSeconds = 12.0;
// Far outside the usual -1 to 1, so a channel that the callback leaves untouched stands out in the
// recording.
constexpr float unwrittenOutput = 100.0f; // what an output holds before the callback fills it

/** Decides when each running device may make its next callback. */
class DeviceClock
{
public:
    explicit DeviceClock(bool lockstepTurns) : lockstep(lockstepTurns) {}

    // Makes the first block due at once. The caller keeps the returned start and derives each
    // later due time from it.
    double add(const void* owner)
    {
        const std::lock_guard<std::mutex> lk(mutex);
        const double start = now();
        slots.push_back({owner, start});
        // The new slot may be due before those already waiting, so they have to look again at who
        // is first.
        changed.notify_all();
        return start;
    }

    void remove(const void* owner)
    {
        const std::lock_guard<std::mutex> lk(mutex);
        // A device unplugged during its turn ends it without finishing it; the turn must
        // not stay taken, or every other device would wait for it forever.
        if (turnHolder == owner)
            turnHolder = nullptr;
        slots.erase(
            std::remove_if(slots.begin(), slots.end(), [owner](const Slot& s) { return s.owner == owner; }),
            slots.end());
        changed.notify_all();
    }

    // For a flag set just before the call. A waiter holds the mutex from checking its flags until
    // it sleeps, so taking it here keeps the notification from falling between the two and being
    // lost.
    void wake()
    {
        const std::lock_guard<std::mutex> lk(mutex);
        changed.notify_all();
    }

    /** Blocks until the owner's next block is due and, in lockstep, no other device's
        block falls due before it; false once stop is set, true at once (without a
        turn) once the device is unplugged. */
    bool waitForTurn(const void* owner, const std::atomic<bool>& stop, const std::atomic<bool>& unplugged)
    {
        std::unique_lock<std::mutex> lk(mutex);
        for (;;)
        {
            if (stop.load())
                return false;
            if (unplugged.load())
                return true;

            // Looked up on each pass, because slots added or removed while this thread slept may
            // have moved it or invalidated an iterator.
            const auto mine = find(owner);
            // Without a deadline: this device can go on only after another one finishes, leaves or
            // joins, or after wake(), and each of these notifies.
            if (lockstep && (turnHolder != nullptr || !isFirst(mine)))
            {
                changed.wait(lk);
                continue;
            }

            const auto deadline = origin + std::chrono::duration_cast<SteadyClock::duration>(
                                               std::chrono::duration<double>(mine->due));
            // A device that is late gets its turn at once, so it catches up by making its
            // callbacks closer together.
            if (SteadyClock::now() >= deadline)
            {
                // The turn stays taken after the mutex is released, which keeps the other devices
                // waiting throughout the callback without blocking calls to the clock.
                turnHolder = lockstep ? owner : nullptr;
                return true;
            }
            // May end early when another slot changes; the loop then decides anew, since a
            // different device may now be first.
            changed.wait_until(lk, deadline);
        }
    }

    // Needs the owner's slot to be there still, so it has to come before remove().
    void finishTurn(const void* owner, double nextDue)
    {
        const std::lock_guard<std::mutex> lk(mutex);
        find(owner)->due = nextDue;
        turnHolder = nullptr;
        changed.notify_all();
    }

private:
    struct Slot
    {
        // Only compared, never dereferenced.
        const void* owner;
        // Seconds since the clock's origin.
        double due;
    };

    double now() const { return std::chrono::duration<double>(SteadyClock::now() - origin).count(); }

    std::vector<Slot>::iterator find(const void* owner)
    {
        return std::find_if(slots.begin(), slots.end(), [owner](const Slot& s) { return s.owner == owner; });
    }

    // Equal due times go to the slot added earlier, so exactly one slot is first. With periods of
    // 10 and 20 ms and a common start, both are due at 20 ms and the one added first plays first.
    bool isFirst(std::vector<Slot>::iterator mine) const
    {
        for (auto it = slots.begin(); it != slots.end(); ++it)
            if (it->due < mine->due || (it->due == mine->due && it < mine))
                return false;
        return true;
    }

    const bool lockstep;
    const SteadyClock::time_point origin = SteadyClock::now();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Slot> slots;
    const void* turnHolder = nullptr; // the device making its callback now, in lockstep
};

/** What an output device played, appended across reopenings. */
struct Recording
{
    // Allocates all the samples up front, so the audio thread writes without the vectors ever
    // moving under a reader.
    Recording(int numChannels, int capacitySamples)
        : channels((size_t)numChannels, std::vector<float>((size_t)capacitySamples)),
          capacity(capacitySamples)
    {
    }

    std::vector<std::vector<float>> channels;
    const int capacity;
    // Samples valid in every channel. The audio thread raises it only after writing them, so a
    // reader that stays below it sees finished data.
    std::atomic<int> length{0};
    std::atomic<bool> running{false};
};

// Copies of an entry share the recording, so a device made from a copy still writes to what the
// world reads.
struct DeviceEntry
{
    TestAudioDeviceInfo info;
    std::shared_ptr<Recording> recording; // kept after an unplug, and again when replugged
    bool present = true;
};

class TestDevice;
class TestDeviceType;

} // namespace

// Types and devices may outlive the TestAudioSystem, as each holds a shared pointer to this.
struct TestAudioSystem::Impl : std::enable_shared_from_this<TestAudioSystem::Impl>
{
    explicit Impl(bool lockstep) : clock(lockstep) {}

    // Returns a copy, so the caller can use it after the mutex is released. With presentOnly false
    // it also finds unplugged cards.
    std::optional<DeviceEntry> findEntry(const juce::String& name, bool presentOnly)
    {
        const std::lock_guard<std::mutex> lk(mutex);
        for (auto& e : entries)
            if (e.info.name == name && (e.present || !presentOnly))
                return e;
        return std::nullopt;
    }

    /** Tells the device managers on the message thread later, as hot-plug news arrives. */
    void announceListChange();

    DeviceClock clock;
    std::mutex mutex;
    std::vector<DeviceEntry> entries;
    // Not owned: types and devices enter themselves on construction and leave on destruction.
    std::vector<TestDeviceType*> types;
    std::vector<TestDevice*> devices;
};

namespace
{

// One opened card, or an output and an input card joined in a single device. The output side, if
// there is one, is the primary: its name, rates and block size apply to both sides, and the input
// sine is generated at its rate.
class TestDevice : public juce::AudioIODevice
{
public:
    // At least one side has to be given, as the name and the primary entry come from it.
    TestDevice(std::shared_ptr<TestAudioSystem::Impl> worldToUse, const juce::String& typeName,
               std::optional<DeviceEntry> outputSide, std::optional<DeviceEntry> inputSide)
        : juce::AudioIODevice(outputSide ? outputSide->info.name : inputSide->info.name, typeName),
          world(std::move(worldToUse)), output(std::move(outputSide)), input(std::move(inputSide)),
          primary(output ? *output : *input), currentRate(primary.info.sampleRates[0])
    {
        const std::lock_guard<std::mutex> lk(world->mutex);
        world->devices.push_back(this);
    }

    ~TestDevice() override
    {
        // Joins the thread before the device leaves the world's list. The mutex then makes the
        // destructor wait while removeDevice goes through that list, so a listed pointer stays
        // valid.
        close();
        const std::lock_guard<std::mutex> lk(world->mutex);
        world->devices.erase(std::find(world->devices.begin(), world->devices.end(), this));
    }

    bool isCalled(const juce::String& deviceName) const
    {
        return (output && output->info.name == deviceName) || (input && input->info.name == deviceName);
    }

    /** Returns once a running device has reported the loss to its callback. */
    void unplug()
    {
        // Never cleared again: if this object is started once more, its thread reports the loss
        // straight away, even when the card is back. A new device has to be created for it.
        unplugged = true;
        world->clock.wake();
        // A device that was never started, or was stopped, has no joinable thread and needs no
        // waiting.
        while (thread.joinable() && !finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    juce::StringArray getOutputChannelNames() override { return channelNames("Out", output); }
    juce::StringArray getInputChannelNames() override { return channelNames("In", input); }
    juce::Array<double> getAvailableSampleRates() override { return primary.info.sampleRates; }
    juce::Array<int> getAvailableBufferSizes() override { return {reportedBlockSize()}; }
    int getDefaultBufferSize() override { return reportedBlockSize(); }

    // The requested buffer size is ignored; the card keeps its own. A failed opening leaves the
    // device closed, since any earlier one is closed first.
    juce::String open(const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                      double sampleRate, int) override
    {
        close();
        // Read from the world at each opening, so a device plugged in again with an error fails its
        // next reopening even while a client still holds it.
        for (auto* side : {&output, &input})
            if (*side)
                if (const auto entry = world->findEntry((*side)->info.name, false))
                    if (entry->info.openError.isNotEmpty())
                        return lastError = entry->info.openError;

        // Drops requested channels that the card lacks: a request for channels 0 to 7 on a card
        // with two inputs activates 0 and 1.
        activeInputs =
            input ? inputChannels.getBitRange(0, input->info.numInputChannels) : juce::BigInteger();
        activeOutputs =
            output ? outputChannels.getBitRange(0, output->info.numOutputChannels) : juce::BigInteger();
        // An unsupported rate is no error; the card falls back to its first one, which clients can
        // read from getCurrentSampleRate().
        currentRate =
            primary.info.sampleRates.contains(sampleRate) ? sampleRate : primary.info.sampleRates[0];
        opened = true;
        lastError = {};
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start(juce::AudioIODeviceCallback* newCallback) override
    {
        if (!opened || newCallback == nullptr || callback != nullptr)
            return;
        // Called before the thread exists, so the client is prepared before its first block can
        // arrive.
        newCallback->audioDeviceAboutToStart(this);
        callback = newCallback;
        // Both flags may still be set from an earlier run and would end this one, or an unplug's
        // wait for it, too soon.
        stopRequested = false;
        finished = false;
        primary.recording->running = true;
        thread = std::thread([this] { run(); });
    }

    // Must not be called from the device's own callback, as a thread can't join itself.
    void stop() override
    {
        // Also true after an unplug: that thread has left its loop but still has to be joined.
        if (thread.joinable())
        {
            stopRequested = true;
            world->clock.wake();
            thread.join();
            primary.recording->running = false;
        }
        // After the join no block can follow, so this is the client's last call. Clearing the
        // pointer first keeps a second stop from reporting again.
        if (auto* old = std::exchange(callback, nullptr))
            old->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return lastError; }
    int getCurrentBufferSizeSamples() override { return reportedBlockSize(); }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    // Numbers follow the channel's position: three inputs with the single name "Mic" give "Mic",
    // "In 2" and "In 3".
    static juce::StringArray channelNames(const juce::String& prefix, const std::optional<DeviceEntry>& side)
    {
        juce::StringArray names;
        const int count = !side            ? 0
                          : prefix == "In" ? side->info.numInputChannels
                                           : side->info.numOutputChannels;
        for (int i = 0; i < count; ++i)
            names.add(prefix == "In" && i < side->info.inputChannelNames.size()
                          ? side->info.inputChannelNames[i]
                          : prefix + " " + juce::String(i + 1));
        return names;
    }

    // May differ from the real size on purpose: with 256 reported and a blockSize of 512, clients
    // are told 256 but get 512 samples per callback.
    int reportedBlockSize() const
    {
        return primary.info.reportedBlockSize >= 0 ? primary.info.reportedBlockSize : primary.info.blockSize;
    }

    void run()
    {
        // A block of 0 would never advance the position, so the next block would always be due at
        // once.
        const int block = juce::jmax(1, primary.info.blockSize);
        const double rate = currentRate;
        const int numIns = activeInputs.countNumberOfSetBits();
        const int numOuts = activeOutputs.countNumberOfSetBits();
        // Holds at least one channel even when none is active; the callback is still told the true
        // count, which may be 0.
        juce::AudioBuffer<float> ins(juce::jmax(1, numIns), block), outs(juce::jmax(1, numOuts), block);
        // The callback gets the active channels packed together. With outputs 1 and 3 active,
        // buffers 0 and 1 belong to recording channels 1 and 3.
        std::vector<int> outputIndex;
        for (int bit = activeOutputs.findNextSetBit(0); bit >= 0; bit = activeOutputs.findNextSetBit(bit + 1))
            outputIndex.push_back(bit);

        const double start = world->clock.add(this);
        juce::int64 position = 0;
        const juce::AudioIODeviceCallbackContext context{};

        while (world->clock.waitForTurn(this, stopRequested, unplugged))
        {
            if (unplugged)
            {
                // Leaves without finishTurn(), as no turn was taken; remove() below drops the
                // slot.
                callback->audioDeviceError("Device removed");
                break;
            }

            if (input)
                for (int i = 0; i < block; ++i)
                {
                    // Taken from the position since the start, not from the block, so the sine
                    // runs on without a jump between blocks.
                    const auto phase = juce::MathConstants<double>::twoPi * input->info.sineFrequency *
                                       (double)(position + i) / rate;
                    const auto value = input->info.sineAmplitude * (float)std::sin(phase);
                    for (int ch = 0; ch < numIns; ++ch)
                        ins.setSample(ch, i, value);
                }
            for (int ch = 0; ch < numOuts; ++ch)
                juce::FloatVectorOperations::fill(outs.getWritePointer(ch), unwrittenOutput, block);

            callback->audioDeviceIOCallbackWithContext(ins.getArrayOfReadPointers(), numIns,
                                                       outs.getArrayOfWritePointers(), numOuts, block,
                                                       context);
            record(outs, outputIndex, block);
            position += block;
            // Counted from the start rather than added to the last due time, so rounding and late
            // callbacks don't build up. At 48000 Hz with 512 samples, the third block is due 1024
            // / 48000 s, about 21.3 ms, after the first.
            world->clock.finishTurn(this, start + (double)position / rate);
        }
        // Before finished is set, so that when unplug() returns the other devices no longer wait
        // for this one.
        world->clock.remove(this);
        finished = true;
    }

    void record(const juce::AudioBuffer<float>& outs, const std::vector<int>& outputIndex, int block)
    {
        if (!output)
            return;
        auto& rec = *primary.recording;
        const int at = rec.length.load();
        // Keeps what still fits and drops the rest. At 44100 Hz the capacity is 529200: after 1033
        // blocks of 512 samples, 528896 are used and the next block adds only 304.
        const int n = juce::jmin(block, rec.capacity - at);
        if (n <= 0)
            return;
        // Inactive channels keep their zeros for this stretch, so all channels stay aligned under
        // one length.
        for (size_t i = 0; i < outputIndex.size(); ++i)
            std::copy_n(outs.getReadPointer((int)i), n, rec.channels[(size_t)outputIndex[i]].begin() + at);
        rec.length.store(at + n);
    }

    std::shared_ptr<TestAudioSystem::Impl> world;
    std::optional<DeviceEntry> output, input;
    // Initialised from output and input, so it has to be declared after them.
    DeviceEntry primary;
    double currentRate;
    juce::BigInteger activeInputs, activeOutputs;
    bool opened = false;
    juce::String lastError;
    juce::AudioIODeviceCallback* callback = nullptr;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> unplugged{false};
    std::atomic<bool> finished{false};
    std::thread thread;
};

class TestDeviceType : public juce::AudioIODeviceType
{
public:
    TestDeviceType(std::shared_ptr<TestAudioSystem::Impl> worldToUse, const juce::String& typeName)
        : juce::AudioIODeviceType(typeName), world(std::move(worldToUse))
    {
        const std::lock_guard<std::mutex> lk(world->mutex);
        world->types.push_back(this);
    }

    ~TestDeviceType() override
    {
        const std::lock_guard<std::mutex> lk(world->mutex);
        world->types.erase(std::find(world->types.begin(), world->types.end(), this));
    }

    void listChanged() { callDeviceChangeListeners(); }

    // Nothing to scan, as getDeviceNames() reads the world's current entries at each call.
    void scanForDevices() override {}

    juce::StringArray getDeviceNames(bool wantInputNames) const override
    {
        juce::StringArray names;
        const std::lock_guard<std::mutex> lk(world->mutex);
        for (auto& e : world->entries)
            if (e.present && (wantInputNames ? e.info.numInputChannels : e.info.numOutputChannels) > 0)
                names.add(e.info.name);
        return names;
    }

    int getDefaultDeviceIndex(bool) const override { return 0; }

    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override
    {
        return device == nullptr ? -1 : getDeviceNames(asInput).indexOf(device->getName());
    }

    bool hasSeparateInputsAndOutputs() const override { return true; }

    // Gives null when both names are empty or a named card is unknown or unplugged, rather than
    // opening just the other side. The caller owns the device.
    juce::AudioIODevice* createDevice(const juce::String& outputDeviceName,
                                      const juce::String& inputDeviceName) override
    {
        auto output = outputDeviceName.isEmpty() ? std::nullopt : world->findEntry(outputDeviceName, true);
        auto input = inputDeviceName.isEmpty() ? std::nullopt : world->findEntry(inputDeviceName, true);
        if ((outputDeviceName.isNotEmpty() && !output) || (inputDeviceName.isNotEmpty() && !input) ||
            (!output && !input))
            return nullptr;
        return new TestDevice(world, getTypeName(), std::move(output), std::move(input));
    }

private:
    std::shared_ptr<TestAudioSystem::Impl> world;
};

} // namespace

void TestAudioSystem::Impl::announceListChange()
{
    // The captured pointer keeps the world alive until the message loop gets to this, even if the
    // test has dropped the system by then.
    juce::MessageManager::callAsync(
        [world = shared_from_this()]
        {
            std::vector<TestDeviceType*> current;
            {
                const std::lock_guard<std::mutex> lk(world->mutex);
                // Copied so that listeners run without the mutex: they may ask for device names,
                // which locks it again and would deadlock.
                current = world->types;
            }
            for (auto* type : current)
                type->listChanged();
        });
}

TestAudioSystem::TestAudioSystem(Timing timing) : impl(std::make_shared<Impl>(timing == Timing::lockstep)) {}

TestAudioSystem::~TestAudioSystem() = default;

void TestAudioSystem::addDevice(const TestAudioDeviceInfo& info)
{
    {
        const std::lock_guard<std::mutex> lk(impl->mutex);
        auto& entries = impl->entries;
        auto known = std::find_if(entries.begin(), entries.end(),
                                  [&info](const DeviceEntry& e) { return e.info.name == info.name; });
        if (known != entries.end())
        {
            // Plugged in again: it keeps its recording.
            known->info = info;
            // The recording keeps the channels it was first made with, and the audio thread writes
            // to it by channel number. A card added with 2 outputs and plugged in again with 4
            // therefore still has 2.
            known->info.numOutputChannels = (int)known->recording->channels.size();
            known->present = true;
        }
        else
        {
            double fastest = 0.0;
            for (auto rate : info.sampleRates)
                fastest = juce::jmax(fastest, rate);
            // A card without outputs records nothing and gets no sample memory, but still has a
            // recording for its running flag.
            const int capacity = info.numOutputChannels > 0 ? (int)(fastest * recordingSeconds) : 0;
            entries.push_back({info, std::make_shared<Recording>(info.numOutputChannels, capacity), true});
        }
    }
    impl->announceListChange();
}

// The entry stays in the list, marked absent, so its recording can still be read. An unknown name
// removes nothing.
void TestAudioSystem::removeDevice(const juce::String& name)
{
    {
        const std::lock_guard<std::mutex> lk(impl->mutex);
        for (auto& e : impl->entries)
            if (e.info.name == name)
                e.present = false;
        // A joined device goes when either of its cards does. The mutex is held until its thread
        // has reported the loss, so a client's audioDeviceError() must not list, create or open
        // devices of this world, or both would wait forever.
        for (auto* device : impl->devices)
            if (device->isCalled(name))
                device->unplug();
    }
    impl->announceListChange();
}

void TestAudioSystem::install(juce::AudioDeviceManager& manager, const juce::String& typeName) const
{
    manager.addAudioDeviceType(std::make_unique<TestDeviceType>(impl, typeName));
}

std::unique_ptr<juce::AudioIODevice> TestAudioSystem::createDevice(const juce::String& outputName,
                                                                   const juce::String& inputName) const
{
    // Needed only for this call; the device holds the world itself and doesn't depend on the type
    // that made it.
    TestDeviceType type(impl, "Test");
    return std::unique_ptr<juce::AudioIODevice>(type.createDevice(outputName, inputName));
}

// Works during playback and after an unplug, returning a copy of what is complete so far. An
// unknown card or channel gives an empty vector.
std::vector<float> TestAudioSystem::getRecording(const juce::String& deviceName, int channel) const
{
    const auto entry = impl->findEntry(deviceName, false);
    if (!entry || channel < 0 || channel >= (int)entry->recording->channels.size())
        return {};
    const auto& samples = entry->recording->channels[(size_t)channel];
    return {samples.begin(), samples.begin() + entry->recording->length.load()};
}

int TestAudioSystem::getRecordedLength(const juce::String& deviceName) const
{
    const auto entry = impl->findEntry(deviceName, false);
    return entry ? entry->recording->length.load() : 0;
}

// Stays true after an unplug until the client stops the device. A joined pair reports under its
// output card.
bool TestAudioSystem::isRunning(const juce::String& deviceName) const
{
    const auto entry = impl->findEntry(deviceName, false);
    return entry && entry->recording->running.load();
}

} // namespace zeltest
