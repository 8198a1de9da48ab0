// The quick-info text of the objects near a point, and the box's place.

#include "kvo/view/quickinfo/quick_info_form.h"

#include <cstring>

#include "chartlib/ovlib.h"
#include "kvo/core/util/text_edit.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"
#include "kvo/view/scale/chart_scale_ctl.h"

using kvo::raster::Rgb;

const cQuickInfoForm::Style cQuickInfoForm::kNotice{
    Rgb(0, 0, 255), Rgb(255, 255, 153), {"Tahoma", -11, 400, false}};
const cQuickInfoForm::Style cQuickInfoForm::kAlarm{
    Rgb(255, 255, 0), Rgb(255, 0, 0), {"Tahoma", -16, 700, false}};
const cQuickInfoForm::Style cQuickInfoForm::kChartInformation{
    Rgb(0, 0, 0), Rgb(200, 200, 200), {"Arial", -12, 700, false}};

namespace {

enum : int {
    kStreamStationString = 35688,
    kClickForGraphString = 35689,
    kMagneticVariationString = 35690,
    kUnknownString = 36234,
    kTextMissingString = 37167,
};

constexpr int kQuickInfoClasses = 0x11839;
constexpr int kCapacity = 50;
constexpr size_t kTextLimit = 1999;
constexpr int kWideText = 500;

template <size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// The object's name attribute (80) as its prefix and value; `fallback` when
// it cannot be read.
std::string NameOf(ovExpandedObject* x, bool expanded, int valueSize) {
    if (!expanded) return ResString(kUnknownString);
    ovAttribute a{};
    if (!ovExpandSelectedAttribute(x, 80, &a)) return "";
    std::string buffer(static_cast<size_t>(valueSize), '\0');
    std::snprintf(buffer.data(), buffer.size(), "%s", Field(a.prefix).c_str());
    ovReadAttrValString(&a, buffer.data(), valueSize, 1);
    return std::string(buffer.c_str());
}

void TrimLeft(std::string& s, char c) {
    s.erase(0, s.find_first_not_of(c) == std::string::npos ? s.size() : s.find_first_not_of(c));
}

}  // namespace

const cQuickInfoForm::Style& cQuickInfoForm::CurrentStyle() const {
    if (m_bNotice) return kNotice;
    if (m_bAlarm) return kAlarm;
    return kChartInformation;
}

bool cQuickInfoForm::BuildText(int x, int y, int64_t utcTime) {
    m_Text.clear();
    std::string t;
    ovSetSimplifiedInfoState(1);
    ovNearObject e[kCapacity];
    const int n = ovFindNear(kQuickInfoClasses, x, y, e);
    if (n <= 0) return false;
    // Both passes run over every entry found; the filter empties some.
    CChartInfoTree().FilterNearObjects(e, n);

    for (int i = 0; i < n; ++i) {
        char work[50], text[1000];
        if (!ovFastObjInfo(&e[i], sizeof work, work, text, sizeof text)) continue;
        t += std::string(text, strnlen(text, sizeof text)) + "------------------------\n";
        ovExpandedObject xo{};
        const bool expanded = ovExpandObject(&e[i], &xo) != 0;
        if (e[i].level == 1)
            t = "[" + (expanded ? Field(xo.name) : ResString(kUnknownString)) + "]" + "\n" + t;
        e[i].code = 0;
    }

    for (int i = 0; i < n && t.size() <= kTextLimit; ++i) {
        ovNearObject& entry = e[i];
        ovExpandedObject xo{};
        switch (entry.code) {
            case 0:
            case 264:
            case 265:
            case 266:
            case 279:
                break;
            case OV_CODE_TIDE_STATION:
                t += ResString(kClickForGraphString) + "\n";
                entry.code = 0;
                break;
            case 261: {
                const bool ok = ovExpandObject(&entry, &xo) != 0;
                t += "* " + NameOf(&xo, ok, 2000) + "\n";
                break;
            }
            case OV_CODE_PORT: {
                const bool ok = ovExpandObject(&entry, &xo) != 0;
                t += (ok ? Field(xo.name) : ResString(kUnknownString)) + " : " +
                     NameOf(&xo, ok, 2000) + "\n";
                break;
            }
            case OV_CODE_STREAM_STATION: {
                const bool ok = ovExpandObject(&entry, &xo) != 0;
                const std::string s = ResString(kStreamStationString) + ": " + NameOf(&xo, ok, 200);
                const std::string p = CChartScaleCtl().FormatStreamPrediction(&entry, utcTime);
                // The stream station's lines replace everything before them.
                t = s + "\n" + p + "\n* " + ResString(kClickForGraphString) + " *";
                entry.code = 0;
                break;
            }
            default: {
                if (!ovExpandObject(&entry, &xo) || entry.level == 2 ||
                    (entry.level > 1 && entry.code != OV_CODE_MULTIMEDIA))
                    break;
                char name[1000];
                std::snprintf(name, sizeof name, "%s", Field(xo.name).c_str());
                ovReadObjString(&xo, name, sizeof name, 1);
                const std::string s(name, strnlen(name, sizeof name));
                std::string a = CChartInfoTree().GetAttributeText(&xo);
                if (a.empty()) {
                    t += s + "\n---\n";
                    break;
                }
                ReplaceAll(a, "MULTIMEDIA INFORMATION", "");
                while (!a.empty() && a.back() == '\n') a.pop_back();
                for (char c : {' ', '\n', '*', ' ', '\n'}) TrimLeft(a, c);
                ReplaceAll(a, "\n", "\n *");
                ReplaceAll(a, "\n * \n", "\n");
                ReplaceAll(a, " * ", " *");
                ReplaceAll(a, " *", " * ");
                std::string line = s + " : " + a + "\n";
                ReplaceAll(line, "POINT OF INTEREST : ", "");
                ReplaceAll(line, "MAGNETIC VARIATION :  MAGNETIC VARIATION",
                           ResString(kMagneticVariationString));
                t += line;
                entry.code = 0;
                break;
            }
        }
        if (entry.code == 0) {
            t += "\n---\n";
            ReplaceAll(t, "\n---\n\n---\n", "\n---\n");
            ReplaceAll(t, "\n\n---\n", "\n---\n");
        }
    }
    ReplaceAll(t, "\n", "\r\n");
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n' || t.back() == '-')) t.pop_back();
    if (t.empty()) return false;
    m_Text = t + "\r\n";
    return true;
}

cQuickInfoForm::Placement cQuickInfoForm::Place(kvo::raster::LRect r, kvo::raster::Point point,
                                                kvo::raster::LRect area, kvo::raster::LRect owner,
                                                int nonClientHeight) {
    if (r.right - r.left > kWideText) {
        r.right = r.left + 600;
        m_Text += "\n ** " + ResString(kTextMissingString) + " **";
        r.bottom += 12;
        r.right += 10;
    }
    r.right += 15;
    Placement out;
    out.edit = {r.left + 1, r.top + 1, r.left + 1 + (r.right - r.left),
                r.top + 1 + (r.bottom - r.top)};
    kvo::raster::LRect f{r.left - 3, r.top - 3, r.right + 3, r.bottom + 3};
    f.bottom += nonClientHeight - 6;
    const int w = f.right - f.left, h = f.bottom - f.top;
    const int areaWidth = area.right - area.left;
    const int x = point.x > areaWidth - w ? point.x - w - 20 : point.x + 20;
    const int y = point.y >= h ? point.y - h - 20 : point.y + 20;
    out.x = owner.left + x;
    out.y = owner.top + y;
    out.width = w + 5;
    out.height = h + 5;
    return out;
}

cQuickInfoForm::Placement cQuickInfoForm::ShowNear(kvo::raster::DC& dc, kvo::raster::Point point,
                                                   kvo::raster::LRect area,
                                                   kvo::raster::LRect owner, int nonClientHeight) {
    kvo::raster::LRect r{0, 0, 20, 20};
    const kvo::raster::Font old = dc.SelectFont(CurrentStyle().font);
    // Measured as the edit shows it: CR LF is one line break.
    std::string lines = m_Text;
    ReplaceAll(lines, "\r\n", "\n");
    dc.DrawText(lines, &r, kvo::raster::DT_CALCRECT);
    dc.SelectFont(old);
    return Place(r, point, area, owner, nonClientHeight);
}
