#include "linkscout/app/linkscout_dlg_form.h"

#include <cctype>
#include <cstdio>

#include "kvo/core/util/text_edit.h"
#include "linkscout/app/linkscout_strings.h"

namespace linkscout {

namespace {

bool IsSlot(int slot) {
    return slot >= 1 && slot <= kSlots;
}

int NextSlot(int slot) {
    return slot % kSlots + 1;
}

}  // namespace

int LeadingNumber(const std::string& text, size_t from) {
    long value = 0;
    for (size_t i = from; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
         ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) break;  // no COM number or rate is that long
    }
    return static_cast<int>(value);
}

void LinkscoutDlgForm::ShowSlots(const PortSlots& slots) {
    for (int i = 1; i <= kSlots; ++i) {
        slot_text[i] = SlotText(slots.com[i]);
        rate_text[i] = kRateEntries[static_cast<size_t>(RateEntryIndex(slots.baud[i]))];
        flow[i] = slots.flow[i];
        alive[i] = slots.alive[i];
        checksums[i] = slots.checksums[i];
    }
}

void LinkscoutDlgForm::SelectSlot(int slot) {
    if (!IsSlot(slot)) return;
    selected_slot_ = slot;
    UpdateAddButton();
}

int LinkscoutDlgForm::GetPortFromSlot(int slot) const {
    if (!IsSlot(slot)) return 0;
    const std::string& text = slot_text[slot];
    // A stored "auto" stays automatic: saved as -1 it would switch the port off.
    if (text == kTextAuto) return kAutoPort;
    if (text.rfind("COM", 0) != 0) return kNoPort;
    const int n = LeadingNumber(text, 3);
    return n == 0 ? kNoPort : n;
}

int LinkscoutDlgForm::GetBaudFromSlot(int slot) const {
    if (!IsSlot(slot)) return 4800;
    const int n = LeadingNumber(rate_text[slot], 0);
    return n > 0 ? n : 4800;
}

void LinkscoutDlgForm::UpdateAddButton() {
    std::string caption = std::string(kTextAdd) + " >> ";
    std::string targets = "Port ";
    int chosen = 0;
    int slot = selected_slot_;
    for (const PortRow& row : rows) {
        if (!row.selected) continue;
        ++chosen;
        caption += "COM" + std::to_string(row.item) + " ";
        targets += std::to_string(slot) + "+";
        slot = NextSlot(slot);
    }
    targets.pop_back();  // the last "+", or the blank when nothing is selected
    add_caption_ = caption + " to " + targets;
    add_enabled_ = chosen >= 1 && chosen <= kSlots;
    add_shown_ = true;
}

void LinkscoutDlgForm::AddPort() {
    const std::string caption = add_caption_;
    int slot = selected_slot_;
    for (size_t at = caption.find("COM", 1); at != std::string::npos;
         at = caption.find("COM", at + 1)) {
        const int com = LeadingNumber(caption, at + 3);
        slot_text[slot] = std::to_string(com);
        for (const PortRow& row : rows) {
            if (row.item != com) continue;
            const bool unknown = row.baud.empty() || row.baud == "??" || row.baud == "----";
            rate_text[slot] = unknown ? "4800" : row.baud;
            slot_text[slot] = "COM" + slot_text[slot];
            break;
        }
        slot = NextSlot(slot);
    }
}

void LinkscoutDlgForm::RemovePort(int slot) {
    if (!IsSlot(slot)) return;
    rate_text[slot] = kRateEntries[0];
    slot_text[slot] = kTextNotAssigned;
    flow[slot] = alive[slot] = checksums[slot] = 0;
}

void LinkscoutDlgForm::BeginTest() {
    for (PortRow& row : rows) {
        if (row.item == kGarminItem) continue;
        row.nmea.clear();
        row.baud.clear();
        row.identified.clear();
    }
    add_shown_ = false;
}

void LinkscoutDlgForm::EndTest(int nmea_rows) {
    add_shown_ = true;
    if (nmea_rows == 0) {
        add_caption_ = kTextNoValidPorts;
        add_enabled_ = false;
        return;
    }
    const std::string ports = ChooseNmeaPorts(rows);
    add_caption_ = std::string(kTextAdd) + " >> " + ports;
    add_enabled_ = ports.find_first_not_of(' ') != std::string::npos;
}

std::string LinkscoutDlgForm::ChooseNmeaPorts(const std::vector<PortRow>& rows) {
    struct Found {
        std::string name;
        std::string identified;
        int baud;
    };
    std::vector<Found> found;
    int gps = 0;
    for (const PortRow& row : rows) {
        if (row.nmea != kTextYes) continue;
        found.push_back(
            {"COM" + std::to_string(row.item) + " ", row.identified, LeadingNumber(row.baud, 0)});
        if (row.identified.find("GPS") != std::string::npos) ++gps;
        if (found.size() == 5) break;
    }

    // What a row carries besides GPS.
    auto others = [](std::string id) {
        ReplaceAll(id, std::string(kTextNmeaDevices) + ": ", "");
        ReplaceAll(id, "GPS", "");
        ReplaceAll(id, " ", "");
        ReplaceAll(id, ",", "");
        return id;
    };
    auto hasGps = [](const Found& f) { return f.identified.find("GPS") != std::string::npos; };
    if (gps >= 2) {
        for (size_t i = 0; i < found.size(); ++i) {
            for (size_t j = i + 1; j < found.size(); ++j) {
                if (!hasGps(found[i]) || !hasGps(found[j])) continue;
                const std::string oi = others(found[i].identified);
                const std::string oj = others(found[j].identified);
                auto dropJ = [&] { found[j].name.clear(); };
                auto jReplacesI = [&] {
                    found[i].name = found[j].name;
                    found[j].name.clear();
                };
                auto byRate = [&] {
                    if (found[i].baud > found[j].baud)
                        dropJ();
                    else
                        jReplacesI();
                };
                if (oi.empty() && !oj.empty())
                    jReplacesI();
                else if (oi.empty() && oj.empty())
                    byRate();
                else if (!oi.empty() && oj.empty())
                    continue;
                else if (oi.find("AIS") != std::string::npos)
                    dropJ();
                else if (oj.find("AIS") != std::string::npos)
                    continue;
                else
                    byRate();
            }
        }
    }
    std::string result;
    for (const Found& f : found)
        if (!f.name.empty()) result += " " + f.name;
    return result;
}

std::string LinkscoutDlgForm::ListTip(long row) const {
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? kTextSkipTip : kTextPortListTip;
}

PortSlots LinkscoutDlgForm::SlotsToSave() const {
    PortSlots s;
    for (int i = 1; i <= kSlots; ++i) {
        s.com[i] = GetPortFromSlot(i);
        s.baud[i] = GetBaudFromSlot(i);
        s.flow[i] = flow[i];
        s.alive[i] = alive[i];
        s.checksums[i] = checksums[i];
    }
    return s;
}

std::vector<DevicePin> LinkscoutDlgForm::DevicesToPin() const {
    std::vector<DevicePin> pins;
    for (int i = 1; i <= kSlots; ++i) {
        const int com = GetPortFromSlot(i);
        for (const PortRow& row : rows)
            if (com >= 1 && row.item == com && !row.device.empty())
                pins.emplace_back(com, row.device);
    }
    return pins;
}

std::string LinkscoutDlgForm::SaveAndExitMessage() const {
    if (!auto_mode_) return std::string(kTextCloseKvoFirst) + " ...";
    std::string text;
    char line[96];
    for (int i = 1; i <= kSlots; ++i) {
        const int com = GetPortFromSlot(i);
        if (com == kNoPort)
            std::snprintf(line, sizeof line, "Port %i - %s\n", i, kTextAdd);
        else if (com == kAutoPort)
            std::snprintf(line, sizeof line, "Port %i - %s:%i\n", i, kTextAuto, GetBaudFromSlot(i));
        else
            std::snprintf(line, sizeof line, "Port %i - COM%i:%i\n", i, com, GetBaudFromSlot(i));
        text += line;
    }
    return text;
}

}  // namespace linkscout
