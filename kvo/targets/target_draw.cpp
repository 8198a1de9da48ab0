// CTargets::Draw: one target over the chart, drawn incrementally with the
// XOR pen. A normal pass draws the present state and keeps what it drew;
// the erase pass of the next second lays the kept drawing again, which
// removes it, so a moving target never needs the chart redrawn.
#include "kvo/targets/target_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/targets/target_bands.h"
#include "kvo/targets/targets.h"

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rect;

namespace kvo::targetdraw {

uint32_t FillColour(const CTargets& t, int dangerous, int flash, int inactive_minutes,
                    bool declutter) {
    if (dangerous) return flash ? kBlue : kRed;
    if (t.m_AidType >= 1 && t.m_OffPosition == 1) return kRed;
    if (inactive_minutes != 0 && t.GetAgeSeconds() > static_cast<int64_t>(inactive_minutes) * 60)
        return declutter ? kWhite : kInactiveGrey;
    if (t.m_IsFriend) return t.m_FriendColour;
    if (t.m_Kind == kTargetKindManual || (t.m_Kind == kTargetKindDsc && t.m_Accuracy == -1))
        return kBlack;
    return declutter ? kWhite : kYellow;
}

bool IsMoving(float cog, float heading, float sog) {
    const bool noCourse = cog == 511.0f || cog == 360.0f || cog == 0.0f;
    const bool noHeading = heading == 511.0f || heading == 360.0f || heading == 0.0f;
    const bool noSpeed = sog == 0.0f || std::fabs(sog - kAisSogNotAvailable) < 0.001f;
    return !(noCourse && noHeading && noSpeed);
}

float SymbolDirection(float heading, float cog, bool useCogOnly) {
    if (useCogOnly || heading <= 0.0f || heading == kHeadingNotAvailable) return cog;
    return heading;
}

bool IsCircleTarget(const CTargets& t) {
    return t.m_Mmsi == kRadarMarker1Mmsi || t.m_Mmsi == kRadarMarker2Mmsi ||
           t.m_ClassLetter == 'P' || t.m_AidType > 0;
}

double CourseVectorLength(float sog, bool large, int vectorStyle) {
    // An unknown speed is no speed: a 102.3 kn vector would invent one.
    if (IsSogNotAvailable(sog) || sog < 0.5f) return 15.0;
    const double ln = std::log(std::fabs(static_cast<double>(sog)));
    if (vectorStyle == 2) return std::max(15.0 * ln, 10.0);
    if (large) return std::max(30.0 * ln, 20.0);
    return 20.0;
}

bool CourseVectorHasHead(float sog) {
    return !IsSogNotAvailable(sog) && sog > 1.4f;
}

std::vector<std::string> LabelTexts(const CTargets& t, int static_received) {
    auto received = [](const std::string& text) { return !text.empty() && text[0] != '{'; };
    std::vector<std::string> lines;
    if (t.m_IsFriend && !t.m_FriendName.empty() && t.m_FriendName != t.m_Name)
        lines.push_back(t.m_FriendName);
    std::string identity;
    if (g_NavTools.TRGTSshowmmsi) identity = std::to_string(t.m_Mmsi);
    if (g_NavTools.TRGTSshowcallsign && received(t.m_CallSign))
        identity = identity.empty() ? t.m_CallSign : identity + " : " + t.m_CallSign;
    if (!identity.empty()) lines.push_back(identity);
    if (static_received && g_NavTools.TRGTSshowname && received(t.m_Name))
        lines.push_back(t.m_Name);
    return lines;
}

void ForgetDrawing(CTargets& t) {
    ForgetFigure(t);
    if (!t.m_DrawnPicture) return;
    t.m_DrawnPicture->dots.clear();
    ++t.m_DrawnPicture->dots_clearings;
}

void ForgetFigure(CTargets& t) {
    t.m_Drawn = 0;
    t.m_HitRect = {};
    if (t.m_DrawnPicture) t.m_DrawnPicture->drawn = false;
}

}  // namespace kvo::targetdraw

namespace {

using namespace kvo::targetdraw;

constexpr double kDegToRad = 0.017453292519943295;

// Asks for the memory at `p` (`bytes` of it) ahead of reading it.
void Prefetch(const void* p, size_t bytes) {
    constexpr size_t kLine = 64;
    const char* c = static_cast<const char*>(p);
    for (size_t offset = 0; offset < bytes; offset += kLine) __builtin_prefetch(c + offset);
    __builtin_prefetch(c + bytes - 1);
}

// The picture of a pass drawn at once, composed in buffers kept between
// calls (UI thread only) so that an unchanged target allocates nothing and
// the key's texts keep their storage.
PendingPicture& UiPending() {
    static PendingPicture pending;
    return pending;
}

// Logical points of the view's dc as device pixels around an origin.
class DevicePlacer {
  public:
    DevicePlacer(const DC& dc, Point origin) : m_Dc(dc), m_Origin(origin) {}
    Point At(int x, int y) const {
        Point p{x, y};
        m_Dc.LPtoDP(&p);
        return {p.x - m_Origin.x, p.y - m_Origin.y};
    }
    FigureOp& Add(Figure& f, FigureOp::Kind kind, const Pen& pen, const Brush& brush) const {
        f.emplace_back();
        FigureOp& op = f.back();
        op.kind = kind;
        op.pen = pen;
        op.brush = brush;
        return op;
    }
    void AddPoints(FigureOp& op, const Point* logical, int count) const {
        op.count = static_cast<uint8_t>(count);
        for (int i = 0; i < count; ++i)
            op.points[static_cast<size_t>(i)] = At(logical[i].x, logical[i].y);
    }
    // A box figure (ellipse, rectangle) from its two logical corners.
    void AddBox(Figure& f, FigureOp::Kind kind, const Pen& pen, const Brush& brush, int left,
                int top, int right, int bottom) const {
        FigureOp& op = Add(f, kind, pen, brush);
        const Point corners[2] = {{left, top}, {right, bottom}};
        AddPoints(op, corners, 2);
    }

  private:
    const DC& m_Dc;
    Point m_Origin;
};

Pen SolidPen(int width, uint32_t colour) {
    return Pen{kvo::raster::PS_SOLID, width, colour};
}

// The device position of a position, and its logical point; false when the
// position is not on the view.
bool ScreenPointOf(const DC& dc, double lat, double lon, Point& logical) {
    int vx = 0, vy = 0;
    DegreeToScreen(lat, lon, &vx, &vy, 0);
    logical = {vx, vy};
    dc.DPtoLP(&logical);
    return vx != 0 && vy != 0;
}

// The label box of a text: the one composed before when the text has not
// changed, taken over from the last pass's list. `keep` collects the boxes
// this pass uses.
std::shared_ptr<const TextLabelBox> LabelBox(DrawnPicture& pic,
                                             std::vector<DrawnPicture::Label>& keep,
                                             const std::string& text, bool large) {
    for (DrawnPicture::Label& l : pic.labels)
        if (l.box && l.large == large && l.text == text) {
            keep.push_back(std::move(l));
            l.box.reset();  // taken: a second line with the same text gets its own entry
            return keep.back().box;
        }
    auto box = std::make_shared<const TextLabelBox>(
        ComposeTextLabelBox(text, large, false, kWhite, kBlack));
    keep.push_back({text, large, box});
    return box;
}

// The direction of one axis of the dc's mapping when it maps one logical
// unit to one pixel (0 otherwise): only then is a figure placed around its
// symbol the same wherever the symbol is.
int8_t UnitAxis(int windowExtent, int viewportExtent) {
    if (std::abs(windowExtent) != std::abs(viewportExtent) || windowExtent == 0) return 0;
    return (windowExtent > 0) == (viewportExtent > 0) ? 1 : -1;
}

// The symbol's hit rectangle around its logical point, normalised.
TargetRect HitRectAround(Point at) {
    return {at.x - kHalfHitSize, at.y - kHalfHitSize, at.x + kHalfHitSize, at.y + kHalfHitSize};
}

// Logical positions this far from 0 map exactly in integers, figure and all.
constexpr int kExactLogical = 1 << 27;

// The list of the labels a pass uses, kept between calls (one a thread):
// it trades buffers with the target's list, so that no pass allocates one.
std::vector<DrawnPicture::Label>& LabelBuffer() {
    static thread_local std::vector<DrawnPicture::Label> labels;
    labels.clear();
    return labels;
}

}  // namespace

bool CTargets::ComposePicture(DC& dc, int inactive_minutes, int dangerous, int show_cpa, int large,
                              int flash, ComposedPicture& out) {
    DrawnPicture& pic = *m_DrawnPicture;
    Figure& figure = *out.figure;
    // 1. Visibility of the present position.
    int vx = 0, vy = 0;
    DegreeToScreen(m_Lat, m_Lon, &vx, &vy, 0);
    const Rect view = dc.ClipBox();
    if (vx < view.left || vx >= view.right || vy < view.top || vy >= view.bottom) return false;
    // What laying the kept figure reads next, found through the picture.
    pic.image.PrefetchRecord();
    pic.previous_image.PrefetchRecord();
    __builtin_prefetch(pic.dots.data() + pic.dots.size(), 1);
    Point at{vx, vy};
    dc.DPtoLP(&at);
    const int x = at.x, y = at.y;
    // With one pixel a logical unit a logical point not too far off maps
    // back to the very pixel it came from.
    const int8_t axis_x = UnitAxis(dc.GetWindowExt().cx, dc.GetViewportExt().cx);
    const int8_t axis_y = UnitAxis(dc.GetWindowExt().cy, dc.GetViewportExt().cy);
    const bool exact =
        axis_x != 0 && axis_y != 0 && std::abs(x) < kExactLogical && std::abs(y) < kExactLogical;
    Point origin{vx, vy};
    if (!exact) {
        origin = at;
        dc.LPtoDP(&origin);
    }
    out.origin = origin;
    out.logical = at;

    const bool declutter = g_NavTools.Declutter != 0;
    const int big = large ? 1 : 0;
    const double rotation = ovGetRotAngle();

    // 3, 4. Fill colour and the state this pass draws.
    const uint32_t fill = FillColour(*this, dangerous, flash, inactive_minutes, declutter);
    TargetDrawnState& s = m_DrawnState;
    s.m_Lat = m_Lat;
    s.m_Lon = m_Lon;
    s.m_Cog = m_Cog;
    s.m_Heading = m_Heading;
    s.m_Rot = static_cast<float>(m_Rot);
    s.m_Sog = m_Sog;
    s.m_Colour = fill;
    s.m_Selected = m_Selected;
    s.m_StaticReceived = m_StaticReceived;
    s.m_OwnCpaLat = m_CpaLat;
    s.m_OwnCpaLon = m_CpaLon;
    s.m_TargetCpaLat = 0.0;
    s.m_TargetCpaLon = 0.0;
    // The target's place at the CPA is drawn only for the selected target,
    // with the CPA geometry: worked out for that one only, not for the
    // thousands of others a second. A stopped target stays where it is,
    // whatever course it reports.
    if (s.m_Selected && show_cpa && m_Tcpa > 0.0 && !IsSogNotAvailable(m_Sog) &&
        (m_Sog == 0.0f || !IsCogNotAvailable(m_Cog))) {
        CUtils::GreatCircleDestination(m_Lat, m_Lon, m_Sog * m_Tcpa / 60.0, m_Cog,
                                       &s.m_TargetCpaLat, &s.m_TargetCpaLon);
    }

    // 2. Pens and brushes.
    const uint32_t friendOrBlack = m_IsFriend ? m_FriendColour : kBlack;
    out.dot_colour = friendOrBlack;
    const Brush fillBrush = Brush::SolidColour(fill);

    // A figure that moves with its symbol and depends on nothing else that
    // changed is the kept one. A ship outline to scale (its size depends on
    // where it is) and a selected target (its CPA geometry) are composed
    // each time.
    const bool circle = IsCircleTarget(*this);
    const double zoom = ovGetZoomFactor();
    const double displayed = zoom > 0.0 ? ovGetScale() / zoom : ovGetScale();
    const bool toScale = !circle && displayed < g_NavTools.ShipShapeScale &&
                         m_DimBow + m_DimStern != 0 && m_DimPort + m_DimStarboard != 0;
    out.keyed = !toScale && !s.m_Selected && exact;
    if (out.keyed) {
        FigureKey& k = *out.key;
        FigureKey::Shape& shape = k.shape;
        shape.fill = fill;
        shape.circle = circle;
        shape.large = big != 0;
        shape.axis_x = axis_x;
        shape.axis_y = axis_y;
        shape.rotation = static_cast<short>(rotation);
        shape.heading = s.m_Heading;
        shape.cog = s.m_Cog;
        shape.sog = s.m_Sog;
        shape.mmsi = m_Mmsi;
        shape.static_received = s.m_StaticReceived;
        shape.is_friend = m_IsFriend;
        shape.switches = {g_NavTools.Declutter,     g_NavTools.TRGTSpointer,
                          g_NavTools.TRGTSusecog,   g_NavTools.TRGTSdrawlabel,
                          g_NavTools.TRGTSshowmmsi, g_NavTools.TRGTSshowcallsign,
                          g_NavTools.TRGTSshowname, g_NavTools.Vector};
        // A tick of thousands of unchanged targets copies no text; one of
        // flashing targets finds the figure of the second before.
        auto composes = [&](bool keyed, const Figure& kept, const FigureKey& key) {
            return keyed && !kept.empty() && shape == key.shape && key.name == m_Name &&
                   key.call_sign == m_CallSign && key.friend_name == m_FriendName;
        };
        if (composes(pic.keyed, pic.figure, pic.key)) {
            out.reused = true;
            out.cpa.clear();
            return true;
        }
        if (composes(pic.previous_keyed, pic.previous_figure, pic.previous_key)) {
            out.reused_previous = true;
            out.cpa.clear();
            return true;
        }
        k.friend_name = m_FriendName;
        k.call_sign = m_CallSign;
        k.name = m_Name;
    }

    const bool drawLabels = g_NavTools.TRGTSdrawlabel && !declutter;
    const std::vector<std::string> texts =
        drawLabels ? LabelTexts(*this, s.m_StaticReceived) : std::vector<std::string>{};
    // The ship's remembered scale and the CPA geometry's conversions are the
    // UI thread's; a new label box may be composed on any thread.
    if (out.any_thread && (toScale || (s.m_Selected && show_cpa))) {
        out.deferred = true;
        return false;
    }

    // 8, 9. The symbol.
    const DevicePlacer place(dc, origin);
    const Pen symbolPen = SolidPen(2, s.m_Selected ? kBlue : kBlack);
    if (circle) {
        place.AddBox(figure, FigureOp::kEllipse, symbolPen, fillBrush, x - 10, y - 10, x + 10,
                     y + 10);
    } else {
        const double direction = SymbolDirection(s.m_Heading, s.m_Cog, g_NavTools.TRGTSusecog);
        const double a = CUtils::CompassToScreenAngle(direction) - rotation;
        Point outline[7];
        int outlinePoints = 0;
        if (toScale) {
            const double measured = ChartPixelsPerMetre(vx, vy);
            if (measured <= kDuzShipPixelsPerMetre) {
                outlinePoints = BuildShipOutlineAtScale(
                    outline, x, y, static_cast<float>(a), m_DimBow, m_DimStern, m_DimPort,
                    m_DimStarboard, RememberedShipScale(measured));
            }
        }
        if (outlinePoints > 0) {
            place.AddPoints(place.Add(figure, FigureOp::kPolygon, symbolPen, fillBrush), outline,
                            outlinePoints);
        } else if (IsMoving(s.m_Cog, s.m_Heading, s.m_Sog)) {
            Point head[4];
            ArrowHeadPoints(head, x, y, CUtils::ReciprocalBearing(a), (10 - big) * 2.0,
                            static_cast<float>((big + 1) * 30), true);
            place.AddPoints(place.Add(figure, FigureOp::kPolygon, symbolPen, fillBrush), head, 4);
        } else {
            const int h = 10 + 3 * big - 1;
            place.AddBox(figure, FigureOp::kRectangle, symbolPen, fillBrush, x - h, y - h, x + h,
                         y + h);
        }

        // 10. Course vector, from a known course.
        if (g_NavTools.TRGTSpointer && !declutter && !IsCogNotAvailable(s.m_Cog)) {
            const Pen vectorPen = SolidPen(big + 1, kBlack);
            const double c = CUtils::CompassToScreenAngle(s.m_Cog) - rotation;
            const double length = CourseVectorLength(s.m_Sog, large, g_NavTools.Vector);
            const Point line[2] = {{x, y},
                                   {x + static_cast<int>(length * std::cos(c * kDegToRad)),
                                    y + static_cast<int>(length * std::sin(c * kDegToRad))}};
            place.AddPoints(place.Add(figure, FigureOp::kPolyline, vectorPen, Brush::None()), line,
                            2);
            if (CourseVectorHasHead(s.m_Sog)) {
                Point head[4];
                ArrowHeadPoints(head, line[1].x, line[1].y, CUtils::ReciprocalBearing(c), 20.0,
                                10.0f, false);
                place.AddPoints(place.Add(figure, FigureOp::kPolyline, vectorPen, Brush::None()),
                                head, 4);
            }
        }
    }

    // 11. Selection ring.
    if (s.m_Selected) {
        place.AddBox(figure, FigureOp::kEllipse, SolidPen(2, kCpaBrown), Brush::None(), x - 20,
                     y - 20, x + 20, y + 20);
    }

    // 13. Labels, stacked downwards from the position.
    std::vector<DrawnPicture::Label>& usedLabels = LabelBuffer();
    if (drawLabels) {
        const bool headingKnown = s.m_Heading >= 0.0f && s.m_Heading <= 360.0f;
        const int quadrant = CUtils::CompassQuadrantF(
            headingKnown && !g_NavTools.TRGTSusecog ? s.m_Heading : s.m_Cog);
        int ly = y;
        for (const std::string& text : texts) {
            FigureOp& op = place.Add(figure, FigureOp::kLabel, Pen{}, Brush::None());
            op.label = LabelBox(pic, usedLabels, text, large);
            const Point corner = TextLabelBoxCorner(x, ly, quadrant, large);
            place.AddPoints(op, &corner, 1);
            ly -= op.label->size.cy;
        }
    }
    pic.labels.swap(usedLabels);
    usedLabels.clear();  // the boxes no longer used go now

    // 12. CPA geometry of the selected target, in device pixels of the view.
    Figure& cpa = out.cpa;
    cpa.clear();
    if (s.m_Selected && show_cpa && m_Tcpa > 0.0 && m_Tcpa < 360.0 && !g_NavTools.BaseStationMode &&
        CUtils::IsValidLatLong(s.m_TargetCpaLat, s.m_TargetCpaLon)) {
        Point own, target;
        if (ScreenPointOf(dc, s.m_OwnCpaLat, s.m_OwnCpaLon, own) &&
            ScreenPointOf(dc, s.m_TargetCpaLat, s.m_TargetCpaLon, target)) {
            const DevicePlacer absolute(dc, {0, 0});
            const Pen pen = SolidPen(2, kCpaBrown);
            const Brush brush = Brush::SolidColour(kCpaBrown);
            for (const Point& p : {own, target})
                absolute.AddBox(cpa, FigureOp::kEllipse, pen, brush, p.x - 5, p.y - 5, p.x + 5,
                                p.y + 5);
            const Point line[2] = {own, target};
            absolute.AddPoints(absolute.Add(cpa, FigureOp::kPolyline, pen, Brush::None()), line, 2);
            double distance = 0.0, b = 0.0;
            CUtils::DistanceBearing(s.m_OwnCpaLat, s.m_OwnCpaLon, s.m_TargetCpaLat,
                                    s.m_TargetCpaLon, &distance, &b);
            // Screen angles, like every other one, turn with the chart.
            Point head[4];
            ArrowHeadPoints(head, target.x, target.y,
                            CUtils::CompassToScreenAngle(CUtils::ReciprocalBearing(b)) - rotation,
                            18.0, 20.0f, false);
            absolute.AddPoints(absolute.Add(cpa, FigureOp::kPolyline, pen, Brush::None()), head, 4);
            ArrowHeadPoints(head, own.x, own.y, CUtils::CompassToScreenAngle(b) - rotation, 22.0,
                            20.0f, false);
            absolute.AddPoints(absolute.Add(cpa, FigureOp::kPolyline, pen, Brush::None()), head, 4);
            const Point dashed[2] = {target, {x, y}};
            absolute.AddPoints(absolute.Add(cpa, FigureOp::kPolyline,
                                            Pen{kvo::raster::PS_DASH, 1, kCpaBrown}, Brush::None()),
                               dashed, 2);
        }
    }

    return true;
}

void CTargets::DrawTrack(DC& dc, int large) {
    const int big = large ? 1 : 0;
    const uint32_t friendOrBlack = m_IsFriend ? m_FriendColour : kBlack;
    const Pen trackPen = SolidPen(1, m_IsFriend ? m_FriendColour : kTrackGrey);
    const Pen dotPen = SolidPen(2, friendOrBlack);
    const Brush dotBrush = Brush::SolidColour(friendOrBlack);

    // 5. The track, in the dc's own mode, before the XOR mode.
    if (!m_History.empty()) {
        const int savedTrack = dc.SaveDC();
        dc.SetROP2(kvo::raster::R2_COPYPEN);
        const bool join =
            m_Kind == kTargetKindDsc || m_Kind == kTargetKindManual || g_NavTools.TrackJoin;
        const int r = big + 1;
        bool first = true;
        for (const CTargetPoint& p : m_History) {
            Point lp;
            ScreenPointOf(dc, p.m_Lat, p.m_Lon, lp);
            if (join) {
                dc.SelectPen(trackPen);
                if (first) {
                    dc.MoveTo(lp.x, lp.y);
                } else {
                    dc.LineTo(lp.x, lp.y);
                }
            }
            first = false;
            dc.SelectPen(dotPen);
            dc.SelectBrush(dotBrush);
            dc.Ellipse(lp.x - r, lp.y - r, lp.x + r, lp.y + r);
            dc.MoveTo(lp.x, lp.y);
        }
        dc.RestoreDC(savedTrack);
    }
}

namespace {

// A kept image laid on the dc's raster, or recorded by the pass in progress.
void LayImage(DC& dc, const XorImage& image, Point origin) {
    if (BandedPass* pass = BandedPass::Active(dc.Target())) {
        pass->Xor(image, origin.x, origin.y, dc.ClipBox());
    } else {
        image.Apply(dc.Target(), origin.x, origin.y, dc.ClipBox());
    }
}

// Drawing through the dc comes after every write recorded before it.
void BeforeDrawingDirectly(DC& dc) {
    if (BandedPass* pass = BandedPass::Active(dc.Target())) pass->Flush();
}

void DrawDirectly(DC& dc, const Figure& figure, int x, int y) {
    if (figure.empty()) return;
    BeforeDrawingDirectly(dc);
    DrawFigure(dc, figure, x, y);
}

// Erasing the picture draws through the dc: a figure too large to keep as
// an image, or CPA geometry.
bool ErasesThroughDc(const DrawnPicture& pic) {
    return pic.drawn && ((!pic.image_kept && !pic.figure.empty()) || !pic.cpa.empty());
}

void EraseDrawn(DC& dc, DrawnPicture& pic) {
    if (!pic.drawn) return;
    if (pic.image_kept) {
        LayImage(dc, pic.image, pic.origin);
    } else {
        DrawDirectly(dc, pic.figure, pic.origin.x, pic.origin.y);
    }
    DrawDirectly(dc, pic.cpa, 0, 0);
    pic.drawn = false;
}

// Radar range markers leave no dot.
bool LeavesDot(const CTargets& t) {
    return t.m_Mmsi != kRadarMarker1Mmsi && t.m_Mmsi != kRadarMarker2Mmsi;
}

// The position dot's logical rectangle around the symbol's logical point.
kvo::raster::LRect DotRect(Point at) {
    return {at.x - 2, at.y - 1, at.x + 2, at.y + 2};
}

// The device pixels FillSolidRect gives the dot: its corners converted,
// ordered and cut to the clip, as the dc does it.
Rect DotPixels(const DC& dc, Point at) {
    const kvo::raster::LRect l = DotRect(at);
    Point corners[2] = {{l.left, l.top}, {l.right, l.bottom}};
    dc.LPtoDP(corners, 2);
    return Rect{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)}
        .Intersect(dc.ClipBox());
}

// The wanted pixels of a dot, kept between calls (one a thread).
std::vector<uint32_t>& DotBuffer() {
    static thread_local std::vector<uint32_t> pixels;
    pixels.clear();
    return pixels;
}

// What a normal pass leaves in the dot's pixels, the dot's colour under the
// image laid at `origin`, without laying the rest of the image again. Only
// pixels that change count as damage.
void RelayDot(DC& dc, Point at, uint32_t colour, const XorImage& image, Point origin) {
    kvo::raster::Raster& raster = dc.Target();
    const Rect dot = DotPixels(dc, at);
    const uint32_t fill = kvo::raster::ToPixel(colour) & kvo::raster::kPixelMask;
    if (BandedPass* pass = BandedPass::Active(raster)) {
        std::vector<uint32_t>& wanted = DotBuffer();
        for (int y = dot.top; y < dot.bottom; ++y)
            for (int x = dot.left; x < dot.right; ++x)
                wanted.push_back(fill ^ image.ValueAt(x - origin.x, y - origin.y));
        pass->Put(dot, wanted.data());
        return;
    }
    for (int y = dot.top; y < dot.bottom; ++y) {
        uint32_t* row = raster.Row(y);
        for (int x = dot.left; x < dot.right; ++x) {
            const uint32_t want = fill ^ image.ValueAt(x - origin.x, y - origin.y);
            if (row[x] == want) continue;
            row[x] = want;
            raster.AddDamage({x, y, x + 1, y + 1});
        }
    }
}

// The composed picture on the raster: the position's dot in copy mode (it
// stays until the chart is redrawn), then the figure with the XOR pen.
void Lay(CTargets& t, DC& dc, DrawnPicture& pic, PendingPicture& pending) {
    ComposedPicture& c = pending.composed;
    if (LeavesDot(t)) {
        const TrailDot dot{DotPixels(dc, c.logical),
                           kvo::raster::ToPixel(c.dot_colour) & kvo::raster::kPixelMask};
        if (!dot.pixels.Empty() && (pic.dots.empty() || !(pic.dots.back() == dot)))
            pic.dots.push_back(dot);
        if (BandedPass* pass = BandedPass::Active(dc.Target())) {
            pass->Fill(dot.pixels, dot.pixel);
        } else {
            dc.SetROP2(kvo::raster::R2_COPYPEN);
            dc.FillSolidRect(DotRect(c.logical), c.dot_colour);
            dc.SetROP2(kvo::raster::R2_NOTXORPEN);
        }
    }
    if (pending.change != PendingPicture::Change::kNone) {
        std::swap(pic.figure, pic.previous_figure);
        std::swap(pic.image, pic.previous_image);
        std::swap(pic.image_kept, pic.previous_image_kept);
        std::swap(pic.key, pic.previous_key);
        std::swap(pic.keyed, pic.previous_keyed);
    }
    if (pending.change == PendingPicture::Change::kNew) {
        std::swap(pic.figure, pending.figure);
        pic.image = std::move(pending.image);
        pic.image_kept = pending.image_kept;
    }
    if (pic.image_kept) {
        LayImage(dc, pic.image, c.origin);
    } else {
        DrawDirectly(dc, pic.figure, c.origin.x, c.origin.y);
    }
    DrawDirectly(dc, c.cpa, 0, 0);
    pic.cpa = std::move(c.cpa);
    pic.origin = c.origin;
    pic.drawn = true;
    // Whichever way it was found, the kept figure is the one just composed;
    // a reused one keeps its key.
    if (!c.reused && !c.reused_previous) {
        pic.keyed = c.keyed;
        if (c.keyed) std::swap(pic.key, *c.key);
    }
}

}  // namespace

namespace kvo::targetdraw {

void ComposePending(CTargets& t, DC& dc, bool redraw, int inactive_minutes, int dangerous,
                    int show_cpa, int large, int flash, bool any_thread, PendingPicture& pending) {
    if (!t.m_DrawnPicture) t.m_DrawnPicture = NewDrawnPicture();
    const DrawnPicture& pic = *t.m_DrawnPicture;
    // A pass of thousands of targets waits mostly on memory, each target's
    // record and kept picture elsewhere: asked for at once, their lines
    // come together while the position is projected.
    Prefetch(&t, sizeof(CTargets));
    Prefetch(&pic, sizeof(DrawnPicture));
    // The newest position, which tells the target's age, found through them.
    if (!t.m_History.empty()) __builtin_prefetch(&t.m_History.back());
    ComposedPicture& c = pending.composed;
    c = ComposedPicture{};
    pending.figure.clear();
    c.figure = &pending.figure;
    c.key = &pending.key;
    c.any_thread = any_thread;
    pending.visible = t.ComposePicture(dc, inactive_minutes, dangerous, show_cpa, large, flash, c);
    pending.in_place = false;
    pending.change = PendingPicture::Change::kNone;
    if (c.deferred || !pending.visible) return;
    // Its key composes the figure before, which is not the kept one.
    if (c.reused_previous) {
        pending.change = PendingPicture::Change::kPrevious;
        return;
    }
    const Figure& figure = pending.figure;
    // The same figure in the same place, kept as an image, with no CPA
    // geometry drawn over it: the erase and the new drawing would give every
    // pixel back but the dot's, which the erase, the copy and the drawing
    // leave as the dot's colour under the image. Only those are written.
    pending.in_place = redraw && pic.drawn && pic.image_kept && c.origin == pic.origin &&
                       c.cpa.empty() && pic.cpa.empty() && (c.reused || figure == pic.figure);
    if (pending.in_place || c.reused) return;
    // The figure's image is made again only when the figure changed; a
    // dangerous target flashing between two colours finds the other one
    // kept from the second before.
    if (figure == pic.figure && !pic.figure.empty()) return;
    if (figure == pic.previous_figure && !pic.previous_figure.empty()) {
        pending.change = PendingPicture::Change::kPrevious;
        return;
    }
    pending.change = PendingPicture::Change::kNew;
    pending.image_kept = pending.image.Build(figure);
}

std::shared_ptr<DrawnPicture> NewDrawnPicture() {
    return std::allocate_shared<DrawnPicture>(kvo::largeheap::Allocator<DrawnPicture>{});
}

void PrefetchTarget(const CTargets& t) {
    Prefetch(&t, sizeof(CTargets));
}

void PrefetchPicture(const CTargets& t) {
    const DrawnPicture* pic = t.m_DrawnPicture.get();
    if (!pic) return;
    Prefetch(pic, sizeof(DrawnPicture));
}

bool ErasedByWritesOnly(const CTargets& t) {
    return !t.m_DrawnPicture || !ErasesThroughDc(*t.m_DrawnPicture);
}

bool LaidByWritesOnly(const CTargets& t, bool redraw, const PendingPicture& pending) {
    const ComposedPicture& c = pending.composed;
    if (c.deferred) return false;
    if (pending.in_place) return true;
    const DrawnPicture& pic = *t.m_DrawnPicture;
    if (redraw && ErasesThroughDc(pic)) return false;
    if (!pending.visible) return true;
    // The figure Lay takes.
    using Change = PendingPicture::Change;
    const bool kept = pending.change == Change::kNone       ? pic.image_kept
                      : pending.change == Change::kPrevious ? pic.previous_image_kept
                                                            : pending.image_kept;
    const Figure& figure = pending.change == Change::kNone       ? pic.figure
                           : pending.change == Change::kPrevious ? pic.previous_figure
                                                                 : pending.figure;
    return (kept || figure.empty()) && c.cpa.empty();
}

int LayPending(CTargets& t, DC& dc, bool redraw, PendingPicture& pending) {
    DrawnPicture& pic = *t.m_DrawnPicture;
    const ComposedPicture& c = pending.composed;
    if (pending.in_place) {
        if (LeavesDot(t)) RelayDot(dc, c.logical, c.dot_colour, pic.image, c.origin);
        // 7. The hit rectangle, normalised, is the laid picture's.
        t.m_HitRect = HitRectAround(c.logical);
        t.m_Drawn = 1;
        return 0;
    }
    // Recorded writes carry their pixels: the dc's mode is for drawing
    // through it (and a pool thread must leave the dc alone).
    const bool throughDc =
        !BandedPass::Active(dc.Target()) || !LaidByWritesOnly(t, redraw, pending);
    int saved = 0;
    if (throughDc) {
        saved = dc.SaveDC();
        dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    }
    if (redraw) EraseDrawn(dc, pic);
    if (pending.visible) {
        Lay(t, dc, pic, pending);
        t.m_HitRect = HitRectAround(c.logical);
        t.m_Drawn = 1;
    } else {
        t.m_HitRect = {};
        pic.drawn = false;
        t.m_Drawn = 0;
    }
    // 14. The dc's mode, pen and brush as they were.
    if (throughDc) dc.RestoreDC(saved);
    return 1;
}

void LayPendingWithTrack(CTargets& t, DC& dc, int large, PendingPicture& pending) {
    // 5. The track, in the dc's own mode, before the XOR mode.
    if (pending.visible && !g_NavTools.Declutter) {
        BeforeDrawingDirectly(dc);
        t.DrawTrack(dc, large);
    }
    LayPending(t, dc, false, pending);
}

}  // namespace kvo::targetdraw

void CTargets::Draw(DC& dc, int erase, int showTrack, int inactive_minutes, int dangerous,
                    int show_cpa, int large, int flash) {
    if (!erase) {
        PendingPicture& pending = UiPending();
        ComposePending(*this, dc, false, inactive_minutes, dangerous, show_cpa, large, flash, false,
                       pending);
        if (showTrack) {
            LayPendingWithTrack(*this, dc, large, pending);
        } else {
            LayPending(*this, dc, false, pending);
        }
        return;
    }
    if (!m_DrawnPicture) m_DrawnPicture = NewDrawnPicture();
    const bool throughDc = !BandedPass::Active(dc.Target()) || ErasesThroughDc(*m_DrawnPicture);
    int saved = 0;
    if (throughDc) {
        saved = dc.SaveDC();
        dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    }
    // What the last normal pass drew, wherever the target is now: a target
    // that has left the view takes its old symbol with it.
    EraseDrawn(dc, *m_DrawnPicture);
    m_Drawn = 0;
    m_HitRect = {};
    if (throughDc) dc.RestoreDC(saved);
}

int CTargets::Redraw(DC& dc, int inactive_minutes, int dangerous, int show_cpa, int large,
                     int flash) {
    PendingPicture& pending = UiPending();
    ComposePending(*this, dc, true, inactive_minutes, dangerous, show_cpa, large, flash, false,
                   pending);
    return LayPending(*this, dc, true, pending);
}
