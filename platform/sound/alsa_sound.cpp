#include "platform/sound/alsa_sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace kvo::sound {
namespace {

constexpr int kToneRate = 44100;
// The longest stretch of a tone that is sounded; a longer tone is silent for
// the rest of its time.
constexpr int kLongestToneMs = 60000;

// The library writes a line of its own at every failed open, hundreds an
// hour without a device; the one line below says all there is to say.
void QuietLibraryError(const char*, int, const char*, int, const char*, ...) {}

void ReportOnce(const char* what, int err) {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
        std::fprintf(stderr, "[sound] %s: %s (sounds are silent)\n", what, snd_strerror(err));
}

// Plays interleaved samples to their end, or until `cancelled` says so.
bool PlayBlocking(const int16_t* samples, size_t frames, int channels, int rate,
                  const std::function<bool()>& cancelled) {
    snd_pcm_t* pcm = nullptr;
    // Non-blocking open: a device held by another program must not hang us.
    int err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
        ReportOnce("no sound device", err);
        return false;
    }
    snd_pcm_nonblock(pcm, 0);
    err =
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1, 100000);
    if (err < 0) {
        ReportOnce("sound device refuses the format", err);
        snd_pcm_close(pcm);
        return false;
    }
    const size_t chunk = 1024;
    size_t done = 0;
    bool ok = true;
    while (done < frames) {
        if (cancelled && cancelled()) {
            snd_pcm_drop(pcm);
            snd_pcm_close(pcm);
            return true;
        }
        const size_t n = std::min(chunk, frames - done);
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples + done * channels, n);
        if (written < 0) written = snd_pcm_recover(pcm, static_cast<int>(written), 1);
        if (written < 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(written);
    }
    if (ok) snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
    return ok;
}

}  // namespace

std::vector<int16_t> MakeTone(int hz, int ms, int rate) {
    const int sounded = std::min(ms, kLongestToneMs);
    const size_t count = sounded > 0 ? static_cast<size_t>(int64_t(rate) * sounded / 1000) : 0;
    const size_t fade = std::min<size_t>(count / 2, static_cast<size_t>(rate / 500));
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < fade) gain = double(i) / fade;
        if (count - i <= fade) gain = double(count - i - 1) / fade;
        samples[i] = static_cast<int16_t>(12000.0 * gain *
                                          std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    }
    return samples;
}

AlsaSound::AlsaSound() : m_Worker([this] { AsyncLoop(); }) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(&QuietLibraryError); });
}

AlsaSound::~AlsaSound() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        ++m_Generation;
    }
    m_Wake.notify_all();
    m_Worker.join();
}

void AlsaSound::AsyncLoop() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || m_Pending.has_value(); });
        if (m_Stopping) return;
        WavData wav = std::move(*m_Pending);
        m_Pending.reset();
        const unsigned mine = m_Generation;
        lock.unlock();
        PlayBlocking(wav.samples.data(), wav.samples.size() / wav.channels, wav.channels, wav.rate,
                     [this, mine] { return m_Generation != mine; });
        lock.lock();
    }
}

bool AlsaSound::PlayFileAsync(const std::filesystem::path& file) {
    std::string error;
    auto wav = ReadWavFile(file, &error);
    if (!wav) return false;
    {
        std::lock_guard lock(m_Mutex);
        m_Pending = std::move(wav);
        ++m_Generation;  // cuts off a sound still playing
    }
    m_Wake.notify_all();
    return true;
}

bool AlsaSound::PlayFileSync(const std::filesystem::path& file) {
    std::string error;
    auto wav = ReadWavFile(file, &error);
    if (!wav) return false;
    return PlayBlocking(wav->samples.data(), wav->samples.size() / wav->channels, wav->channels,
                        wav->rate, nullptr);
}

void AlsaSound::Tone(int hz, int ms) {
    if (ms <= 0) return;
    const auto start = std::chrono::steady_clock::now();
    if (hz >= 37 && hz <= 20000) {
        const auto samples = MakeTone(hz, ms, kToneRate);
        PlayBlocking(samples.data(), samples.size(), 1, kToneRate, nullptr);
    }
    std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
}

bool AlsaSound::PlayPcmSync(const std::vector<int16_t>& samples, int rate) {
    return PlayBlocking(samples.data(), samples.size(), 1, rate, nullptr);
}

void AlsaSound::Pause(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<std::string> AlsaSound::OutputDevices() {
    std::vector<std::string> names;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        char* name = nullptr;
        if (snd_card_get_name(card, &name) == 0 && name) {
            names.emplace_back(name);
            free(name);
        }
    }
    return names;
}

}  // namespace kvo::sound
