#pragma once
// An off-screen raster of 32-bit pixels, the surface every chart and overlay
// drawing goes to before the view copies it to its window.
//
// Colours at the interface are colour values with red in the low byte
// (0x00BBGGRR). Inside, each pixel is stored as 0x00RRGGBB (Cairo's RGB24
// layout) so that Cairo and the window toolkit can read the rows directly;
// the bitwise raster operations give the same result in either layout. The
// top byte of a stored pixel is unused and may hold anything.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kvo::raster {

constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int RedOf(uint32_t c) {
    return c & 0xff;
}
constexpr int GreenOf(uint32_t c) {
    return (c >> 8) & 0xff;
}
constexpr int BlueOf(uint32_t c) {
    return (c >> 16) & 0xff;
}

// Colour value (0x00BBGGRR) <-> stored pixel (0x00RRGGBB).
constexpr uint32_t ToPixel(uint32_t colour) {
    return ((colour & 0xff) << 16) | (colour & 0xff00) | ((colour >> 16) & 0xff);
}
constexpr uint32_t ToColour(uint32_t pixel) {
    return ToPixel(pixel);
}

inline constexpr uint32_t kPixelMask = 0x00ffffff;

// Device rectangle: left and top inside, right and bottom outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    Rect Intersect(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    Rect Union(const Rect& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    bool operator==(const Rect&) const = default;
};

class Raster {
  public:
    Raster() = default;
    Raster(int width, int height, uint32_t colour = 0);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Rect Bounds() const { return {0, 0, m_Width, m_Height}; }
    // Rows follow each other without padding: Stride() == 4 * Width().
    int Stride() const { return m_Width * 4; }
    uint32_t* Row(int y) { return m_Pixels.data() + static_cast<size_t>(y) * m_Width; }
    const uint32_t* Row(int y) const { return m_Pixels.data() + static_cast<size_t>(y) * m_Width; }
    uint32_t* Data() { return m_Pixels.data(); }
    const uint32_t* Data() const { return m_Pixels.data(); }

    // Colour values; outside the raster Pixel gives 0xFFFFFFFF (CLR_INVALID).
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t colour);
    void Fill(uint32_t colour);
    // New size; the content is cleared to the colour.
    void Resize(int width, int height, uint32_t colour = 0);

    // The part changed since the last TakeDamage, for copying to the window.
    void AddDamage(const Rect& r) { m_Damage = m_Damage.Union(r.Intersect(Bounds())); }
    Rect TakeDamage() {
        const Rect d = m_Damage;
        m_Damage = {};
        return d;
    }
    Rect Damage() const { return m_Damage; }

    // Same size and colours (the unused top byte of each pixel, which Cairo
    // may set, does not count).
    bool SamePixels(const Raster& o) const;

  private:
    int m_Width = 0, m_Height = 0;
    std::vector<uint32_t> m_Pixels;
    Rect m_Damage;
};

}  // namespace kvo::raster
