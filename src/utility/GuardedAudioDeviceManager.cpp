/*
 * Swaps the framework's JACK device type for a guarded wrapper that takes ownership of it, leaving
 * the order of the list unchanged.
 */
#include "utility/GuardedAudioDeviceManager.h"

#include <memory>

#include "utility/GuardedJackAudioIODeviceType.h"

namespace utility
{

void GuardedAudioDeviceManager::createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    juce::AudioDeviceManager::createAudioDeviceTypes(types);

    for (int i = 0; i < types.size(); ++i)
        if (types.getUnchecked(i)->getTypeName() == "JACK")
        {
            // The same slot is refilled, so the loop neither skips nor revisits a type.
            std::unique_ptr<juce::AudioIODeviceType> jack(types.removeAndReturn(i));
            types.insert(i, new GuardedJackAudioIODeviceType(std::move(jack)));
        }
}

} // namespace utility
