/*
 * Checks the split fields of a VDM/VDO sentence and joins the parts of longer messages into one
 * payload. AisFragmentFromFields fills an AisFragment, which the caller passes to
 * AisAssembler::Add. Add answers single-sentence messages at once and keeps others in a table of
 * slots, one per port, channel and identifier, each knowing which part must come next. A slot
 * leaves the table when its message is complete, when a part does not fit, or when a newer message
 * needs the room.
 */
#include "kvo/targets/ais_assembly.h"

#include <algorithm>

#include "kvo/targets/ais_bits.h"
#include "kvo/targets/targets.h"

namespace {

// A small decimal field: digits only, at most `maxDigits` of them.
bool ReadSmallNumber(std::string_view text, size_t maxDigits, int& value) {
    // The digit limit also keeps the sum below from overflowing: callers allow one or two digits,
    // so 99 is the largest value.
    if (text.empty() || text.size() > maxDigits) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool AisFragmentFromFields(const std::vector<std::string_view>& fields, int port, AisFragment& out,
                           AisFragmentStatus& status) {
    // The status is set ahead of each group of checks, so a plain return reports the right cause.
    // It has a meaning only when the result is false.
    status = AisFragmentStatus::kBadField;
    if (fields.size() != 7) return false;
    if (!ReadSmallNumber(fields[1], 1, out.count) || out.count < 1) return false;
    if (!ReadSmallNumber(fields[2], 1, out.number) || out.number < 1 || out.number > out.count) {
        return false;
    }
    out.sequence_id = 0;
    // An empty identifier is stored as 0 and so shares its slot key with an explicit "0".
    if (!fields[3].empty() &&
        (!ReadSmallNumber(fields[3], 2, out.sequence_id) || out.sequence_id > 20)) {
        return false;
    }
    if (fields[4].size() > 2) return false;  // "A", "B", "1", "2" or empty
    out.channel.assign(fields[4]);
    status = AisFragmentStatus::kBadFill;
    if (!ReadSmallNumber(fields[6], 1, out.fill_bits) || out.fill_bits > 5) return false;
    status = AisFragmentStatus::kBadPayload;
    if (fields[5].empty() || !AisIsPayloadText(fields[5])) return false;
    if (fields[5].size() > static_cast<size_t>(kAisMaxPayloadChars)) {
        status = AisFragmentStatus::kTooLong;
        return false;
    }
    out.payload.assign(fields[5]);
    out.port = port;
    return true;
}

// At most one slot can match, because Add creates a slot only after this search found none. The
// pointer holds only until m_Slots changes.
AisAssembler::Slot* AisAssembler::Find(const AisFragment& part) {
    for (Slot& slot : m_Slots) {
        if (slot.port == part.port && slot.sequence_id == part.sequence_id &&
            slot.channel == part.channel) {
            return &slot;
        }
    }
    return nullptr;
}

void AisAssembler::Drop(Slot* slot) {
    // The pointer difference gives the slot's index. Erasing moves the later slots, so no slot
    // pointer may be used afterwards.
    m_Slots.erase(m_Slots.begin() + (slot - m_Slots.data()));
}

AisFragmentStatus AisAssembler::Add(const AisFragment& part, std::string& payload, int& fill_bits) {
    if (part.count == 1) {
        payload = part.payload;
        fill_bits = part.fill_bits;
        return AisFragmentStatus::kComplete;
    }

    Slot* slot = Find(part);
    if (part.number == 1) {
        // A first part starts afresh; an unfinished message in the same
        // slot has lost its remaining parts.
        if (!slot) {
            // Room is made before the new slot is added; the addition may move the table, so the
            // pointer is taken after it.
            if (m_Slots.size() >= kMaxSlots) {
                Drop(&*std::min_element(
                    m_Slots.begin(), m_Slots.end(),
                    [](const Slot& a, const Slot& b) { return a.started < b.started; }));
            }
            m_Slots.emplace_back();
            slot = &m_Slots.back();
            slot->port = part.port;
            slot->channel = part.channel;
            slot->sequence_id = part.sequence_id;
        }
        slot->count = part.count;
        slot->next_number = 2;
        slot->payload = part.payload;
        // A running count, not a clock, so no two slots tie. A restarted message gets a new count
        // and becomes the youngest.
        slot->started = ++m_Arrivals;
        return AisFragmentStatus::kPending;
    }

    // After part 1 of 3 the slot expects part 2; if part 3 comes instead, the whole slot goes, as
    // the gap cannot be filled later.
    if (!slot || slot->count != part.count || slot->next_number != part.number) {
        if (slot) Drop(slot);
        return AisFragmentStatus::kOutOfOrder;
    }
    // Checked before appending, so a stored payload never exceeds the limit; a sum exactly at the
    // limit is accepted.
    if (slot->payload.size() + part.payload.size() > static_cast<size_t>(kAisMaxPayloadChars)) {
        Drop(slot);
        return AisFragmentStatus::kTooLong;
    }
    slot->payload += part.payload;
    if (part.number < part.count) {
        ++slot->next_number;
        return AisFragmentStatus::kPending;
    }
    // The result is taken out before Drop destroys the slot. The caller's old text moves into the
    // slot and goes with it.
    payload.swap(slot->payload);
    fill_bits = part.fill_bits;
    Drop(slot);
    return AisFragmentStatus::kComplete;
}
