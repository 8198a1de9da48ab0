/*
 * Pixels are converted from colour values on the way in and back on the way out, and each change
 * made here is recorded as damage for the next copy to the window.
 */
#include "platform/raster/raster.h"

#include "platform/raster/large_pages.h"

namespace kvo::raster {

Raster::Raster(int width, int height, uint32_t colour) {
    Resize(width, height, colour);
}

uint32_t Raster::Pixel(int x, int y) const {
    // Converted colours have a zero top byte, so no real pixel can equal this value.
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return 0xffffffffu;
    return ToColour(Row(y)[x]);
}

void Raster::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    Row(y)[x] = ToPixel(colour) & kPixelMask;
    AddDamage({x, y, x + 1, y + 1});
}

void Raster::Fill(uint32_t colour) {
    std::fill(m_Pixels.begin(), m_Pixels.end(), ToPixel(colour) & kPixelMask);
    AddDamage(Bounds());
}

bool Raster::SamePixels(const Raster& o) const {
    if (m_Width != o.m_Width || m_Height != o.m_Height) return false;
    for (size_t i = 0; i < m_Pixels.size(); ++i)
        if ((m_Pixels[i] ^ o.m_Pixels[i]) & kPixelMask) return false;
    return true;
}

void Raster::Resize(int width, int height, uint32_t colour) {
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    const size_t pixels = static_cast<size_t>(m_Width) * m_Height;
    // This has to precede the assignment, which first writes the memory and then fits without
    // reallocating.
    MakeRoomInLargePages(m_Pixels, pixels);
    m_Pixels.assign(pixels, ToPixel(colour) & kPixelMask);
    // Replaced rather than merged, as older damage may lie outside the new size.
    m_Damage = Bounds();
}

}  // namespace kvo::raster
