// The one notice of a service still to be built: once per run, in red, on
// the Messages panel and on standard error.
#include "kvo/core/util/panel_messages.h"

#include <gtest/gtest.h>

#include "kvo/core/util/recording_panel.h"

namespace {

// The keys already said outlive a test, so every test in this file uses service names of its own.
TEST(NotBuilt, SaysItOnceInRedOnThePanelAndOnStandardError) {
    // No test here calls SetMessagesPanelSink: the panel is expected to be the sink for as long as
    // it lives.
    RecordingPanel panel;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(NotBuilt("the test service"));
    EXPECT_FALSE(NotBuilt("the test service"));
    EXPECT_FALSE(NotBuilt("the test service"));
    const std::string err = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(panel.lines.size(), 1u);
    EXPECT_EQ(panel.lines[0].text, "Not built yet: the test service.\n");
    EXPECT_EQ(panel.lines[0].colour, kNotBuiltColour);
    // The exact match also proves that no "[messages]" line was written, since an installed sink
    // takes that text.
    EXPECT_EQ(err, "[not built] the test service\n");
}

TEST(NotBuilt, EachServiceHasItsOwnNotice) {
    RecordingPanel panel;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(NotBuilt("service one"));
    EXPECT_TRUE(NotBuilt("service two"));
    // Asked again after another service, the first is still remembered: the set keeps all keys,
    // not just the latest.
    EXPECT_FALSE(NotBuilt("service one"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(panel.Texts(), (std::vector<std::string>{"Not built yet: service one.\n",
                                                       "Not built yet: service two.\n"}));
}

TEST(NotBuilt, WithoutAPanelTheLineGoesToStandardErrorOnce) {
    ::testing::internal::CaptureStderr();
    NotBuilt("a service with no panel");
    NotBuilt("a service with no panel");
    // The prefix is "[messages]", not "[not built]": without a sink NotBuilt skips its own line
    // and PostMessagesPanel writes the only one.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[messages] Not built yet: a service with no panel.\n");
}

}  // namespace

namespace {

// A stand-in panel that writes its lines to standard error itself.
class EchoingPanel : public RecordingPanel {
  public:
    bool EchoesToStandardError() const override { return true; }
};

TEST(NotBuilt, APanelThatEchoesToStandardErrorGetsTheOnlyLine) {
    EchoingPanel panel;
    ::testing::internal::CaptureStderr();
    NotBuilt("an echoed service");
    // Empty because this panel merely claims to echo, and NotBuilt believes it and leaves its line
    // out.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(panel.Texts(), std::vector<std::string>{"Not built yet: an echoed service.\n"});
}

}  // namespace
