// Recorded-word voices: wave files below the data root's Media/Sounds/TTS,
// one per spoken number ("COG_ANNA_60.wav") or phrase
// ("COG_ANNA_OnCourse.wav"), offered beside the system voice.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kvo/core/speech/speech_channel.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"

namespace {

constexpr const char* kVoiceFolder = "Media/Sounds/TTS/";
// While scanning, a voice's data packs count, largest and smallest number.
constexpr int kCountUnit = 1000000;
constexpr int kLargestUnit = 1000;
constexpr int kLargestNumber = 999;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void RemoveAll(std::string& text, const std::string& part) {
    if (part.empty()) return;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// A path below the voices' folder of the data root the program found at
// start. Looking for voices never asks the user for a data root: without
// one there are none.
std::string VoicePath(const std::string& name) {
    const std::string root = kvo::util::CachedDataRoot();
    if (root.empty()) return "";
    return CUtils::ResolveNoCase(root + "/", std::string(kVoiceFolder) + name);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string CSpeechChannel::VoiceNameOf(const std::string& file_name) const {
    const size_t start = m_FilePrefix.size();
    if (file_name.size() <= start) return "";
    const size_t end = file_name.find('_', start + 1);
    if (end == std::string::npos) return "";
    return file_name.substr(start, end - start);
}

int CSpeechChannel::ParseWaveFileNumber(const std::string& file_name) const {
    std::string name = file_name;
    RemoveAll(name, ".WAV");
    RemoveAll(name, m_FilePrefix);
    const size_t bar = name.find('_');
    if (bar == std::string::npos) return -1;
    std::string rest = name.substr(bar + 1);
    const int n = std::atoi(rest.c_str());
    rest.erase(0, rest.find_first_not_of('0'));
    if (rest.empty()) rest = "0";
    return rest == std::to_string(n) ? n : -1;
}

void CSpeechChannel::FindVoices() {
    if (!m_VoiceList.has_window) return;
    VoiceList& list = m_VoiceList;
    list.items.clear();
    list.items.push_back({kSystemVoiceName, 0});

    const std::string folder = VoicePath("");
    const std::string prefix = Upper(m_FilePrefix);
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file(ec)) names.push_back(Upper(entry.path().filename().string()));
        // The list's order does not hang on the folder's.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (name.rfind(prefix, 0) != 0 || !EndsWith(name, ".WAV")) continue;
            const std::string voice = VoiceNameOf(name);
            const int number = ParseWaveFileNumber(name);
            // The packing holds the numbers 0 to 999 only.
            if (voice.empty() || number < 0 || number > kLargestNumber) continue;
            const int i = list.Find(voice);
            if (i < 0) {
                list.items.push_back({voice, kCountUnit + kLargestUnit * number + number});
                continue;
            }
            int& data = list.items[i].data;
            const int count = data / kCountUnit + 1;
            const int largest = std::max(data % kCountUnit / kLargestUnit, number);
            const int smallest = std::min(data % kLargestUnit, number);
            data = count * kCountUnit + largest * kLargestUnit + smallest;
        }
    }
    for (size_t i = 1; i < list.items.size(); ++i) {
        int& data = list.items[i].data;
        const int count = data / kCountUnit;
        const int spread = data % kCountUnit / kLargestUnit - data % kLargestUnit;
        // One numbered file gives no spacing: every value then names it by step 1.
        data = count > 1 ? spread / (count - 1) : 1;
    }
    const int saved = list.Find(m_VoiceName);
    list.selection = saved < 0 ? 0 : saved;
    m_nStep = list.items[list.selection].data;
    m_VoiceName = list.items[list.selection].text;
    list.enabled = list.items.size() > 1;
}

void CSpeechChannel::RefreshVoiceName() {
    if (m_VoiceList.has_window && m_VoiceList.selection >= 0)
        m_VoiceName = m_VoiceList.SelectedText();
}

std::string CSpeechChannel::NumberWaveFile(float value) {
    if (m_nStep == 0) m_nStep = 1;
    const int n = CUtils::RoundToIntF(value / static_cast<float>(m_nStep)) * m_nStep;
    return VoicePath(StrPrintf("%s%s_%i.wav", m_FilePrefix.c_str(), m_VoiceName.c_str(), n));
}

std::string CSpeechChannel::PhraseWaveFile(const std::string& phrase) const {
    std::string words = phrase;
    RemoveAll(words, "_");
    RemoveAll(words, " ");
    return VoicePath(
        StrPrintf("%s%s_%s.wav", m_FilePrefix.c_str(), m_VoiceName.c_str(), words.c_str()));
}
