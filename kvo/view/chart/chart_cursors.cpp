/*
 * Draws the chart's mouse cursors in code and keeps them for reuse. A table ties each resource
 * number to a shape and a size; a request finds its row, draws the picture the first time and
 * afterwards returns the stored cursor. Numbers outside the table share the arrow's row.
 */
#include "kvo/view/chart/chart_cursors.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <map>

namespace {

enum class Shape {
    kArrow,
    kInfo,
    kNavigationLine,
    kRangeBearing,
    kRouting,
    kWaypoint,
    kPick,
    kCopy
};

// Shape and size are separate, so one drawing serves several numbers: 206 and 212 are the same
// arrow at 32 and 48 pixels.
struct CursorRow {
    int id;
    Shape shape;
    int size;
};

constexpr CursorRow kCursors[] = {
    {202, Shape::kInfo, 32},     {203, Shape::kNavigationLine, 32}, {205, Shape::kRangeBearing, 32},
    {206, Shape::kArrow, 32},    {208, Shape::kRouting, 32},        {210, Shape::kWaypoint, 32},
    {211, Shape::kInfo, 48},     {212, Shape::kArrow, 48},          {213, Shape::kRouting, 48},
    {214, Shape::kWaypoint, 48}, {215, Shape::kNavigationLine, 48}, {216, Shape::kRangeBearing, 48},
    {245, Shape::kPick, 32},     {246, Shape::kPick, 32},           {247, Shape::kCopy, 32},
};

const CursorRow* FindRow(int id) {
    for (const CursorRow& row : kCursors)
        if (row.id == id) return &row;
    return nullptr;
}

// The arrow's outline, in 32ths of the side.
void DrawArrow(wxDC& dc, int n) {
    // Multiplying before dividing keeps the integer arithmetic from falling to 0: 22 / 32 gives 22
    // pixels at size 32 and 33 at size 48. The first corner is the tip, at the hot spot 0, 0.
    const wxPoint arrow[] = {{0, 0},
                             {0, n * 22 / 32},
                             {n * 6 / 32, n * 16 / 32},
                             {n * 11 / 32, n * 26 / 32},
                             {n * 14 / 32, n * 24 / 32},
                             {n * 9 / 32, n * 15 / 32},
                             {n * 16 / 32, n * 15 / 32}};
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawPolygon(7, arrow);
}

void DrawCross(wxDC& dc, int n) {
    const int c = n / 2;
    dc.DrawLine(c, 2, c, n - 2);
    dc.DrawLine(2, c, n - 2, c);
}

// The picture in black and white on a masked background; the hot spot is
// the tip of the arrow or the centre of the cross.
wxCursor MakeCursor(const CursorRow& row) {
    const int n = row.size, c = n / 2;
    wxBitmap bitmap(n, n, 24);
    {
        // The block ends the drawing context before the bitmap is converted, since a bitmap should
        // not be used elsewhere while selected into one.
        wxMemoryDC dc(bitmap);
        // This colour must equal the mask colour set below and must not be used in a picture, as
        // its pixels turn transparent.
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        dc.SetPen(wxPen(*wxBLACK, n >= 48 ? 2 : 1));
        // Without a fill, circles and rectangles leave the cross beneath them visible.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        switch (row.shape) {
            case Shape::kArrow:
                DrawArrow(dc, n);
                break;
            case Shape::kInfo:
                DrawArrow(dc, n);
                dc.SetTextForeground(*wxBLACK);
                dc.DrawText("?", n * 20 / 32, n * 14 / 32);
                break;
            case Shape::kNavigationLine:
                DrawCross(dc, n);
                dc.DrawLine(c, c, n - 2, n - 2);
                break;
            case Shape::kRangeBearing:
                DrawCross(dc, n);
                dc.DrawCircle(c, c, n / 4);
                break;
            case Shape::kRouting:
                DrawCross(dc, n);
                dc.DrawRectangle(c - n / 8, c - n / 8, n / 4, n / 4);
                break;
            case Shape::kWaypoint:
                DrawCross(dc, n);
                dc.SetBrush(*wxBLACK_BRUSH);
                dc.DrawCircle(c, c, n / 10);
                break;
            case Shape::kPick:
                DrawCross(dc, n);
                dc.DrawCircle(c, c, n / 6);
                dc.DrawCircle(c, c, n / 3);
                break;
            case Shape::kCopy:
                DrawCross(dc, n);
                // A small plus in the lower right corner, clear of the cross's centre.
                dc.DrawLine(n - 9, n - 5, n - 2, n - 5);
                dc.DrawLine(n - 5, n - 9, n - 5, n - 2);
                break;
        }
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(255, 0, 255);
    const bool tip = row.shape == Shape::kArrow || row.shape == Shape::kInfo;
    // The hot spot travels as image options, so it must be set before the cursor is built from the
    // image.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, tip ? 0 : c);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, tip ? 0 : c);
    return wxCursor(image);
}

}  // namespace

const wxCursor& ChartCursor(int id) {
    static std::map<int, wxCursor> made;
    const CursorRow* row = FindRow(id);
    // The row is used unchecked from here on, so 206 must stay in the table.
    if (!row) row = FindRow(206);
    auto it = made.find(row->id);
    // Stored under the row's number, not the one asked for, so unknown numbers don't each add an
    // arrow. Map entries stay in place as others are added, which keeps returned references valid.
    if (it == made.end()) it = made.emplace(row->id, MakeCursor(*row)).first;
    return it->second;
}

int ChartCursorSize(int id) {
    const CursorRow* row = FindRow(id);
    return row ? row->size : 0;
}
