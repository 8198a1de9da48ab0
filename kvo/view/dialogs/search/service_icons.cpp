/*
 * Draws the icons of the port service chooser and of the tide station list in memory and registers
 * them with AddIcon under the ids those two forms use. AddServiceIcons is the way in: it walks the
 * chooser's service table, and for each port service a box in the colour of its number range is
 * drawn with letters taken from its label. The tide icon is drawn separately from fixed shapes. A
 * once flag keeps repeated calls from drawing again.
 */
#include "kvo/view/dialogs/search/service_icons.h"

#include <cctype>
#include <cmath>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "kvo/res/icons.h"
#include "kvo/view/dialogs/chartinfo/chart_info_icons.h"
#include "kvo/view/dialogs/search/port_services_form.h"
#include "platform/raster/dc.h"

namespace {

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Pen;
using kvo::raster::Raster;
using kvo::raster::Rgb;

constexpr int kN = IconImage::kSize;

// The service's letters: the initials of a label of several words, else the
// first two letters of its one word.
std::string Letters(const std::string& label) {
    std::istringstream words(label);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    std::string out;
    // A single word gives its first two letters: "marina" becomes "ma", then "MA" below.
    if (w.size() == 1) {
        out = w[0].substr(0, 2);
    } else {
        // At most three initials are taken, and a label without words leaves the result empty.
        // Reading w[i][0] is valid because the stream never yields an empty word.
        for (size_t i = 0; i < w.size() && out.size() < 3; ++i) out += w[i][0];
    }
    for (char& c : out)
        if (c != '.') c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The services' families share a colour: authorities, repairs, the shore,
// the marina, boat handling, the marina's facilities.
uint32_t FamilyColour(int service) {
    // The limits are tested in rising order, so each needs only its upper end: service 18 fails
    // the first three tests and takes the colour of 18 to 27.
    if (service <= 7) return Rgb(30, 60, 160);
    if (service <= 13) return Rgb(190, 90, 20);
    if (service <= 17) return Rgb(120, 40, 140);
    if (service <= 27) return Rgb(0, 120, 120);
    if (service <= 31) return Rgb(110, 80, 40);
    return Rgb(30, 120, 40);
}

IconImage ServiceIcon(int service, const std::string& label) {
    Raster r(kN, kN, kIconTransparent);
    DC dc(r);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(0, 0, 0)});
    dc.SelectBrush(Brush::SolidColour(FamilyColour(service)));
    dc.Rectangle(1, 1, kN - 1, kN - 1);
    const std::string letters = Letters(label);
    // Three letters get the smaller size so that they fit the same box as two.
    dc.SelectFont({"DejaVu Sans", letters.size() > 2 ? 10 : 13, 700, false});
    dc.SetTextColor(Rgb(255, 255, 255));
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    kvo::raster::LRect box{1, 1, kN - 1, kN - 1};
    dc.DrawText(letters, &box,
                kvo::raster::DT_CENTER | kvo::raster::DT_VCENTER | kvo::raster::DT_SINGLELINE);
    return IconFromRaster(r);
}

// A tide gauge: a wave over a staff.
IconImage TideIcon() {
    Raster r(kN, kN, kIconTransparent);
    DC dc(r);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(0, 0, 0)});
    dc.SelectBrush(Brush::SolidColour(Rgb(230, 240, 255)));
    dc.Rectangle(1, 1, kN - 1, kN - 1);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, Rgb(0, 60, 200)});
    for (int x = 3; x < kN - 3; ++x) {
        // The wave swings 6 pixels about y = 16, so it stays within 10 to 22, and repeats about
        // every 14 pixels (2 pi / 0.45). It starts at x = 3 with y = 16.
        const int y = 16 + static_cast<int>(std::lround(6 * std::sin((x - 3) * 0.45)));
        if (x == 3)
            dc.MoveTo(x, y);
        else
            dc.LineTo(x, y);
    }
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, Rgb(0, 0, 0)});
    dc.MoveTo(8, 5);
    dc.LineTo(8, 28);
    return IconFromRaster(r);
}

}  // namespace

void AddServiceIcons() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Service 41 is left out because the tide stations use kTideIcon instead of 303 + service.
        for (const CDlgPortServicesForm::Service& s : CDlgPortServicesForm::Services())
            if (s.service < CDlgPortServicesForm::kTideService)
                AddIcon(CDlgPortServicesForm::IconId(s.service), ServiceIcon(s.service, s.label));
        AddIcon(CDlgBestMatchesForm::kTideIcon, TideIcon());
    });
}
