/*
 * Runs ParseCommandText over a table of command texts and compares the path and the action of
 * each. Parsing alone is checked, so no driver store is needed.
 */
#include <gtest/gtest.h>

#include "lodrin/engine/install_engine.h"

namespace {

TEST(CommandText, TakesTheQuotedPathAndTheActionNumber) {
    struct Case {
        const char* text;
        const char* path;
        std::optional<int> action;
    };
    // The first three have no path at all, since quotes alone are only skipped. Numbers such as 7
    // and -1 come through as they are, because refusing an unknown action is left to the code that
    // runs it. Words, trailing letters and numbers too large for an int leave the action empty
    // while the path is still kept.
    const Case cases[] = {
        {"", "", std::nullopt},
        {"\"", "", std::nullopt},
        {"\"\"\"\"", "", std::nullopt},
        {"\"/drivers/orvanetrx.inf\" 1", "/drivers/orvanetrx.inf", 1},
        {"\"/my drivers/orvanetrx.inf\" 2", "/my drivers/orvanetrx.inf", 2},
        {"\"/drivers/orvanetrx.inf\"0", "/drivers/orvanetrx.inf", 0},
        {"\"/drivers/orvanetrx.inf\" \"1\"", "/drivers/orvanetrx.inf", 1},
        {"\"/drivers/orvanetrx.inf\" \t 2  more", "/drivers/orvanetrx.inf", 2},
        {"\"/drivers/orvanetrx.inf\" 7", "/drivers/orvanetrx.inf", 7},
        {"\"/drivers/orvanetrx.inf\" -1", "/drivers/orvanetrx.inf", -1},
        {"\"/drivers/orvanetrx.inf\" +2", "/drivers/orvanetrx.inf", 2},
        {"\"/drivers/orvanetrx.inf\" one", "/drivers/orvanetrx.inf", std::nullopt},
        {"\"/drivers/orvanetrx.inf\" 1x", "/drivers/orvanetrx.inf", std::nullopt},
        {"\"/drivers/orvanetrx.inf\" 99999999999", "/drivers/orvanetrx.inf", std::nullopt},
        {"\"/drivers/orvanetrx.inf\"", "/drivers/orvanetrx.inf", std::nullopt},
        // Without its closing quote the rest of the text is the path.
        {"\"/drivers/orvanetrx.inf 1", "/drivers/orvanetrx.inf 1", std::nullopt},
        // Double quotes are the path's only separators.
        {"/drivers/orvanetrx.inf 1", "/drivers/orvanetrx.inf 1", std::nullopt},
    };
    for (const Case& c : cases) {
        const lodrin::CommandText command = lodrin::ParseCommandText(c.text);
        // The text is printed with a failure, and EXPECT lets the remaining cases run.
        EXPECT_EQ(command.path, c.path) << c.text;
        EXPECT_EQ(command.action, c.action) << c.text;
    }
}

}  // namespace
