#pragma once
// The plain half of the modal "Manual Target" dialog (CDlgManualTarget,
// template 254): the name, MMSI, estimated position, approximate course and
// speed, type and size of a vessel no sensor reports; the search lists
// and the list of manual targets, the type and detail lists, the position
// texts reformatted as they are left, and the "Set KVH Mode" switch. The
// Acquired Targets form turns its result into a manual target.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class CTargets;
class CRadar;

class CDlgManualTarget : public DialogForm {
  public:
    // Results besides OK (1) and Cancel (2).
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultClick = -1;        // "Click >>": pick position 1
    static constexpr int kResultLocate = -2;       // "Locate >>": pick position 2
    static constexpr int kResultPanToTarget = -3;  // "Pan to Target"

    struct Column {
        const char* header;
        int string_id;
        int width;
    };
    // "Name" 100, "MMSI" 90, "Date" 60.
    static const Column kColumns[3];
    // The type list, and the detail list of a type entry.
    static const std::vector<std::string>& TypeEntries();
    static const std::vector<std::string>& DetailEntries(int typeIndex);
    // The detail entry a refill selects: 7 "Pleasure Craft" for "Vessel",
    // else 0.
    static int DefaultDetail(int typeIndex);
    // The AIS ship-and-cargo code of a type and detail entry, and back: the
    // type list holds the AIS categories 2 (WIG) to 9 (other) after "N/A",
    // the details their second digits (the hazard categories A to D are
    // the digits 1 to 4). A code stored reads back to the same entries.
    static int ShipTypeCode(int typeIndex, int detailIndex);
    static int TypeIndexOfCode(int code);
    static int DetailIndexOfCode(int code);

    // Where a shown target came from.
    enum class ShownFrom { kNameSearch, kMmsiSearch, kRow, kRefill };

    struct Row {
        std::string name, mmsi, date;
        const CTargets* target = nullptr;
    };
    struct SearchEntry {
        std::string text;
        const CTargets* target = nullptr;
    };

    // `targets` is the hub's target list (read only); `radar` the Acquired
    // Targets form whose AIS logging "Set KVH Mode" switches on.
    CDlgManualTarget(const std::vector<std::unique_ptr<CTargets>>& targets, CRadar* radar);
    std::string Name() const override { return "Manual Target"; }

    void OnInitDialog();
    // The search lists and the list of manual targets, afresh (also each
    // time the window is shown); a selected target is shown again.
    void FillLists();
    void ShowTarget(const CTargets* target, ShownFrom from);
    void OnNameSearch(int index);
    void OnMmsiSearch(int index);
    void OnRowClick(int row);
    // The latitude (longitude) text was left: parsed, shown in the
    // program's coordinate style, the label repeating what was typed.
    void OnLatitudeLeft();
    void OnLongitudeLeft();
    void OnTypeChanged(int index);
    void OnDetailChanged(int index);
    void OnBaseStationMode(int checked);
    // The positions the texts hold: the value taken when the text was left
    // while the text still shows it, else the text read afresh; a text that
    // is no coordinate gives the last value.
    double LatitudeValue() const;
    double LongitudeValue() const;

    // Values and control data, in the dialog's order.
    double m_Longitude = 0.0;
    double m_Latitude = 0.0;
    int m_TypeIndex = 2;                    // "Vessel"
    int m_DetailIndex = 7;                  // "Pleasure Craft"
    const CTargets* m_pSelected = nullptr;  // not owned
    std::vector<Row> m_Rows;                // list 1681
    std::vector<std::string> m_Details;     // combo 1452
    std::vector<SearchEntry> m_NameSearch;  // combo 1675
    std::vector<SearchEntry> m_MmsiSearch;  // combo 1674
    std::string m_NameSearchText, m_MmsiSearchText;
    std::string m_LongitudeText, m_LatitudeText;         // 1668, 1667
    std::string m_LongitudeLabel, m_LatitudeLabel;       // 1672, 1671
    std::string m_LengthText, m_MmsiText, m_Name;        // 1263, 1260, 1258
    std::string m_Accuracy, m_PositionDevice, m_Status;  // 1454, 1456, 1449
    std::string m_BeamText;                              // 1262
    float m_Course = 0.0f;                               // 1677, degrees true
    float m_Speed = 0.0f;                                // 1678, knots
    int m_BaseStationMode = 0;                           // 1682

  private:
    void RefillDetails();
    // Reads a position text as it is left: the value, the text in the
    // program's style, and the label repeating what was typed.
    static void TakePositionText(std::string& text, double& value, std::string& label, int label_id,
                                 double limit, std::string (*format)(double));
    static std::string LatitudeText(double value);
    static std::string LongitudeText(double value);

    const std::vector<std::unique_ptr<CTargets>>& m_Targets;
    CRadar* m_pRadar;
};
