#pragma once
// Builds AIS payloads bit by bit (standard bit 0 first) and armours them in
// the six-bit characters of "!AIVDM" sentences: for tests and benchmarks that
// need messages no receiver recorded.

#include <cstdint>
#include <string>
#include <vector>

class AisPayloadWriter {
  public:
    AisPayloadWriter& Put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) m_Bits.push_back((value >> i) & 1);
        return *this;
    }
    // Letters, digits and blanks, then at-sign fill to the field's width.
    AisPayloadWriter& PutText(const std::string& text, size_t chars) {
        for (size_t i = 0; i < chars; ++i) {
            const char c = i < text.size() ? text[i] : '@';
            Put(static_cast<uint32_t>(c >= 64 ? c - 64 : c), 6);
        }
        return *this;
    }
    // Zeros up to `total` bits.
    AisPayloadWriter& PadTo(size_t total) {
        if (m_Bits.size() < total) m_Bits.resize(total, 0);
        return *this;
    }
    // The armoured text; `fill` (when given) receives the fill bits added to
    // complete the last character.
    std::string Armour(int* fill = nullptr) const {
        std::vector<uint8_t> bits = m_Bits;
        const size_t pad = (6 - bits.size() % 6) % 6;
        if (fill) *fill = static_cast<int>(pad);
        bits.insert(bits.end(), pad, 0);
        std::string text;
        for (size_t i = 0; i < bits.size(); i += 6) {
            int v = 0;
            for (size_t b = 0; b < 6; ++b) v = (v << 1) | bits[i + b];
            text.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
        }
        return text;
    }

  private:
    std::vector<uint8_t> m_Bits;
};
