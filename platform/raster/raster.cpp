#include "platform/raster/raster.h"

namespace kvo::raster {

Raster::Raster(int width, int height, uint32_t colour) {
    Resize(width, height, colour);
}

uint32_t Raster::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xffffffffu;
    return ToColour(Row(y)[x]);
}

void Raster::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = ToPixel(colour) & kPixelMask;
    AddDamage({x, y, x + 1, y + 1});
}

void Raster::Fill(uint32_t colour) {
    std::fill(pixels_.begin(), pixels_.end(), ToPixel(colour) & kPixelMask);
    AddDamage(Bounds());
}

bool Raster::SamePixels(const Raster& o) const {
    if (width_ != o.width_ || height_ != o.height_) return false;
    for (size_t i = 0; i < pixels_.size(); ++i)
        if ((pixels_[i] ^ o.pixels_[i]) & kPixelMask) return false;
    return true;
}

void Raster::Resize(int width, int height, uint32_t colour) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * height_, ToPixel(colour) & kPixelMask);
    damage_ = Bounds();
}

}  // namespace kvo::raster
