/*
 * Checks the XML reader by turning parse results into short strings and comparing them with
 * expected ones. Parsed() reads a text with a fresh document and passes the root to Dump(), which
 * walks the tree recursively; a failed parse gives the document's error text instead. The two
 * table tests run on this pair. The remaining tests call the document and node classes directly,
 * for very long texts, the nesting limit, files on disk and the child cursor.
 */
#include "kvo/routes/xml_reader.h"

#include <gtest/gtest.h>

#include "kvo/routes/waypoint.h"
#include "testing/test_support.h"

namespace {

// A compact picture of a tree: element(name)[children], attr name=value, "text".
std::string Dump(const CXmlNode* n) {
    std::string s;
    // Attributes are ordinary children of their element, listed ahead of its content, so <c
    // x="1"/> dumps as c[x=1,""].
    if (n->GetType() == CXmlNode::kAttribute) return n->GetName() + "=" + n->GetValue();
    // A text node keeps its text in the name, not in the value; the tests below read texts through
    // GetName() for the same reason.
    if (n->GetType() == CXmlNode::kText) return "\"" + n->GetName() + "\"";
    s = n->GetName() + "[";
    bool first = true;
    for (const auto& c : n->Children()) {
        if (!first) s += ",";
        s += Dump(c.get());
        first = false;
    }
    return s + "]";
}

std::string Parsed(const std::string& text) {
    CXmlDocument doc;
    // Expected trees start with "XML:ROOT", so a failed parse can never match one, and the
    // mismatch then shows the reader's message.
    if (!doc.Parse(text, "t.xml")) return "ERROR " + doc.LastError();
    return Dump(doc.GetRoot());
}

}  // namespace

// The expected trees fix several rules. An element without content gets one empty text child,
// blanks between elements give no node, and the attributes of the XML declaration hang on the
// root. Entities stay escaped, and CDATA is escaped to match, so "1 < 2" is stored as "1 &lt; 2".
TEST(XmlReader, TreeShapes) {
    struct Case {
        const char* xml;
        const char* tree;
    } cases[] = {
        {"<a><b>x</b><c>y</c></a>", "XML:ROOT[a[b[\"x\"],c[\"y\"]]]"},
        {"<wpt lat=\"1.5\" lon='2.5'><name>N</name></wpt>",
         "XML:ROOT[wpt[lat=1.5,lon=2.5,name[\"N\"]]]"},
        {"<a></a>", "XML:ROOT[a[\"\"]]"},
        {"<a><b/><c x=\"1\"/></a>", "XML:ROOT[a[b[\"\"],c[x=1,\"\"]]]"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<g/>",
         "XML:ROOT[version=1.0,encoding=UTF-8,g[\"\"]]"},
        {"<a>x &amp; y</a>", "XML:ROOT[a[\"x &amp; y\"]]"},
        {"<a><![CDATA[1 < 2 & 3]]></a>", "XML:ROOT[a[\"1 &lt; 2 &amp; 3\"]]"},
        {"<!-- c --><!DOCTYPE gpx [<!ENTITY x 'y'>]><a><!-- in -->t<?pi x?></a>",
         "XML:ROOT[a[\"t\"]]"},
        {"<a>\n  <b>x</b>\n</a>", "XML:ROOT[a[b[\"x\"]]]"},
        {"<a>text with a=\"quoted\" value</a>", "XML:ROOT[a[\"text with a=\"quoted\" value\"]]"},
        {"<a b = \"1\" ></a >", "XML:ROOT[a[b=1,\"\"]]"},
        {"<n\xC3\xA4me attr=\"\xC3\xBC\">\xE2\x82\xAC</n\xC3\xA4me>",
         "XML:ROOT[n\xC3\xA4me[attr=\xC3\xBC,\"\xE2\x82\xAC\"]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.xml), c.tree) << c.xml;
}

TEST(XmlReader, RefusesWhatIsNotXml) {
    struct Case {
        const char* xml;
        const char* error;
    } cases[] = {
        {"no markup at all", "line 1: text before the first element"},
        {"<a><b></a>", "line 1: end tag </a> does not match <b> of line 1"},
        {"<a>\n<b>x</b>\n", "line 1: element <a> is never closed"},
        {"<a x=\"1></a>", "line 1: attribute x has no closing quote"},
        {"<a></a><b></b>", "line 1: a second top-level element"},
        {"<a x></a>", "line 1: \"=\" was expected after attribute x"},
        {"<1a></1a>", "line 1: a name was expected"},
        {"<a><!-- open </a>", "line 1: comment is not closed"},
        {"\n\n<a>", "line 3: element <a> is never closed"},
        {"<?xml version=\"1.0\"?>", "no XML element found"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Parsed(c.xml).find(c.error), std::string::npos)
            << c.xml << " -> " << Parsed(c.xml);
    // The explicit length of 8 (3 + 1 + 4) keeps the NUL byte and the end tag in the string; built
    // from the literal alone, it would stop at "<a>".
    CXmlDocument doc;
    EXPECT_FALSE(doc.Parse(std::string("<a>\0</a>", 8)));
    EXPECT_FALSE(doc.Parse(""));
}

TEST(XmlReader, LongTextsAndDeepNesting) {
    std::string longName(5000, 'n');
    std::string longValue(100000, 'v');
    std::string xml = "<" + longName + " a=\"" + longValue + "\">" + std::string(300000, 't') +
                      "</" + longName + ">";
    CXmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml)) << doc.LastError();
    const CXmlNode* e = doc.GetRoot()->Children()[0].get();
    EXPECT_EQ(e->GetName(), longName);
    // Child 0 is the attribute and child 1 the text, because attributes come first.
    EXPECT_EQ(e->Children()[0]->GetValue(), longValue);
    EXPECT_EQ(e->Children()[1]->GetName().size(), 300000u);

    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<e>";
        s += "x";
        for (int i = 0; i < depth; ++i) s += "</e>";
        return s;
    };
    // The limit itself is still accepted and one level more is refused. The document is reused, so
    // a failed parse has to report its own error after an earlier success.
    EXPECT_TRUE(doc.Parse(nested(CXmlDocument::kDuzDepth)));
    EXPECT_FALSE(doc.Parse(nested(CXmlDocument::kDuzDepth + 1)));
    EXPECT_NE(doc.LastError().find("nested deeper than"), std::string::npos);
    EXPECT_FALSE(doc.Parse(nested(100000)));
}

TEST(XmlReader, LoadsFilesAndOldEncodings) {
    kvo::testing::TempDir dir;
    auto path = dir / "latin.gpx";
    kvo::testing::WriteFileText(
        path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>K\xF8ge</a>\r\n");
    CXmlDocument doc;
    ASSERT_TRUE(doc.Load(path.string())) << doc.LastError();
    // Children 0 and 1 of the root are the version and encoding attributes, so the element is
    // child 2. Latin-1 byte F8 has to arrive as the UTF-8 pair C3 B8.
    EXPECT_EQ(doc.GetRoot()->Children()[2]->Children()[0]->GetName(), "K\xC3\xB8ge");
    EXPECT_FALSE(doc.Load((dir / "none.gpx").string()));
    EXPECT_NE(doc.LastError().find("cannot be read"), std::string::npos);
}

// GetFirstChild() puts the cursor on the first child and GetNextChild() moves it on. Past the last
// child the result stays null, however often it is asked again.
TEST(XmlReader, NodeCursor) {
    CXmlNode n(CXmlNode::kElement, "p");
    EXPECT_EQ(n.GetFirstChild(), nullptr);
    n.AddChild(std::make_unique<CXmlNode>(CXmlNode::kText, "a"));
    n.AddChild(std::make_unique<CXmlNode>(CXmlNode::kText, "b"));
    EXPECT_EQ(n.GetChildCount(), 2);
    EXPECT_EQ(n.GetFirstChild()->GetName(), "a");
    EXPECT_EQ(n.GetNextChild()->GetName(), "b");
    EXPECT_EQ(n.GetNextChild(), nullptr);
    EXPECT_EQ(n.GetNextChild(), nullptr);
}
