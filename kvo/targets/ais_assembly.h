#pragma once
// Joining the payloads of multi-sentence AIS messages (VDM/VDO).
//
// A message's parts are joined per sequential message identifier, channel
// and port, so two messages sent interleaved (on both channels, or by two
// receivers on different ports) never glue together. A part that arrives
// out of order, after a lost part, or that would make the payload longer
// than the decoder reads, drops the unfinished message. UI thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fields of one VDM/VDO sentence, as read from its text.
struct AisFragment {
    int count = 1;        // sentences in the message, 1 to 9
    int number = 1;       // this sentence, 1 to count
    int sequence_id = 0;  // sequential message identifier 0 to 20 (empty reads 0)
    std::string channel;
    std::string payload;  // armoured characters
    int fill_bits = 0;    // 0 to 5
    int port = 0;         // where the sentence came from (0 to 4)
};

enum class AisFragmentStatus {
    kComplete,    // `payload` holds a whole message
    kPending,     // a part was kept; more must follow
    kBadField,    // count, number or identifier not readable or out of range
    kBadFill,     // fill bits not 0 to 5
    kBadPayload,  // empty, or characters outside the six-bit armour
    kOutOfOrder,  // a part without its predecessor: the unfinished message is dropped
    kTooLong,     // the joined payload outgrew what the decoder reads: dropped
};

// Reads sentence fields 1 to 6 (number of sentences, sentence number,
// sequential identifier, channel, payload, fill bits); `fields` holds the
// whole split sentence with the address in element 0. False with `status`
// set when a field is malformed.
bool AisFragmentFromFields(const std::vector<std::string_view>& fields, int port, AisFragment& out,
                           AisFragmentStatus& status);

// What the AIS intake dropped, by cause (the raw-data window's diagnostics
// and the tests read them).
struct AisDropCounts {
    long checksum = 0;      // wrong checksum
    long malformed = 0;     // VDM/VDO with unreadable count, number or identifier
    long fill = 0;          // fill bits not 0 to 5
    long payload = 0;       // empty payload or characters outside the armour
    long order = 0;         // parts missing or out of order
    long too_long = 0;      // longer than the decoder reads
    long truncated = 0;     // a decoded type, too short for its fields
    long unknown_type = 0;  // a message type the program does not decode
    long Total() const {
        return checksum + malformed + fill + payload + order + too_long + truncated + unknown_type;
    }
};

class AisAssembler {
  public:
    // Adds one part. On kComplete `payload` and `fill_bits` receive the whole
    // message (the fill bits of its last part).
    AisFragmentStatus Add(const AisFragment& part, std::string& payload, int& fill_bits);
    // Drops every unfinished message.
    void Clear() { m_Slots.clear(); }
    size_t PendingCount() const { return m_Slots.size(); }

    // Unfinished messages kept at once; a new one beyond this drops the
    // oldest, so garbage channel texts cannot grow the table.
    static constexpr size_t kMaxSlots = 32;

    AisDropCounts dropped;

  private:
    struct Slot {
        int port = 0;
        std::string channel;
        int sequence_id = 0;
        int count = 0;
        int next_number = 0;
        std::string payload;
        uint64_t started = 0;  // arrival order, for dropping the oldest
    };
    Slot* Find(const AisFragment& part);
    void Drop(Slot* slot);

    std::vector<Slot> m_Slots;
    uint64_t m_Arrivals = 0;
};
