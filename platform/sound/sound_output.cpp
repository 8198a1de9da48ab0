#include "platform/sound/sound_output.h"

#include <mutex>

#include "platform/sound/alsa_sound.h"

namespace kvo::sound {
namespace {
std::mutex g_mutex;
std::shared_ptr<SoundOutput> g_output;
}  // namespace

std::shared_ptr<SoundOutput> Sound() {
    std::lock_guard lock(g_mutex);
    if (!g_output) g_output = std::make_shared<AlsaSound>();
    return g_output;
}

void SetSoundOutput(std::shared_ptr<SoundOutput> output) {
    std::lock_guard lock(g_mutex);
    g_output = std::move(output);
}

}  // namespace kvo::sound
