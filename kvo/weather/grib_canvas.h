#pragma once
// The surface the weather overlay draws on: the few operations of the chart
// view's device context that the GRIB drawing uses, so the same drawing
// goes to the view's raster (GribDcCanvas) or to a recorder that tests and
// read-outs inspect (RecordingGribCanvas).
//
// Coordinates are the chart library's screen coordinates (drawing
// coordinates): x the pixel column from the view's left edge, y counted
// upward from the view's bottom edge. A text's reference point is its
// bottom-left corner: the text covers y .. y + its height.

#include <cstdint>
#include <string>

#include "platform/raster/dc.h"

class GribCanvas {
  public:
    virtual ~GribCanvas() = default;

    // The view's client area in pixels; every overlay stays within it.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Saves pens, brush, font and text modes; Restore puts them back.
    virtual void Save() = 0;
    virtual void Restore() = 0;

    virtual void SetPen(const kvo::raster::Pen& pen) = 0;
    virtual void SetBrush(const kvo::raster::Brush& brush) = 0;
    virtual void SetFont(const kvo::raster::Font& font) = 0;
    virtual void SetTextColour(uint32_t colour) = 0;
    // Text on a transparent background (true) or on the background colour.
    virtual void SetTransparentText(bool transparent) = 0;

    // A line with the pen, without its last pixel.
    virtual void Line(kvo::raster::Point from, kvo::raster::Point to) = 0;
    virtual void Polyline(const kvo::raster::Point* points, int count) = 0;
    // Filled with the brush, outlined with the pen.
    virtual void Polygon(const kvo::raster::Point* points, int count) = 0;
    // Rectangles run from (left, bottom) to (right, top), bottom below top.
    virtual void Rectangle(int left, int bottom, int right, int top) = 0;
    // The rectangle in one colour, without the pen.
    virtual void FillRect(int left, int bottom, int right, int top, uint32_t colour) = 0;

    // One line of text with its bottom-left corner at (x, y).
    virtual void Text(int x, int y, const std::string& text) = 0;
    // Lines split at "\n" with the top-left corner of the first at (x, top).
    virtual void TextBlock(int x, int top, const std::string& text) = 0;
    // Width and height of the text in the current font (all its lines).
    virtual kvo::raster::Size TextSize(const std::string& text) = 0;
};

// A font height in pixels for a size in points, on the 96 dots-per-inch
// screen the chart library assumes.
int GribFontPixels(double points);

// The canvas of the chart view's device context. The dc must already map
// drawing coordinates (the view sets its y-up mapping for the overlays);
// `width` and `height` are the client area's.
class GribDcCanvas : public GribCanvas {
  public:
    GribDcCanvas(kvo::raster::DC& dc, int width, int height);

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    void Save() override;
    void Restore() override;
    void SetPen(const kvo::raster::Pen& pen) override;
    void SetBrush(const kvo::raster::Brush& brush) override;
    void SetFont(const kvo::raster::Font& font) override;
    void SetTextColour(uint32_t colour) override;
    void SetTransparentText(bool transparent) override;
    void Line(kvo::raster::Point from, kvo::raster::Point to) override;
    void Polyline(const kvo::raster::Point* points, int count) override;
    void Polygon(const kvo::raster::Point* points, int count) override;
    void Rectangle(int left, int bottom, int right, int top) override;
    void FillRect(int left, int bottom, int right, int top, uint32_t colour) override;
    void Text(int x, int y, const std::string& text) override;
    void TextBlock(int x, int top, const std::string& text) override;
    kvo::raster::Size TextSize(const std::string& text) override;

  private:
    kvo::raster::DC& m_Dc;
    int m_Width, m_Height;
};
