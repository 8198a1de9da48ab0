#pragma once
// The small XML reader behind the GPX import: a document reads a whole file
// and parses it into a tree of element, attribute and text nodes below a
// pseudo-root element named "XML:ROOT".
//
// Tree shape (what the GPX walk relies on):
// - the attributes of the XML declaration are attribute children of the root;
// - an element's attributes are its first children (type 2, name and value);
// - an element that holds only text (or nothing) gets one text child (type 3,
//   the text in its name, possibly empty); an element holding child elements
//   gets no text child;
// - entity references are left in the text for the GPX layer to decode
//   (CWaypoint::XmlUnescape); CDATA sections are handed on escaped so that
//   decoding gives their text back literally.
// Comments, processing instructions and a DOCTYPE are skipped. Self-closing
// elements are elements with no content. Names and values have no length
// limit; nesting deeper than kDuzDepth levels, a mismatched or missing end
// tag, or text that is not XML is refused with an error naming the line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kvo/routes/waypoint.h"

class CXmlNode {
  public:
    enum { kElement = 1, kAttribute = 2, kText = 3 };

    CXmlNode() = default;
    CXmlNode(int type, std::string name, int line = 0);
    virtual ~CXmlNode();
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    void SetNameType(const std::string& name, int type);
    void SetValue(std::string value);
    CXmlNode* AddChild(std::unique_ptr<CXmlNode> child);

    const std::string& GetName() const { return m_Name; }
    int GetType() const { return m_Type; }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    bool HasValue() const { return m_HasValue; }
    const std::string& GetValue() const { return m_Value; }
    // Line of the file where the node starts (1-based; 0 for the root).
    int GetLine() const { return m_Line; }

    // Walk cursor over the children: first puts it on the first child.
    CXmlNode* GetFirstChild();
    CXmlNode* GetNextChild();
    const std::vector<std::unique_ptr<CXmlNode>>& Children() const { return m_Children; }

    // For the reader's node pool: makes this node anew (no value, no
    // children) keeping the room its texts and child list had, and hands
    // the children over to `into`.
    void Reuse(int type, std::string_view name, int line);
    void HandOverChildren(std::vector<std::unique_ptr<CXmlNode>>& into);

  private:
    int m_Type = kElement;
    std::string m_Name;
    std::string m_Value;
    bool m_HasValue = false;
    int m_Line = 0;
    std::vector<std::unique_ptr<CXmlNode>> m_Children;
    size_t m_Cursor = 0;
};

class CXmlDocument {
  public:
    static constexpr int kDuzDepth = 200;

    CXmlDocument() = default;
    virtual ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    void Clear();
    // Reads and parses the file. False when it cannot be read, is empty or is
    // not XML; LastError() then says why (with the line). A document declared
    // as ISO-8859-1 (or windows-1252) is turned into UTF-8 first.
    bool Load(const std::string& path);
    // The same for text already in memory (`path` only names it in errors).
    bool Parse(std::string text, const std::string& path = "");

    CXmlNode* GetRoot() { return m_Root.get(); }
    size_t GetSize() const { return m_Text.size(); }
    const std::string& LastError() const { return m_Error; }

    // GPX import (gpx_import.cpp): walks the tree and makes one waypoint per
    // "wpt" element below "gpx"; the walk starts with (root, 0).
    int WalkGpxWaypoints(CXmlNode* node, int depth);
    // Load and walk in one: the children of "gpx" are walked as soon as they
    // are read and then dropped, so a large file never stands in memory as a
    // tree. Gives the same waypoints as Load and WalkGpxWaypoints.
    bool LoadGpxWaypoints(const std::string& path);

    void SetFileName(const std::string& name) { m_FileName = name; }
    const std::string& GetFileName() const { return m_FileName; }
    // Path reported in messages about bad waypoints (defaults to the file name).
    void SetSourcePath(const std::string& path) { m_SourcePath = path; }
    int m_WaypointCount = 0;
    CWaypoint* m_pCurrentWaypoint = nullptr;

    // "wpt" elements skipped by the walk for want of a readable position.
    int BadWaypoints() const { return m_BadWaypoints; }
    // The waypoints made by the walk, in file order; the caller takes them.
    std::vector<std::unique_ptr<CWaypoint>> TakeWaypoints();

  private:
    bool ParseText(std::string text, const std::string& path, bool walkGpx);
    void WalkGpxTopChild(CXmlNode* child);
    void FinishWaypoint();

    std::string m_Text;
    std::unique_ptr<CXmlNode> m_Root;
    std::string m_Error;
    std::string m_FileName;
    std::string m_SourcePath;
    std::vector<std::unique_ptr<CWaypoint>> m_Waypoints;
    // State of one GPX walk: the wpt element being filled and what it gave.
    bool m_InWaypoint = false;
    int m_WaypointLine = 0;
    bool m_HasLat = false;
    bool m_HasLon = false;
    bool m_ParentIsExtensions = false;
    int m_BadWaypoints = 0;
    bool m_GpxAttributesSeen = false;
    std::string m_KvoPrefix = "kvo:";
};
