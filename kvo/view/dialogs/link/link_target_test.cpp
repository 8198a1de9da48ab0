// The link control's target: its tool tip, its colours and the opening of
// it through the shell with the error text for each failure.
#include "kvo/view/dialogs/link/link_target.h"

#include <gtest/gtest.h>

#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace {

class LinkTargetTest : public ::testing::Test {
  protected:
    // The shell layer gets a pointer to a fixture member, so Open records its requests here
    // instead of starting a program. The destructor withdraws the pointer while that member still
    // exists.
    LinkTargetTest() { kvo::shell::SetOpener(&opener); }
    ~LinkTargetTest() override { kvo::shell::SetOpener(nullptr); }
    kvo::shell::RecordingOpener opener;
    LinkTarget link;
};

TEST_F(LinkTargetTest, TheToolTipHoldsTheFirst200Characters) {
    struct Case {
        std::string target;
        size_t tip_chars;
    } cases[] = {
        {std::string(250, 'a'), 200},
        {std::string(200, 'b'), 200},
        {"https://www.tidewisp.example/", 29},
    };
    // One link serves all the cases, so each SetLink must fully replace the previous target. The
    // last target has 29 characters, below the limit, and comes back whole.
    for (const Case& c : cases) {
        link.SetLink(c.target);
        EXPECT_EQ(link.ToolTip(), c.target.substr(0, c.tip_chars));
        EXPECT_EQ(link.Target(), c.target) << "the target itself is never cut";
    }
    // Whole characters: 250 degree signs (two bytes each) give 200 of them.
    std::string degrees;
    for (int i = 0; i < 250; ++i) degrees += "\xC2\xB0";
    link.SetLink(degrees);
    // 200 characters of two bytes each are 400 bytes; a cut counted in bytes would stop after 100
    // signs.
    EXPECT_EQ(link.ToolTip(), degrees.substr(0, 400));
}

TEST_F(LinkTargetTest, OpeningSetsTheVisitedColourOnlyWhenItWorks) {
    link.SetLink("https://www.tidewisp.example/");
    EXPECT_EQ(link.TextColour(), LinkTarget::kNormalColour);
    link.m_bHot = true;
    EXPECT_EQ(link.TextColour(), LinkTarget::kHotColour);
    std::string error;
    EXPECT_TRUE(link.Open(&error));
    EXPECT_EQ(opener.requests.at(0).path, "https://www.tidewisp.example/");
    // Open has to clear the hot state too, since hot outranks opened and would hide the new
    // colour.
    EXPECT_FALSE(link.m_bHot);
    EXPECT_EQ(link.TextColour(), LinkTarget::kOpenedColour);

    // A fresh target is needed because the first one already counts as opened.
    LinkTarget other;
    other.SetLink("https://www.tidewisp.example/");
    opener.result = false;
    EXPECT_FALSE(other.Open(&error));
    EXPECT_FALSE(other.m_bOpened);
    EXPECT_EQ(error,
              "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
              "filename extension.");
}

TEST_F(LinkTargetTest, ALocalTargetThatFailsSaysWhatIsMissing) {
    // The directory exists but stays empty: the first target lacks only its file, the second also
    // lacks its folder "no", and this difference selects the reason.
    kvo::testing::TempDir dir;
    opener.result = false;
    struct Case {
        std::string target;
        const char* reason;
    } cases[] = {
        {(dir.path() / "gone.pdf").string(), "The specified file was not found."},
        {(dir.path() / "no" / "gone.pdf").string(), "The specified path was not found."},
    };
    for (const Case& c : cases) {
        link.SetLink(c.target);
        std::string error;
        EXPECT_FALSE(link.Open(&error));
        EXPECT_EQ(error, std::string("Unable to open hyperlink:\n\n") + c.reason) << c.target;
    }
    EXPECT_EQ(LinkTarget::ErrorText(5),
              "The operating system denied\naccess to the specified file.");
    // A code without a text of its own is put into the general message as a number.
    EXPECT_EQ(LinkTarget::ErrorText(99), "Unknown Error (99) occurred.");
}

}  // namespace
