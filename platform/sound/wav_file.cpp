#include "platform/sound/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kvo::sound {
namespace {

uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

std::optional<WavData> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<WavData> ParseWav(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    WavData wav;
    int bits = 0;
    bool have_format = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = Le32(chunk + 4);
        const size_t body = pos + 8;
        if (size > bytes.size() - body) {
            // Many writers leave a wrong size on the last (data) chunk: take what is there.
            if (std::memcmp(chunk, "data", 4) != 0)
                return Fail(error, "chunk runs past the end of the file");
        }
        const size_t avail = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) return Fail(error, "format chunk too short");
            const uint16_t format = Le16(chunk + 8);
            wav.channels = Le16(chunk + 10);
            wav.rate = static_cast<int>(Le32(chunk + 12));
            bits = Le16(chunk + 22);
            if (format != 1 && format != 0xFFFE) return Fail(error, "not PCM samples");
            if (wav.channels < 1 || wav.rate < 1000 || wav.rate > 384000)
                return Fail(error, "unplayable channel count or rate");
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return Fail(error, "unsupported sample size");
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) return Fail(error, "data before format");
            const size_t step = static_cast<size_t>(bits / 8);
            const size_t count = avail / step;
            wav.samples.reserve(count);
            const uint8_t* p = bytes.data() + body;
            for (size_t i = 0; i < count; ++i, p += step) {
                int16_t s = 0;
                switch (bits) {
                    case 8:
                        s = static_cast<int16_t>((p[0] - 128) << 8);
                        break;
                    case 16:
                        s = static_cast<int16_t>(Le16(p));
                        break;
                    default:
                        s = static_cast<int16_t>(Le16(p + step - 2));
                        break;  // keep the top 16 bits
                }
                wav.samples.push_back(s);
            }
            return wav;
        }
        pos = body + avail + (avail & 1);  // chunks are padded to even sizes
    }
    return Fail(error, "no sample data");
}

std::optional<WavData> ReadWavFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return ParseWav(bytes, error);
}

}  // namespace kvo::sound
