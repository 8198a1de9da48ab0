// The GPX import: the walk over a parsed document that turns "wpt" elements
// into waypoints, and the file-level import around it.

#include <filesystem>

#include "kvo/core/util/panel_messages.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/gpx_format.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/xml_reader.h"

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    }
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsNoCase(a, b);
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
        const std::string& name = child->GetName();

        if (d == 2) {
            WalkGpxTopChild(child);
            continue;
        }
        if (!m_InWaypoint || !m_pCurrentWaypoint) {
            if (child->GetType() == CXmlNode::kElement && d < 2) WalkGpxWaypoints(child, d);
            continue;
        }
        switch (child->GetType()) {
            case CXmlNode::kAttribute:
                if (d == 3) {
                    int r = m_pCurrentWaypoint->UpdateXMLWpt(name, child->GetValue());
                    std::string key = kvo::routes::TrimBlanks(name);
                    if (EqualsNoCase(key, "lat")) m_HasLat = r > 0;
                    if (EqualsNoCase(key, "lon")) m_HasLon = r > 0;
                }
                break;
            case CXmlNode::kElement:
                // Only the waypoint's own children and the program's elements
                // directly inside its "extensions" are looked into.
                if (d == 3) {
                    m_ParentIsExtensions = EqualsNoCase(name, "extensions");
                    WalkGpxWaypoints(child, d);
                    m_ParentIsExtensions = false;
                } else if (d == 4 && m_ParentIsExtensions &&
                           (StartsNoCase(name, m_KvoPrefix) || StartsNoCase(name, "kvo:"))) {
                    m_ParentIsExtensions = false;
                    WalkGpxWaypoints(child, d);
                    m_ParentIsExtensions = true;
                }
                break;
            case CXmlNode::kText: {
                const std::string& field = node->GetName();
                if (d == 4 && !StartsNoCase(field, "kvo:")) {
                    m_pCurrentWaypoint->UpdateXMLWpt(field, name);
                } else if (d == 5) {
                    // "<prefix>:name" of the program's namespace reads as "kvo:name".
                    if (StartsNoCase(field, "kvo:")) {
                        m_pCurrentWaypoint->UpdateXMLWpt(field, name);
                    } else if (StartsNoCase(field, m_KvoPrefix)) {
                        m_pCurrentWaypoint->UpdateXMLWpt("kvo:" + field.substr(m_KvoPrefix.size()),
                                                         name);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    return count;
}

void CXmlDocument::WalkGpxTopChild(CXmlNode* child) {
    const std::string& name = child->GetName();
    if (child->GetType() == CXmlNode::kAttribute && StartsNoCase(name, "xmlns:") &&
        child->GetValue() == kvo::routes::kKvoGpxNamespace) {
        m_KvoPrefix = kvo::routes::ToLower(name.substr(6)) + ":";
    }
    if (child->GetType() == CXmlNode::kElement &&
        EqualsNoCase(kvo::routes::TrimBlanks(name), "wpt")) {
        auto wp = std::make_unique<CWaypoint>();
        wp->source_file = m_FileName;
        m_pCurrentWaypoint = wp.get();
        m_Waypoints.push_back(std::move(wp));
        ++m_WaypointCount;
        m_InWaypoint = true;
        m_WaypointLine = child->GetLine();
        m_HasLat = m_HasLon = false;
        WalkGpxWaypoints(child, 2);
        FinishWaypoint();
    } else {
        m_InWaypoint = false;
    }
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
    StartReading(path);
    doc.m_WaypointCount = 0;
    if (!doc.LoadGpxWaypoints(path)) {
        result.error = doc.LastError();
        PostMessagesPanel("GPX import: " + result.error, 0, 0x000000FF, false);
        return result;
    }
    result.loaded = true;
    result.read = doc.m_WaypointCount;
    result.bad = doc.BadWaypoints();
    for (auto& wp : doc.TakeWaypoints()) out.push_back(std::move(wp));
    doc.Clear();
    return result;
}

}  // namespace kvo::routes
