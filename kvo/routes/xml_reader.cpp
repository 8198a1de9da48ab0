/*
 * Turns XML text into a tree of nodes by recursive descent, or hands each child of the top-level
 * element to the GPX walk and drops it again. CXmlDocument reads the file, strips carriage
 * returns, converts Latin-1 to UTF-8 and then runs a Parser over the finished text. The Parser
 * moves one position, m_P, forward through that text; its methods return false on failure, and the
 * first error recorded is the one reported. Nodes copy their names and values, so the tree does
 * not depend on the text, while the Parser does and must not outlive it.
 */
#include "kvo/routes/xml_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"

CXmlNode::CXmlNode(int type, std::string name, int line)
    : m_Type(type), m_Name(std::move(name)), m_Line(line) {}

CXmlNode::~CXmlNode() = default;

void CXmlNode::SetNameType(const std::string& name, int type) {
    m_Name = name;
    m_Type = type;
}

// The flag is kept apart from the text so that an attribute with an empty value still counts as
// having one.
void CXmlNode::SetValue(std::string value) {
    m_Value = std::move(value);
    m_HasValue = true;
}

// The child list is not emptied here: a node must have gone through HandOverChildren first, as
// Parser::Recycle does before it pools a node. Clearing the strings instead of replacing them
// keeps their buffers for the next use.
void CXmlNode::Reuse(int type, std::string_view name, int line) {
    m_Type = type;
    m_Name.assign(name);
    m_Value.clear();
    m_HasValue = false;
    m_Line = line;
    m_Cursor = 0;
}

void CXmlNode::HandOverChildren(std::vector<std::unique_ptr<CXmlNode>>& into) {
    for (auto& child : m_Children) into.push_back(std::move(child));
    m_Children.clear();
}

CXmlNode* CXmlNode::AddChild(std::unique_ptr<CXmlNode> child) {
    m_Children.push_back(std::move(child));
    return m_Children.back().get();
}

// The cursor lives in the node, so two walks over the same children at the same time disturb each
// other; Children() is the way to iterate without it.
CXmlNode* CXmlNode::GetFirstChild() {
    m_Cursor = 0;
    return m_Children.empty() ? nullptr : m_Children[0].get();
}

CXmlNode* CXmlNode::GetNextChild() {
    // Adding 1 on the left avoids size() - 1, which would wrap around for a node without children.
    // With three children the cursor goes 0, 1, 2 and then parks at 3, so further calls keep
    // returning null.
    if (m_Cursor + 1 >= m_Children.size()) {
        m_Cursor = m_Children.size();
        return nullptr;
    }
    return m_Children[++m_Cursor].get();
}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(unsigned char c) {
    // Bytes from 0x80 up are accepted undecoded, which lets UTF-8 names through: both bytes of
    // "é", 0xC3 and 0xA9, pass. The parameter is unsigned because a signed char would be negative
    // there and fail the comparison.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

class Parser {
  public:
    Parser(const std::string& text, std::string& error) : m_T(text), m_Error(error) {}

    // Hands every finished element of `depth` to `hook` instead of keeping
    // it in the tree (a GPX import then holds one waypoint at a time); its
    // nodes are made again for the next one, so a large import does not
    // allocate and free every node of every waypoint.
    void SetHook(int depth, const std::function<void(CXmlNode&, CXmlNode&)>& hook) {
        // Depth 1 is the top-level element, so a depth of 2 hooks its children. The hook must not
        // keep pointers to the element or its nodes, since they are reused as soon as it returns.
        m_HookDepth = depth;
        m_Hook = hook;
    }

    bool ParseDocument(CXmlNode& root) {
        // A UTF-8 byte order mark is stepped over, as it would otherwise count as text before the
        // first element.
        if (m_T.compare(0, 3, "\xEF\xBB\xBF") == 0) m_P = 3;
        bool sawRoot = false;
        for (;;) {
            SkipSpace();
            if (m_P >= m_T.size()) break;
            if (m_T[m_P] != '<')
                return Fail(sawRoot ? "text after the document's end"
                                    : "text before the first element");
            // The longer openings are tested before "<!" and before the plain element, because a
            // comment also begins with "<!" and each of them begins with "<".
            if (Starts("<?")) {
                if (!ParseInstruction(root)) return false;
            } else if (Starts("<!--")) {
                if (!SkipComment()) return false;
            } else if (Starts("<!")) {
                if (sawRoot) return Fail("declaration after the document's end");
                if (!SkipDeclaration()) return false;
            } else {
                if (sawRoot) return Fail("a second top-level element");
                if (!ParseElement(root, 1)) return false;
                sawRoot = true;
            }
        }
        if (!sawRoot) return Fail("no XML element found");
        return true;
    }

  private:
    // A node from the pool of finished waypoints' nodes, or a new one.
    std::unique_ptr<CXmlNode> NewNode(int type, std::string_view name, int line) {
        if (m_Pool.empty()) return std::make_unique<CXmlNode>(type, std::string(name), line);
        std::unique_ptr<CXmlNode> node = std::move(m_Pool.back());
        m_Pool.pop_back();
        node->Reuse(type, name, line);
        return node;
    }
    // Takes a finished subtree back into the pool, nodes and all.
    void Recycle(std::unique_ptr<CXmlNode> node) {
        std::vector<std::unique_ptr<CXmlNode>> pending;
        pending.push_back(std::move(node));
        // An explicit stack replaces recursion. Each node gives its children to the stack before
        // it is pooled, so pooled nodes are childless; a node that finds the pool full is freed at
        // the end of the round, alone, because its children have already moved on.
        while (!pending.empty()) {
            std::unique_ptr<CXmlNode> n = std::move(pending.back());
            pending.pop_back();
            n->HandOverChildren(pending);
            if (m_Pool.size() < kPoolSize) m_Pool.push_back(std::move(n));
        }
    }
    // Bounds what the pool holds on to after one unusually large element; nodes beyond it are
    // freed normally.
    static constexpr size_t kPoolSize = 4096;

    // At the very end of the text this compares against nothing and gives false, but m_P must not
    // lie beyond the end, where compare throws.
    bool Starts(const char* s) const { return m_T.compare(m_P, std::strlen(s), s) == 0; }

    void SkipSpace() {
        while (m_P < m_T.size() && IsSpace(m_T[m_P])) ++m_P;
    }

    // Line numbers are asked for in (almost always) increasing positions, so
    // the count goes on from the last answer instead of from the start.
    int LineAt(size_t pos) {
        pos = std::min(pos, m_T.size());
        if (pos < m_LinePos) {
            m_LinePos = 0;
            m_Line = 1;
        }
        m_Line += static_cast<int>(std::count(m_T.begin() + static_cast<long>(m_LinePos),
                                              m_T.begin() + static_cast<long>(pos), '\n'));
        m_LinePos = pos;
        return m_Line;
    }

    bool Fail(const std::string& what) { return FailAt(m_P, what); }
    bool FailAt(size_t pos, const std::string& what) {
        // Only the first failure is recorded. The callers further out just pass the false on, so
        // the message keeps the innermost cause and its line.
        if (m_Error.empty()) m_Error = "line " + std::to_string(LineAt(pos)) + ": " + what;
        return false;
    }

    bool ReadName(std::string_view& name) {
        size_t b = m_P;
        if (m_P >= m_T.size() || !IsNameStart(static_cast<unsigned char>(m_T[m_P])))
            return Fail("a name was expected");
        while (m_P < m_T.size() && IsNameChar(static_cast<unsigned char>(m_T[m_P]))) ++m_P;
        // The view points into the parsed text, so it stays valid while m_P moves on.
        name = std::string_view(m_T).substr(b, m_P - b);
        return true;
    }
    bool ReadName(std::string& name) {
        std::string_view v;
        if (!ReadName(v)) return false;
        name.assign(v);
        return true;
    }

    // Attributes up to (not including) "?>", "/>" or ">".
    bool ReadAttributes(CXmlNode& into) {
        for (;;) {
            size_t before = m_P;
            SkipSpace();
            if (m_P >= m_T.size()) return Fail("the file ends inside a tag");
            char c = m_T[m_P];
            if (c == '>' || c == '/' || c == '?') return true;
            // Position unchanged means there was no blank, so a="1"b="2" is refused at the b.
            if (m_P == before) return Fail("a blank was expected between attributes");
            size_t at = m_P;
            std::string_view name;
            if (!ReadName(name)) return false;
            SkipSpace();
            if (m_P >= m_T.size() || m_T[m_P] != '=')
                return Fail("\"=\" was expected after attribute " + std::string(name));
            ++m_P;
            SkipSpace();
            if (m_P >= m_T.size() || (m_T[m_P] != '"' && m_T[m_P] != '\''))
                return Fail("a quoted value was expected");
            // The value runs to the next quote of the same kind, so a value in double quotes may
            // hold single ones. Entities stay undecoded, and a raw "<" is refused as XML demands;
            // it often shows that a closing quote was forgotten further up.
            char q = m_T[m_P++];
            size_t end = m_T.find(q, m_P);
            if (end == std::string::npos)
                return FailAt(at, "attribute " + std::string(name) + " has no closing quote");
            std::string value(m_T, m_P, end - m_P);
            if (value.find('<') != std::string::npos)
                return FailAt(at, "\"<\" inside attribute " + std::string(name));
            m_P = end + 1;
            auto node = NewNode(CXmlNode::kAttribute, name, LineAt(at));
            node->SetValue(std::move(value));
            into.AddChild(std::move(node));
        }
    }

    bool ParseInstruction(CXmlNode& root) {
        size_t at = m_P;
        m_P += 2;
        std::string target;
        if (!ReadName(target)) return false;
        // Only the XML declaration is read for attributes, which become children of the root;
        // other instructions are skipped up to their "?>".
        if (ToLowerAscii(target) == "xml") {
            if (!ReadAttributes(root)) return false;
            if (!Starts("?>")) return FailAt(at, "the XML declaration is not closed");
            m_P += 2;
            return true;
        }
        size_t end = m_T.find("?>", m_P);
        if (end == std::string::npos) return FailAt(at, "processing instruction is not closed");
        m_P = end + 2;
        return true;
    }

    bool SkipComment() {
        // The search starts behind the four characters of "<!--", otherwise the dashes of "<!-->"
        // would serve as opening and closing at once.
        size_t end = m_T.find("-->", m_P + 4);
        if (end == std::string::npos) return Fail("comment is not closed");
        m_P = end + 3;
        return true;
    }

    bool SkipDeclaration() {
        size_t at = m_P;
        int bracket = 0;
        // Brackets are counted because a DOCTYPE may carry declarations of its own: in "<!DOCTYPE
        // a [<!ELEMENT a ANY>]>" the first ">" comes at bracket 1 and is passed over, the last at
        // 0 and ends the declaration.
        for (m_P += 2; m_P < m_T.size(); ++m_P) {
            char c = m_T[m_P];
            if (c == '[')
                ++bracket;
            else if (c == ']')
                --bracket;
            else if (c == '>' && bracket <= 0) {
                ++m_P;
                return true;
            }
        }
        return FailAt(at, "declaration is not closed");
    }

    static std::string ToLowerAscii(const std::string& s) { return kvo::routes::ToLower(s); }

    // m_P stands on "<" of a start tag.
    bool ParseElement(CXmlNode& parent, int depth) {
        // Each level of nesting is one call of this method, so the limit bounds the stack used
        // here and also that of the nested destructors when the tree is freed.
        if (depth > CXmlDocument::kDuzDepth) {
            return Fail("elements nested deeper than " + std::to_string(CXmlDocument::kDuzDepth) +
                        " levels");
        }
        size_t at = m_P;
        ++m_P;
        std::string_view name;
        if (!ReadName(name)) return false;
        auto element = NewNode(CXmlNode::kElement, name, LineAt(at));
        // Refers to the name inside the node, which is valid until Finish gives the node away; it
        // must not be used after that.
        const std::string& elementName = element->GetName();
        if (!ReadAttributes(*element)) return false;
        if (m_T[m_P] == '?') return Fail("\"?\" inside a start tag");
        if (m_T[m_P] == '/') {
            if (m_P + 1 >= m_T.size() || m_T[m_P + 1] != '>')
                return Fail("\"/\" inside a start tag");
            m_P += 2;
            // An empty text child gives "<a/>" the same shape as "<a></a>", so a walk need not
            // tell the two apart.
            element->AddChild(NewNode(CXmlNode::kText, {}, LineAt(at)));
            Finish(parent, std::move(element), depth);
            return true;
        }
        // ReadAttributes stops only at ">", "/" or "?", and the last two are dealt with above.
        ++m_P;  // '>'
        std::string text;
        bool hasElements = false;
        int textLine = LineAt(m_P);
        for (;;) {
            if (m_P >= m_T.size())
                return FailAt(at, "element <" + elementName + "> is never closed");
            size_t lt = m_T.find('<', m_P);
            if (lt == std::string::npos)
                return FailAt(at, "element <" + elementName + "> is never closed");
            // Text between child elements is dropped: only an element that
            // holds nothing but text keeps it.
            if (!hasElements) text.append(m_T, m_P, lt - m_P);
            m_P = lt;
            // The character after "<" tells the kind of markup; most are
            // child elements and end tags, so they are told apart first.
            const char kind = m_P + 1 < m_T.size() ? m_T[m_P + 1] : '\0';
            if (kind != '/' && kind != '!' && kind != '?') {
                if (!ParseElement(*element, depth + 1)) return false;
                // Set even when the child went to the hook and was dropped, so the parent still
                // gets no text node.
                hasElements = true;
                continue;
            }
            if (kind == '/') {
                size_t endAt = m_P;
                m_P += 2;
                size_t nameAt = m_P;
                if (m_P >= m_T.size() || !IsNameStart(static_cast<unsigned char>(m_T[m_P])))
                    return Fail("a name was expected");
                while (m_P < m_T.size() && IsNameChar(static_cast<unsigned char>(m_T[m_P]))) ++m_P;
                std::string_view closing = std::string_view(m_T).substr(nameAt, m_P - nameAt);
                // Blanks are allowed after the name, as in "</a >", but not before it.
                SkipSpace();
                if (m_P >= m_T.size() || m_T[m_P] != '>')
                    return FailAt(endAt, "end tag </" + std::string(closing) + "> is not closed");
                if (closing != elementName) {
                    return FailAt(endAt, "end tag </" + std::string(closing) +
                                             "> does not match <" + elementName + "> of line " +
                                             std::to_string(LineAt(at)));
                }
                ++m_P;
                break;
            }
            if (Starts("<!--")) {
                if (!SkipComment()) return false;
            } else if (Starts("<![CDATA[")) {
                // The offset 9 is the length of "<![CDATA[". The section ends at the first "]]>",
                // and markup inside it is not parsed.
                size_t end = m_T.find("]]>", m_P + 9);
                if (end == std::string::npos) return Fail("CDATA section is not closed");
                // Escaped the way the GPX layer unescapes it.
                if (!hasElements) text += CWaypoint::XmlEscape(m_T.substr(m_P + 9, end - m_P - 9));
                m_P = end + 3;
            } else if (Starts("<?")) {
                size_t end = m_T.find("?>", m_P);
                if (end == std::string::npos) return Fail("processing instruction is not closed");
                m_P = end + 2;
            } else {
                return Fail("declaration inside an element");
            }
        }
        if (!hasElements) element->AddChild(NewNode(CXmlNode::kText, text, textLine));
        Finish(parent, std::move(element), depth);
        return true;
    }

    void Finish(CXmlNode& parent, std::unique_ptr<CXmlNode> element, int depth) {
        // A hooked element never becomes a child of its parent, so the parent keeps just its
        // attributes. The hook runs as soon as the end tag is read, hence elements before a later
        // error have already been handed over.
        if (m_Hook && depth == m_HookDepth) {
            m_Hook(parent, *element);
            Recycle(std::move(element));
        } else {
            parent.AddChild(std::move(element));
        }
    }

    const std::string& m_T;
    std::string& m_Error;
    size_t m_P = 0;
    int m_HookDepth = 0;
    std::function<void(CXmlNode&, CXmlNode&)> m_Hook;
    std::vector<std::unique_ptr<CXmlNode>> m_Pool;
    size_t m_LinePos = 0;
    int m_Line = 1;
};

// The encoding named in the XML declaration, lower-cased ("" when none).
std::string DeclaredEncoding(const std::string& text) {
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The declaration counts only at the very start, after an optional byte order mark.
    // Lower-casing it lets encoding='ISO-8859-1' come out as iso-8859-1, whichever quote is used;
    // a missing piece gives an empty string and the text is then taken as it is.
    if (text.compare(start, 5, "<?xml") != 0) return {};
    size_t end = text.find("?>", start);
    if (end == std::string::npos) return {};
    std::string decl = kvo::routes::ToLower(std::string_view(text).substr(start, end - start));
    size_t e = decl.find("encoding");
    if (e == std::string::npos) return {};
    size_t q = decl.find_first_of("\"'", e);
    if (q == std::string::npos) return {};
    size_t q2 = decl.find(decl[q], q + 1);
    if (q2 == std::string::npos) return {};
    return decl.substr(q + 1, q2 - q - 1);
}

// Latin-1 bytes equal their code points, so those from 0x80 up become two bytes: 0xE9 (é) gives
// 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

CXmlDocument::~CXmlDocument() {
    Clear();
}

// Waypoints already made, the counters and the file names are not touched here. The text buffer is
// given back explicitly because clear() alone would keep its memory.
void CXmlDocument::Clear() {
    m_Root.reset();
    m_GpxAttributesSeen = false;
    m_Text.clear();
    m_Text.shrink_to_fit();
    m_Error.clear();
}

bool CXmlDocument::Load(const std::string& path) {
    // Cleared before reading, so that a file that cannot be read does not leave the previous
    // document's tree in place.
    Clear();
    std::string error;
    auto text = kvo::routes::ReadWholeFile(path, &error);
    if (!text) {
        m_Error = path + ": cannot be read (" + error + ")";
        return false;
    }
    return Parse(std::move(*text), path);
}

bool CXmlDocument::Parse(std::string text, const std::string& path) {
    return ParseText(std::move(text), path, false);
}

bool CXmlDocument::LoadGpxWaypoints(const std::string& path) {
    Clear();
    std::string error;
    auto text = kvo::routes::ReadWholeFile(path, &error);
    if (!text) {
        m_Error = path + ": cannot be read (" + error + ")";
        return false;
    }
    return ParseText(std::move(*text), path, true);
}

bool CXmlDocument::ParseText(std::string text, const std::string& path, bool walkGpx) {
    Clear();
    if (text.empty()) {
        m_Error = path + ": the file is empty";
        return false;
    }
    // Line ends as text mode delivers them.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    // UTF-16 text ends up here as well, since its ASCII characters carry a zero byte each.
    if (text.find('\0') != std::string::npos) {
        m_Error = path + ": not a text file (it holds NUL bytes)";
        return false;
    }
    std::string enc = DeclaredEncoding(text);
    if (enc == "iso-8859-1" || enc == "latin1" || enc == "latin-1" || enc == "windows-1252" ||
        enc == "cp1252") {
        text = Latin1ToUtf8(text);
    }
    // The text goes into the member before the Parser is made, because the Parser keeps a
    // reference to it.
    m_Text = std::move(text);
    m_Root = std::make_unique<CXmlNode>(CXmlNode::kElement, "XML:ROOT");
    std::string error;
    Parser parser(m_Text, error);
    if (walkGpx) {
        // The children of "gpx" are walked as they are finished and dropped.
        parser.SetHook(2, [this](CXmlNode& gpx, CXmlNode& child) {
            // The parent's attributes are complete when its first child is finished. They are
            // walked once and before that child, the order in which a walk over the whole tree
            // meets them; without a child element they are not walked at all.
            if (!m_GpxAttributesSeen) {
                m_GpxAttributesSeen = true;
                for (const auto& a : gpx.Children()) {
                    if (a->GetType() == CXmlNode::kAttribute) WalkGpxTopChild(a.get());
                }
            }
            WalkGpxTopChild(&child);
        });
    }
    if (!parser.ParseDocument(*m_Root)) {
        m_Error = (path.empty() ? std::string("XML") : path) + ": " + error;
        return false;
    }
    return true;
}

std::vector<std::unique_ptr<CWaypoint>> CXmlDocument::TakeWaypoints() {
    std::vector<std::unique_ptr<CWaypoint>> out;
    // Swapping leaves the member empty, so a second call returns nothing until another walk has
    // made waypoints.
    out.swap(m_Waypoints);
    return out;
}
