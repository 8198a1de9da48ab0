#pragma once
// Linkscout's main dialog without its window: the port list's rows, the four
// slots as shown (slot text, rate box, three options), the ADD button and
// the save flows. The window shows what the form holds and hands it what the
// user typed or ticked before each action.

#include <array>
#include <string>
#include <vector>

#include "linkscout/app/port_slots.h"

namespace linkscout {

// One row of the port list, its seven columns and what stands behind it.
struct PortRow {
    bool skip = false;        // "Skip"
    std::string com;          // "COM": "COM<n>", "USB" for the Garmin row
    std::string description;  // "Description"
    std::string status;       // "Status"
    std::string nmea;         // "NMEA?"
    std::string baud;         // "Baud"
    std::string identified;   // "Identified ?"
    int item = 0;             // the COM number; -1 for the Garmin row
    bool selected = false;
    std::string device;  // the device path the COM number means here
};

inline constexpr int kGarminItem = -1;

// The text after "COM" up to the first non-digit as a number; 0 when none.
int LeadingNumber(const std::string& text, size_t from);

class LinkscoutDlgForm {
  public:
    explicit LinkscoutDlgForm(bool auto_mode) : auto_mode_(auto_mode) {}

    bool AutoMode() const { return auto_mode_; }

    // The slots from stored values: texts, rate entries, options.
    void ShowSlots(const PortSlots& slots);

    // What the slots show, as the user left them.
    std::array<std::string, kSlots + 1> slot_text;
    std::array<std::string, kSlots + 1> rate_text;  // the editable rate box
    std::array<int, kSlots + 1> flow{};
    std::array<int, kSlots + 1> alive{};
    std::array<int, kSlots + 1> checksums{};

    std::vector<PortRow> rows;

    int SelectedSlot() const { return selected_slot_; }
    // The slot ADD fills first; other values are ignored.
    void SelectSlot(int slot);

    // The COM number a slot's text names: "COM<n>" gives n, "auto" 0 (KVO
    // keeps searching), anything else -1. Slots outside 1..4 give 0.
    int GetPortFromSlot(int slot) const;
    // The rate in the slot's box; 4800 when it holds no positive number or
    // the slot is not 1..4.
    int GetBaudFromSlot(int slot) const;

    const std::string& AddCaption() const { return add_caption_; }
    bool AddEnabled() const { return add_enabled_; }
    bool AddShown() const { return add_shown_; }
    // After a selection changes in the list or a slot is chosen.
    void UpdateAddButton();
    // Assigns the ports the ADD caption names, from the selected slot on.
    void AddPort();
    void RemovePort(int slot);

    // Before a test run: the result cells cleared, ADD hidden.
    void BeginTest();
    // After it, with the count of rows that carry NMEA data.
    void EndTest(int nmea_rows);
    // The NMEA ports ADD offers after a test, as " COM3  COM5 ".
    static std::string ChooseNmeaPorts(const std::vector<PortRow>& rows);

    // The tip the port list shows with the pointer over row `row` (a row's
    // index, or -1 where there is none): how to keep a port from being
    // tested, or what the list shows.
    std::string ListTip(long row) const;

    // The values the save flows write: the slots as shown.
    PortSlots SlotsToSave() const;
    // The devices behind the slots' COM numbers, as the list shows them.
    std::vector<DevicePin> DevicesToPin() const;
    // The Save && Exit question.
    std::string SaveAndExitMessage() const;

  private:
    bool auto_mode_;
    int selected_slot_ = 1;
    std::string add_caption_ = "ADD >> (none selected)";
    bool add_enabled_ = false;
    bool add_shown_ = true;
};

}  // namespace linkscout
