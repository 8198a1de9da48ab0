#pragma once
// A device context on a Raster with the drawing operations the chart view's
// overlays use: pens, brushes, fonts, lines, rectangles, ellipses, pies,
// polygons, text, clipping, saved states, logical-to-device mapping (the
// view's y-up mapping among them) and the sixteen binary raster operations
// and the ternary operations of block copies, each exact per pixel.
//
// How a figure is drawn: its device-pixel coverage is found first (Bresenham
// for thin lines, plain spans for rectangles, Cairo without anti-aliasing
// for the rest and for text) as a mask of spans, then the raster operation
// is applied to each covered pixel with the pen or brush colour. A pixel is
// covered once per figure part (fill, then outline), so drawing any figure
// twice with R2_XORPEN or R2_NOTXORPEN gives the raster back unchanged.
// Masks of figures and texts repeated at other places are cached by shape.
//
// As on the platform this replaces: a rectangle or ellipse covers its left
// and top edge but not its right and bottom edge; a line leaves out its last
// pixel; styled pens wider than one pixel draw solid; the gaps of styled
// pens and of hatch brushes take the background colour in OPAQUE mode;
// text is written with the plain copy whatever the binary raster operation
// (callers that need removable labels copy them with SRCINVERT); pen widths
// are device pixels (0 means 1).
//
// Dcs of their own may draw figures on several threads at once, each on a
// raster no other thread touches meanwhile; text is drawn on the UI thread
// only (the fonts are made once and shared).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/raster.h"

namespace kvo::raster {

// Binary raster operations (foreground mix) of pens and brushes.
enum Rop2 : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// Ternary raster operations of BitBlt and PatBlt: the truth table of the
// pattern (brush), source and destination bits, as its 8-bit index.
enum Rop3 : uint32_t {
    BLACKNESS = 0x00,
    NOTSRCERASE = 0x11,  // not (source or destination)
    NOTSRCCOPY = 0x33,
    SRCERASE = 0x44,  // source and not destination
    DSTINVERT = 0x55,
    PATINVERT = 0x5a,
    SRCINVERT = 0x66,  // source xor destination
    SRCAND = 0x88,
    MERGEPAINT = 0xbb,  // not source or destination
    MERGECOPY = 0xc0,   // pattern and source
    SRCCOPY = 0xcc,
    SRCPAINT = 0xee,
    PATCOPY = 0xf0,
    PATPAINT = 0xfb,
    WHITENESS = 0xff,
};

enum PenStyle : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,  // solid, kept inside the bounding box of closed figures
};

enum HatchStyle : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,  // down from left to right
    HS_BDIAGONAL = 3,  // up from left to right
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

enum MapMode : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };

// Text alignment of TextOut (the reference point's place on the text).
enum TextAlign : unsigned {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

// DrawText formats.
enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
};

struct Pen {
    PenStyle style = PS_SOLID;
    int width = 1;
    uint32_t colour = 0;
};

struct Brush {
    enum Kind { Solid, Hatched, Hollow };
    Kind kind = Solid;
    HatchStyle hatch = HS_HORIZONTAL;
    uint32_t colour = Rgb(255, 255, 255);

    static Brush SolidColour(uint32_t c) { return {Solid, HS_HORIZONTAL, c}; }
    static Brush Hatch(HatchStyle h, uint32_t c) { return {Hatched, h, c}; }
    static Brush None() { return {Hollow, HS_HORIZONTAL, 0}; }
};

struct Font {
    std::string face = "Arial";  // any installed face; fontconfig picks the nearest
    int height = 12;             // pixels; negative values count the same as positive
    int weight = 400;            // 100..900; 600 and above draw bold
    bool italic = false;
    bool operator==(const Font&) const = default;
};

// Loads the font configuration text is drawn with (fontconfig's), once for
// the process; the first text drawn would otherwise wait for it.
void PrepareTextDrawing();
// Makes the printable glyphs of `fonts` on a thread of its own, while the
// caller goes on: a font's first text would otherwise wait for its glyphs
// (milliseconds a font), and a text that needs one meanwhile waits only for
// that glyph.
void PrepareFonts(std::vector<Font> fonts);

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};

// Logical rectangle (as the caller's mapping counts it).
struct LRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const LRect&) const = default;
};

class MaskCache;

class DC {
  public:
    explicit DC(Raster& raster);
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    Raster& Target() { return *m_Raster; }

    // --- Objects: each Select returns the one it replaces.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const { return m_State.pen; }
    const Brush& CurrentBrush() const { return m_State.brush; }
    const Font& CurrentFont() const { return m_State.font; }

    // --- Modes and colours (each returns the previous value).
    int SetROP2(int rop);
    int GetROP2() const { return m_State.rop2; }
    int SetBkMode(int mode);
    uint32_t SetBkColor(uint32_t colour);
    uint32_t SetTextColor(uint32_t colour);
    unsigned SetTextAlign(unsigned align);

    // --- Mapping: device = (logical - window origin) x viewport extent /
    // window extent + viewport origin. MM_ISOTROPIC keeps one scale on both
    // axes (the smaller), with the signs of the extents.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_State.mapMode; }
    Size SetWindowExt(int cx, int cy);
    Size SetViewportExt(int cx, int cy);
    Point SetWindowOrg(int x, int y);
    Point SetViewportOrg(int x, int y);
    Size GetWindowExt() const { return {m_State.winExtX, m_State.winExtY}; }
    Size GetViewportExt() const { return {m_State.vpExtX, m_State.vpExtY}; }
    Point GetViewportOrg() const { return {m_State.vpOrgX, m_State.vpOrgY}; }
    // The chart view's mapping: logical y counted upward from the bottom of a
    // device area `height` pixels high (library screen coordinates).
    void SetYUpMapping(int height);
    void DPtoLP(Point* points, int count = 1) const;
    void LPtoDP(Point* points, int count = 1) const;

    // --- Clipping, in logical coordinates like the drawing; the clip is a
    // rectangle, always taken within the raster's size of the moment (a dc
    // stays right when its raster is resized).
    void IntersectClipRect(int left, int top, int right, int bottom);
    void SelectClipRect(const Rect& device);  // device pixels
    void ResetClip();
    Rect ClipBox() const;  // device pixels, within the raster

    // --- Saved states: SaveDC returns the state's number (from 1);
    // RestoreDC(n) goes back to state n, RestoreDC(-1) to the last one.
    int SaveDC();
    bool RestoreDC(int saved);

    // --- Figures (logical coordinates).
    Point MoveTo(int x, int y);
    void LineTo(int x, int y);
    Point CurrentPosition() const { return m_State.pos; }
    void Polyline(const Point* points, int count);
    void Polygon(const Point* points, int count);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    // The figure within the box, counter-clockwise as seen on the device from the
    // ray through (x1, y1) to the ray through (x2, y2), about the box centre.
    void Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void FillRect(const LRect& r, const Brush& brush);  // plain copy of the brush
    void FillSolidRect(const LRect& r, uint32_t colour);
    void InvertRect(const LRect& r);
    uint32_t SetPixel(int x, int y, uint32_t colour);
    uint32_t GetPixel(int x, int y) const;

    // --- Text.
    void TextOut(int x, int y, const std::string& text);
    Size GetTextExtent(const std::string& text);
    // Lines split at "\n"; DT_CALCRECT only measures, widening and heightening r.
    // Returns the height of the text in logical units.
    int DrawText(const std::string& text, LRect* r, unsigned format);

    // --- Block transfers (logical coordinates of each dc). The copy is the
    // size of the destination rectangle in device pixels; rows run upside
    // down when the two mappings point y opposite ways.
    void BitBlt(int x, int y, int width, int height, const DC& source, int xs, int ys,
                uint32_t rop);
    void PatBlt(int x, int y, int width, int height, uint32_t rop);

  private:
    static constexpr Rect kNoClip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        int rop2 = R2_COPYPEN;
        int bkMode = OPAQUE;
        uint32_t bkColour = Rgb(255, 255, 255);
        uint32_t textColour = 0;
        unsigned textAlign = TA_LEFT | TA_TOP;
        int mapMode = MM_TEXT;
        int winOrgX = 0, winOrgY = 0, vpOrgX = 0, vpOrgY = 0;
        int winExtX = 1, winExtY = 1, vpExtX = 1, vpExtY = 1;
        Rect clip;
        Point pos;
    };

    struct DevPoint {
        double x, y;
    };
    DevPoint ToDevice(int x, int y) const;
    Point ToDeviceInt(int x, int y) const;
    double ScaleX() const;
    double ScaleY() const;
    void DrawThinLine(Point a, Point b, int& styleCounter);
    void DrawWidePath(const std::vector<Point>& devPts, bool closed);
    void FillDevicePolygon(const std::vector<Point>& devPts, const Brush& brush);
    void DrawEllipticFigure(int kind, int left, int top, int right, int bottom, int x1, int y1,
                            int x2, int y2);

    Raster* m_Raster;
    State m_State;
    std::vector<State> m_Saved;
    std::unique_ptr<MaskCache> m_Cache;
};

}  // namespace kvo::raster
