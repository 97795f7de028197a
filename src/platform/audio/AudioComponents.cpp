/*
 * Registers the audio source component under the name "AudioSource".
 */
#include "platform/audio/AudioSource.h"
#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterAudioComponents() { ComponentTypes::Register<AudioSource>("AudioSource"); }

}  // namespace engine
