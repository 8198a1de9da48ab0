#pragma once
// The surface the polar diagram draws on: the few drawing operations it
// uses, so the same drawing goes to the Wind Polars window's raster
// (PolarDcCanvas) or to a recorder that tests inspect
// (RecordingPolarCanvas). Coordinates are the drawing area's pixels, y
// counting down from its top edge.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster/dc.h"

class PolarCanvas {
  public:
    virtual ~PolarCanvas() = default;
    virtual void SetPen(const kvo::raster::Pen& pen) = 0;
    virtual void SetBrush(const kvo::raster::Brush& brush) = 0;
    virtual void SetFont(const kvo::raster::Font& font) = 0;
    // Drawing outside the rectangle is cut off.
    virtual void Clip(const kvo::raster::LRect& r) = 0;
    virtual void Line(kvo::raster::Point from, kvo::raster::Point to) = 0;
    // Filled with the brush, outlined with the pen.
    virtual void Polygon(const std::vector<kvo::raster::Point>& points) = 0;
    virtual void Rectangle(const kvo::raster::LRect& r) = 0;
    virtual void Circle(kvo::raster::Point centre, int radius) = 0;
    virtual void FillRect(const kvo::raster::LRect& r, uint32_t colour) = 0;
    // Lines split at "\n" on a transparent background, in `colour`, the
    // block's top-left corner (or top-right with `right`) at (x, y).
    virtual void Text(int x, int y, const std::string& text, bool right, uint32_t colour) = 0;
    // Width and height of the text's lines in the current font.
    virtual kvo::raster::Size TextSize(const std::string& text) = 0;
};

// The canvas of a device context in its plain pixel mapping.
class PolarDcCanvas : public PolarCanvas {
  public:
    explicit PolarDcCanvas(kvo::raster::DC& dc);
    ~PolarDcCanvas() override;
    void SetPen(const kvo::raster::Pen& pen) override;
    void SetBrush(const kvo::raster::Brush& brush) override;
    void SetFont(const kvo::raster::Font& font) override;
    void Clip(const kvo::raster::LRect& r) override;
    void Line(kvo::raster::Point from, kvo::raster::Point to) override;
    void Polygon(const std::vector<kvo::raster::Point>& points) override;
    void Rectangle(const kvo::raster::LRect& r) override;
    void Circle(kvo::raster::Point centre, int radius) override;
    void FillRect(const kvo::raster::LRect& r, uint32_t colour) override;
    void Text(int x, int y, const std::string& text, bool right, uint32_t colour) override;
    kvo::raster::Size TextSize(const std::string& text) override;

  private:
    kvo::raster::DC& m_Dc;
    int m_Saved;
};

// Keeps every operation, with the pen and brush in force, for tests.
class RecordingPolarCanvas : public PolarCanvas {
  public:
    struct Op {
        enum Kind { kLine, kPolygon, kRectangle, kCircle, kFill, kText } kind;
        std::vector<kvo::raster::Point> points;  // line ends, polygon, circle centre
        kvo::raster::LRect rect;
        int radius = 0;
        uint32_t colour = 0;  // fill and text colour
        std::string text;
        bool right = false;
        kvo::raster::Pen pen;
        kvo::raster::Brush brush;
        kvo::raster::Font font;
    };
    void SetPen(const kvo::raster::Pen& pen) override { m_Pen = pen; }
    void SetBrush(const kvo::raster::Brush& brush) override { m_Brush = brush; }
    void SetFont(const kvo::raster::Font& font) override { m_Font = font; }
    void Clip(const kvo::raster::LRect& r) override { clip = r; }
    void Line(kvo::raster::Point from, kvo::raster::Point to) override;
    void Polygon(const std::vector<kvo::raster::Point>& points) override;
    void Rectangle(const kvo::raster::LRect& r) override;
    void Circle(kvo::raster::Point centre, int radius) override;
    void FillRect(const kvo::raster::LRect& r, uint32_t colour) override;
    void Text(int x, int y, const std::string& text, bool right, uint32_t colour) override;
    // Seven pixels a character, thirteen a line.
    kvo::raster::Size TextSize(const std::string& text) override;

    std::vector<Op> ops;
    kvo::raster::LRect clip;

  private:
    Op Make(Op::Kind kind) const;
    kvo::raster::Pen m_Pen;
    kvo::raster::Brush m_Brush;
    kvo::raster::Font m_Font;
};
