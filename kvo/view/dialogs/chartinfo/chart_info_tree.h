#pragma once
// CChartInfoTree: texts built from the chart library for one call: the
// installed charts as a tree under eight category roots, the version lines
// of the chart library and the card file system, the number of charts, the
// attribute text of an expanded chart object and the filter over the
// objects found near a point. Callers make one on the stack and drop it.
//
// CDlgInstalledChartsForm: what the "Installed Orvane Charts" dialog shows
// and does without its window.

#include <cstdint>
#include <string>

#include "kvo/view/dialogs/chartinfo/text_tree.h"
#include "kvo/view/dialogs/dialog_form.h"

class CChartInfoTree {
  public:
    CChartInfoTree() = default;
    virtual ~CChartInfoTree() = default;

    // Fills `tree` (empty) with the eight roots and every cartridge; true.
    bool FillInstalledChartsTree(TextTree& tree);
    std::string GetChartLibraryVersionLine();
    std::string GetCardFsVersionLine();
    std::string GetChartCountText();
    // The quick-info text of an object expanded by ovExpandObject.
    std::string GetAttributeText(void* expanded);
    // Drops stream stations not chosen by the search and the part they
    // replace, then packs the entries (near-object entries, `count` taken as
    // 16 bits) to the front; the number kept.
    int FilterNearObjects(void* objects, int count);
};

// Template 209, "Installed Orvane Charts".
class CDlgInstalledChartsForm : public DialogForm {
  public:
    std::string Name() const override { return "Installed Charts"; }
    static constexpr const char* kCaption = "Installed Orvane Charts";
    static constexpr int kTreeId = 1114;
    static constexpr int kRunPickwellId = 1034;

    // The tree, filled once when the dialog opens.
    void OnInitDialog();
    // "Run ORVANE Pickwell": opens the chart-selection program (the window
    // passes g_PickwellPath) when its path is set; nothing when it is empty.
    void OnRunPickwell(const std::string& pickwellPath);

    TextTree m_Tree;
};
