/*
 * Feeds hand-made fragments to AisAssembler and checks the returned status, the joined payload and
 * the number of slots still open. Part() builds the fragments directly, so the assembly tests do
 * not depend on field parsing. The last test covers that parsing alone, with a table of split
 * sentences. Order matters inside each assembly test, because its Add calls share one assembler
 * and build on the slots left by earlier calls.
 */
#include "kvo/targets/ais_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The defaults are no fill bits and port 1, so a call names a port only when it wants a second
// receiver.
AisFragment Part(int count, int number, int id, const std::string& channel,
                 const std::string& payload, int fill = 0, int port = 1) {
    AisFragment f;
    f.count = count;
    f.number = number;
    f.sequence_id = id;
    f.channel = channel;
    f.payload = payload;
    f.fill_bits = fill;
    f.port = port;
    return f;
}

// Three messages with identifier 6 are open at once, differing only in channel or port. They
// finish in another order than they started, and each must get its own second part.
TEST(AisAssembly, InterleavedMessagesStayApart) {
    AisAssembler a;
    std::string payload;
    int fill = -1;
    // The same identifier on both channels, and on another port.
    EXPECT_EQ(a.Add(Part(2, 1, 6, "B", "b1"), payload, fill), AisFragmentStatus::kPending);
    EXPECT_EQ(a.Add(Part(2, 1, 6, "A", "a1"), payload, fill), AisFragmentStatus::kPending);
    EXPECT_EQ(a.Add(Part(2, 1, 6, "A", "p1", 0, 2), payload, fill), AisFragmentStatus::kPending);
    EXPECT_EQ(a.PendingCount(), 3u);
    EXPECT_EQ(a.Add(Part(2, 2, 6, "A", "a2", 2), payload, fill), AisFragmentStatus::kComplete);
    EXPECT_EQ(payload, "a1a2");
    // The fill bits come from the last part (2), not from the first, which carried 0.
    EXPECT_EQ(fill, 2);
    EXPECT_EQ(a.Add(Part(2, 2, 6, "B", "b2", 4), payload, fill), AisFragmentStatus::kComplete);
    EXPECT_EQ(payload, "b1b2");
    EXPECT_EQ(fill, 4);
    EXPECT_EQ(a.Add(Part(2, 2, 6, "A", "p2", 0, 2), payload, fill), AisFragmentStatus::kComplete);
    EXPECT_EQ(payload, "p1p2");
    EXPECT_EQ(a.PendingCount(), 0u);
}

TEST(AisAssembly, MissingOrDisorderedPartsDropTheMessage) {
    AisAssembler a;
    std::string payload;
    int fill = 0;
    // A second part without a first.
    EXPECT_EQ(a.Add(Part(2, 2, 1, "A", "x"), payload, fill), AisFragmentStatus::kOutOfOrder);
    // Part 2 of 3 lost: part 3 drops the message.
    EXPECT_EQ(a.Add(Part(3, 1, 1, "A", "p1"), payload, fill), AisFragmentStatus::kPending);
    EXPECT_EQ(a.Add(Part(3, 3, 1, "A", "p3"), payload, fill), AisFragmentStatus::kOutOfOrder);
    // The refused part 3 is not kept either, so the table is empty again and the next case can
    // reuse the same identifier.
    EXPECT_EQ(a.PendingCount(), 0u);
    // A part claiming another count than its first.
    EXPECT_EQ(a.Add(Part(3, 1, 1, "A", "p1"), payload, fill), AisFragmentStatus::kPending);
    // Part 2 is the number the slot expects, so only the differing count (2 against 3) causes the
    // refusal.
    EXPECT_EQ(a.Add(Part(2, 2, 1, "A", "p2"), payload, fill), AisFragmentStatus::kOutOfOrder);
    // A new first part replaces an unfinished message.
    EXPECT_EQ(a.Add(Part(2, 1, 1, "A", "old"), payload, fill), AisFragmentStatus::kPending);
    EXPECT_EQ(a.Add(Part(2, 1, 1, "A", "new"), payload, fill), AisFragmentStatus::kPending);
    // The payload must begin with "new": the second first part overwrote the stored text and did
    // not append to it.
    EXPECT_EQ(a.Add(Part(2, 2, 1, "A", "2"), payload, fill), AisFragmentStatus::kComplete);
    EXPECT_EQ(payload, "new2");
}

// Each part is short enough by itself; only the joined length passes the limit. Five parts give 5
// * 60 = 300 characters and a sixth would make 360.
TEST(AisAssembly, SlotIsCappedAtTheDecodersLength) {
    AisAssembler a;
    std::string payload;
    int fill = 0;
    const std::string sixty(60, '0');
    EXPECT_EQ(a.Add(Part(9, 1, 3, "A", sixty), payload, fill), AisFragmentStatus::kPending);
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(a.Add(Part(9, n, 3, "A", sixty), payload, fill), AisFragmentStatus::kPending);
    }
    // 300 characters kept; another 60 would pass 333.
    EXPECT_EQ(a.Add(Part(9, 6, 3, "A", sixty), payload, fill), AisFragmentStatus::kTooLong);
    // Going over the limit drops the whole message and does not leave a shortened one behind.
    EXPECT_EQ(a.PendingCount(), 0u);
}

TEST(AisAssembly, GarbageChannelsCannotGrowTheTable) {
    AisAssembler a;
    std::string payload;
    int fill = 0;
    for (int i = 0; i < 500; ++i) {
        // The identifier repeats every 21 rounds and the channel every 100, so a pair returns only
        // after 2100 rounds. All 500 parts therefore open a slot of their own, far more than the
        // table may hold.
        a.Add(Part(2, 1, i % 21, std::to_string(i % 100), "p", 0, i % 5), payload, fill);
    }
    EXPECT_LE(a.PendingCount(), AisAssembler::kMaxSlots);
}

// Each refused row breaks one rule, so the expected status names the check that must catch it. The
// accepted rows include the upper bounds: identifier 20 and 5 fill bits. Rows with five or eight
// elements fail on the element count, before a field is read.
TEST(AisAssembly, SentenceFields) {
    struct {
        std::vector<std::string_view> fields;
        bool ok;
        AisFragmentStatus status;
    } cases[] = {
        {{"!AIVDM", "1", "1", "", "A", "15RTgt0PAso;90TKcjM8h6g208CQ", "0"},
         true,
         AisFragmentStatus::kComplete},
        {{"!AIVDM", "2", "2", "20", "B", "0", "5"}, true, AisFragmentStatus::kComplete},
        {{"!AIVDM", "1", "1", "21", "A", "1", "0"}, false, AisFragmentStatus::kBadField},
        {{"!AIVDM", "1", "2", "", "A", "1", "0"}, false, AisFragmentStatus::kBadField},
        {{"!AIVDM", "0", "0", "", "A", "1", "0"}, false, AisFragmentStatus::kBadField},
        {{"!AIVDM", "x", "1", "", "A", "1", "0"}, false, AisFragmentStatus::kBadField},
        {{"!AIVDM", "1", "1", "-1", "A", "1", "0"}, false, AisFragmentStatus::kBadField},
        {{"!AIVDM", "1", "1", "", "A", "1", "6"}, false, AisFragmentStatus::kBadFill},
        {{"!AIVDM", "1", "1", "", "A", "1", ""}, false, AisFragmentStatus::kBadFill},
        {{"!AIVDM", "1", "1", "", "A", "1", "-1"}, false, AisFragmentStatus::kBadFill},
        {{"!AIVDM", "1", "1", "", "A", "", "0"}, false, AisFragmentStatus::kBadPayload},
        {{"!AIVDM", "1", "1", "", "A", "1 2", "0"}, false, AisFragmentStatus::kBadPayload},
        {{"!AIVDM", "1", "1", "", "A", "1", "0", "x"}, false, AisFragmentStatus::kBadField},
        {{"!AIVDM", "1", "1", "", "A"}, false, AisFragmentStatus::kBadField},
    };
    for (const auto& c : cases) {
        AisFragment f;
        // Starts at a value that no refused row expects, so a refusal that leaves the status unset
        // is noticed.
        AisFragmentStatus status = AisFragmentStatus::kComplete;
        EXPECT_EQ(AisFragmentFromFields(c.fields, 3, f, status), c.ok) << c.fields.size();
        // For accepted rows the status column is not compared; the return value alone tells
        // success.
        if (!c.ok) {
            EXPECT_EQ(status, c.status);
        } else {
            EXPECT_EQ(f.port, 3);
        }
    }
}

}  // namespace
