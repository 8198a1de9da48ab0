#pragma once
// The test double of the overlay's surface: it keeps every figure and text
// in order with the pen, brush, font and colour it was drawn with, so tests
// read what the overlay drew without looking at pixels. Texts measure as
// 6 pixels a character and the font's height a line.

#include <string>
#include <vector>

#include "kvo/weather/grib_canvas.h"

struct GribDrawOp {
    enum Kind { kLine, kPolyline, kPolygon, kRectangle, kFill, kText, kTextBlock };
    Kind m_Kind = kLine;
    kvo::raster::Pen m_Pen;
    kvo::raster::Brush m_Brush;
    kvo::raster::Font m_Font;
    uint32_t m_Colour = 0;  // the fill colour, or the text colour
    bool m_TransparentText = false;
    // Lines: from, to; rectangles and fills: (left, bottom), (right, top);
    // texts: the reference point.
    std::vector<kvo::raster::Point> m_Points;
    std::string m_Text;
};

class RecordingGribCanvas : public GribCanvas {
  public:
    RecordingGribCanvas(int width, int height) : m_Width(width), m_Height(height) {}

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    void Save() override;
    void Restore() override;
    void SetPen(const kvo::raster::Pen& pen) override { m_State.pen = pen; }
    void SetBrush(const kvo::raster::Brush& brush) override { m_State.brush = brush; }
    void SetFont(const kvo::raster::Font& font) override { m_State.font = font; }
    void SetTextColour(uint32_t colour) override { m_State.text_colour = colour; }
    void SetTransparentText(bool transparent) override { m_State.transparent = transparent; }
    void Line(kvo::raster::Point from, kvo::raster::Point to) override;
    void Polyline(const kvo::raster::Point* points, int count) override;
    void Polygon(const kvo::raster::Point* points, int count) override;
    void Rectangle(int left, int bottom, int right, int top) override;
    void FillRect(int left, int bottom, int right, int top, uint32_t colour) override;
    void Text(int x, int y, const std::string& text) override;
    void TextBlock(int x, int top, const std::string& text) override;
    kvo::raster::Size TextSize(const std::string& text) override;

    const std::vector<GribDrawOp>& Ops() const { return m_Ops; }
    void Clear() { m_Ops.clear(); }
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;
    // Whether every Save was matched by a Restore.
    bool Balanced() const { return m_Saved.empty(); }

  private:
    struct State {
        kvo::raster::Pen pen;
        kvo::raster::Brush brush;
        kvo::raster::Font font;
        uint32_t text_colour = 0;
        bool transparent = false;
    };
    GribDrawOp Op(GribDrawOp::Kind kind) const;

    int m_Width, m_Height;
    State m_State;
    std::vector<State> m_Saved;
    std::vector<GribDrawOp> m_Ops;
};
