#pragma once
// "Find a Port or Service" without its windows: the chooser of the 40 port
// services and the tide stations (template 110), the search around the
// chart's centre, and the result list (template 111) with its "Centre in
// Chart" and "More Detail".
//
// Services are numbered 1 to 41 (41: tide stations); service n has the name
// of category n - 1 and searches the chart library code of category n.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/view/dialogs/dialog_form.h"

class CDlgCartoInfoForm;

class CDlgPortServicesForm : public DialogForm {
  public:
    std::string Name() const override { return "Port Services"; }
    static constexpr const char* kCaption = "Choose the Port Service for the Nearest Search";
    static constexpr int kFirstButtonId = 1051;  // service 1
    static constexpr int kTidesButtonId = 1091;  // service 41
    static constexpr int kTideService = 41;

    struct Service {
        int service;
        int button_id;
        int string_id;      // its name in the string table
        const char* label;  // printed under its button
    };
    static const std::vector<Service>& Services();
    // Buttons 1051 to 1090 show icon 303 + service; "Tides" shows its text.
    static int IconId(int service) { return 303 + service; }
    // The tool tip of a button (the name of its category).
    static std::string ToolTip(int button_id);

    // A service button: the service is chosen and the dialog ends with 1;
    // any other control: 0 and nothing chosen.
    int OnButton(int button_id);

    int16_t m_Service = -1;
};

class CDlgBestMatchesForm : public DialogForm {
  public:
    std::string Name() const override { return "Best Matches"; }
    enum : int { kListId = 1119, kIconId = 1143, kCentreId = 6, kMoreDetailId = 4 };
    static constexpr int kMoreDetailCapacity = 300;
    static constexpr int kTideIcon = 230;  // the icon of the tide stations' list

    std::string m_Title;
    int16_t m_Service = 0;
    int16_t m_Selected = -1;
    int32_t m_CentreNorth = 0, m_CentreEast = 0;
    uint16_t m_Count = 0;
    const ovPortResult* m_pPortResults = nullptr;
    const ovPortResult* m_pObjectResults = nullptr;

    // Filled by OnInitDialog for a list of `clientWidth` pixels.
    std::string m_Caption;
    struct Column {
        std::string heading;
        int width;
    };
    std::vector<Column> m_Columns;
    std::vector<std::array<std::string, 6>> m_Rows;
    int m_Icon = 0;

    void OnInitDialog(int clientWidth);
    void OnItemChanged(int row) { m_Selected = static_cast<int16_t>(row); }
    // Centres the chart on the selected row (level raised to 7 at least):
    // 1 to end the dialog; 0 with the message when no row is selected.
    int OnCentreInChart();
    // The chart objects at the selected row's place in the Cartographic Info
    // dialog (run by `runCartoInfo`), the chart's centre and level put back.
    void OnMoreDetail(const std::function<void(CDlgCartoInfoForm&)>& runCartoInfo);
    // The dialog's parent (the chart view) is to be redrawn.
    std::function<void()> m_InvalidateParent;

  private:
    const ovPortResult* Records() const;
    bool NoSelection() const;
};

// The view's "Find a Port or Service" search for a chosen service: the
// results nearest the chart's centre in `results` (room for 20) and the
// result list filled for them; false (no search) for no service.
struct NearestSearch {
    std::array<ovPortResult, 20> ports{};
    std::array<ovPortResult, 20> objects{};
    CDlgBestMatchesForm list;
};
bool FindPortOrService(int service, NearestSearch* search);
