// The GPX import: the walk over a parsed document that turns "wpt" elements
// into waypoints, and the file-level import and export around it.

#include <filesystem>

#include "kvo/core/util/panel_messages.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/gpx_format.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/xml_reader.h"

namespace {

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace

// Depth 1 holds the root's children (the "gpx" element, the declaration's
// attributes), depth 2 the children of "gpx": each "wpt" there starts a
// waypoint. Its attributes (depth 3) and the texts of its child elements
// fill it, and so do the program's own "kvo:" elements inside its
// "extensions"; anything else in a waypoint (links, other programs'
// extensions) is skipped, as are "rte" and "trk" and their points.
int CXmlDocument::WalkGpxWaypoints(CXmlNode* node, int depth) {
    const int d = depth + 1;
    int count = 0;
    for (CXmlNode* child = node->GetFirstChild(); child; child = node->GetNextChild()) {
        ++count;
        std::string name = child->GetName();
        if (d < 3) name = Upper(kvo::routes::TrimBlanks(name));

        if (d == 2) {
            if (child->GetType() == CXmlNode::kAttribute && name.rfind("XMLNS:", 0) == 0 &&
                child->GetValue() == kvo::routes::kKvoGpxNamespace) {
                m_KvoPrefix = kvo::routes::ToLower(child->GetName().substr(6)) + ":";
            }
            if (child->GetType() == CXmlNode::kElement && name == "WPT") {
                auto wp = std::make_unique<CWaypoint>();
                wp->source_file = m_FileName;
                m_pCurrentWaypoint = wp.get();
                m_Waypoints.push_back(std::move(wp));
                ++m_WaypointCount;
                m_InWaypoint = true;
                m_WaypointLine = child->GetLine();
                m_HasLat = m_HasLon = false;
                WalkGpxWaypoints(child, d);
                FinishWaypoint();
            } else {
                m_InWaypoint = false;
            }
            continue;
        }
        if (!m_InWaypoint || !m_pCurrentWaypoint) {
            if (child->GetType() == CXmlNode::kElement && d < 2) WalkGpxWaypoints(child, d);
            continue;
        }
        switch (child->GetType()) {
            case CXmlNode::kAttribute:
                if (d == 3) {
                    int r = m_pCurrentWaypoint->UpdateXMLWpt(child->GetName(), child->GetValue());
                    std::string key =
                        kvo::routes::ToLower(kvo::routes::TrimBlanks(child->GetName()));
                    if (key == "lat") m_HasLat = r > 0;
                    if (key == "lon") m_HasLon = r > 0;
                }
                break;
            case CXmlNode::kElement: {
                // Only the waypoint's own children and the elements directly
                // inside its "extensions" are looked into.
                std::string lower = kvo::routes::ToLower(child->GetName());
                if (d == 3 || (d == 4 && m_ParentIsExtensions)) {
                    bool saved = m_ParentIsExtensions;
                    m_ParentIsExtensions = (d == 3 && lower == "extensions");
                    if (d == 3 || lower.rfind(m_KvoPrefix, 0) == 0 || lower.rfind("kvo:", 0) == 0) {
                        WalkGpxWaypoints(child, d);
                    }
                    m_ParentIsExtensions = saved;
                }
                break;
            }
            case CXmlNode::kText: {
                std::string field = kvo::routes::ToLower(node->GetName());
                if (d == 5) {
                    // "<prefix>:name" of the program's namespace reads as "kvo:name".
                    if (field.rfind(m_KvoPrefix, 0) == 0)
                        field = "kvo:" + field.substr(m_KvoPrefix.size());
                    if (field.rfind("kvo:", 0) != 0) break;
                } else if (d != 4 || field.rfind("kvo:", 0) == 0) {
                    break;
                }
                m_pCurrentWaypoint->UpdateXMLWpt(field, child->GetName());
                break;
            }
            default:
                break;
        }
    }
    return count;
}

void CXmlDocument::FinishWaypoint() {
    m_InWaypoint = false;
    if (!m_pCurrentWaypoint) return;
    if (!m_HasLat || !m_HasLon) {
        // No readable position: the waypoint is not made up at 0,0.
        kvo::routes::ReportBadLine(m_SourcePath.empty() ? m_FileName : m_SourcePath, m_WaypointLine,
                                   "GPX waypoint without a readable position skipped");
        if (!m_Waypoints.empty() && m_Waypoints.back().get() == m_pCurrentWaypoint)
            m_Waypoints.pop_back();
        --m_WaypointCount;
        ++m_BadWaypoints;
    }
    m_pCurrentWaypoint = nullptr;
}

namespace kvo::routes {

GpxImportResult ImportGpxFile(const std::string& path,
                              std::vector<std::unique_ptr<CWaypoint>>& out) {
    GpxImportResult result;
    CXmlDocument doc;
    doc.SetFileName(std::filesystem::path(path).filename().string());
    doc.SetSourcePath(path);
    doc.m_WaypointCount = 0;
    if (!doc.Load(path)) {
        result.error = doc.LastError();
        PostMessagesPanel("GPX import: " + result.error, 0, 0x000000FF, false);
        return result;
    }
    result.loaded = true;
    doc.WalkGpxWaypoints(doc.GetRoot(), 0);
    result.read = doc.m_WaypointCount;
    result.bad = doc.BadWaypoints();
    for (auto& wp : doc.TakeWaypoints()) out.push_back(std::move(wp));
    doc.Clear();
    return result;
}

std::string GpxDocumentText(const std::vector<const CWaypoint*>& waypoints) {
    std::string text = CWaypoint::GpxHeaderText();
    for (const CWaypoint* wp : waypoints) text += wp->GpxWaypointText("kVo.3");
    text += CWaypoint::GpxFooterText(1);
    return text;
}

bool WriteGpxFile(const std::string& path, const std::vector<const CWaypoint*>& waypoints,
                  std::string* error) {
    return AtomicWriteFile(path, GpxDocumentText(waypoints), error);
}

}  // namespace kvo::routes
