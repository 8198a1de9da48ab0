#pragma once
// Sound output in place of the PC speaker and the system's wave player.
// The program calls the output installed with SetSoundOutput; the real one
// plays through ALSA (the desktop's default device, PulseAudio or PipeWire
// included), tests install a RecordingSound.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kvo::sound {

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // Starts a WAV file and returns at once; a new start cuts off a sound
    // still playing. False when the file cannot be read or played.
    virtual bool PlayFileAsync(const std::filesystem::path& wav) = 0;
    // Plays a WAV file to its end on the calling thread.
    virtual bool PlayFileSync(const std::filesystem::path& wav) = 0;
    // A tone on the calling thread, in place of the PC-speaker beep: returns
    // after `ms` milliseconds even when no device can play it.
    virtual void Tone(int hz, int ms) = 0;
    // Mono 16-bit samples played to their end on the calling thread (speech).
    virtual bool PlayPcmSync(const std::vector<int16_t>& samples, int rate) = 0;
    // A pause between sounds, on the calling thread.
    virtual void Pause(int ms) = 0;
    // Names of the output devices; empty when there is none.
    virtual std::vector<std::string> OutputDevices() = 0;
};

// The program's output; an AlsaSound until another is installed. Callers
// hold the pointer while they use it, so an output replaced meanwhile (a
// test installing its recorder) stays alive until they are done.
std::shared_ptr<SoundOutput> Sound();
// Installs `output` (tests); nullptr returns to the ALSA output.
void SetSoundOutput(std::shared_ptr<SoundOutput> output);

}  // namespace kvo::sound
