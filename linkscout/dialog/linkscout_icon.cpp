#include "linkscout/dialog/linkscout_icon.h"

#include <wx/dcmemory.h>

#include <cmath>

namespace linkscout {

wxBitmap LinkscoutIconImage(int size) {
    wxBitmap bmp(size, size, 24);
    wxMemoryDC dc(bmp);
    const double u = size / 32.0;
    auto at = [u](double v) { return static_cast<int>(std::lround(v * u)); };
    dc.SetBackground(wxBrush(wxColour(236, 236, 232)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(20, 40, 80)));
    dc.SetBrush(wxBrush(wxColour(30, 80, 150)));
    dc.DrawRoundedRectangle(0, 0, size, size, std::max(2, at(5)));
    // The connector's shell: a trapezoid, wider at the top as a D-sub's is.
    const wxPoint shell[] = {{at(4), at(9)}, {at(28), at(9)}, {at(25), at(23)}, {at(7), at(23)}};
    dc.SetPen(wxPen(*wxWHITE, std::max(1, at(2))));
    dc.SetBrush(wxBrush(wxColour(20, 50, 100)));
    dc.DrawPolygon(4, shell);
    // Five pins above, four below.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(250, 210, 60)));
    const int pin = std::max(1, at(1.5));
    for (int i = 0; i < 5; ++i) dc.DrawCircle(at(8 + 4 * i), at(13.5), pin);
    for (int i = 0; i < 4; ++i) dc.DrawCircle(at(10 + 4 * i), at(18.5), pin);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

wxIconBundle LinkscoutIcons() {
    wxIconBundle icons;
    for (int size : {16, 32, 48}) {
        wxIcon icon;
        icon.CopyFromBitmap(LinkscoutIconImage(size));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace linkscout
