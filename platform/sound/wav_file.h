#pragma once
// Reading RIFF WAV files of PCM samples (8, 16, 24 or 32 bits, any channel count).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kvo::sound {

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved, converted to 16 bits
};

// Nothing (with `error` set) when the file is missing, not RIFF WAVE, not PCM
// or cut short.
std::optional<WavData> ReadWavFile(const std::filesystem::path& file, std::string* error);
std::optional<WavData> ParseWav(const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace kvo::sound
