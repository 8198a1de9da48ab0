// The main frame's route box as the route list's RouteComboBox: every
// change goes to the list's own model (which answers the reads) and to the
// frame's choice control; a choice made there goes to the route editor.

#include <wx/choice.h>
#include <wx/weakref.h>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

// Keeps two lists in step by row number: the route model, which also takes the CRoute pointers,
// and the visible wxChoice, which gets the texts alone. ConnectRouteBox makes the adapter, hands
// it to m_Routes and has the list filled. A user's pick travels back as a bare index, so both
// lists must keep the same order.
class FrameRouteBox : public RouteComboBox {
  public:
    FrameRouteBox(RouteComboModel& model, wxChoice* choice, ChartViewModel& view)
        : m_Model(model), m_Choice(choice) {
        m_Choice->Bind(wxEVT_CHOICE, &FrameRouteBox::OnChoice, this);
        m_View = &view;
    }
    ~FrameRouteBox() override {
        // The weak reference turns null if the control is destroyed first; otherwise the handler
        // must go, or a later choice would call into a dead object.
        if (m_Choice) m_Choice->Unbind(wxEVT_CHOICE, &FrameRouteBox::OnChoice, this);
    }
    void ResetContent() override {
        m_Model.ResetContent();
        if (m_Choice) m_Choice->Clear();
    }
    int AddString(const std::string& text) override {
        const int at = m_Model.AddString(text);
        if (m_Choice) m_Choice->Append(wxString::FromUTF8(text));
        return at;
    }
    void SetItemData(int index, CRoute* route) override { m_Model.SetItemData(index, route); }
    CRoute* GetItemData(int index) const override { return m_Model.GetItemData(index); }
    int FindStringExact(const std::string& text) const override {
        return m_Model.FindStringExact(text);
    }
    void SetCurSel(int index) override {
        m_Model.SetCurSel(index);
        // SetSelection sends no wxEVT_CHOICE, so this does not come back through OnChoice.
        if (m_Choice) m_Choice->SetSelection(index < 0 ? wxNOT_FOUND : index);
    }
    int GetCurSel() const override { return m_Model.GetCurSel(); }
    void DeleteString(int index) override {
        m_Model.DeleteString(index);
        // The sign is tested before the cast, as -1 would become a huge unsigned index.
        if (m_Choice && index >= 0 && unsigned(index) < m_Choice->GetCount())
            m_Choice->Delete(unsigned(index));
    }
    int GetCount() const override { return m_Model.GetCount(); }
    std::string GetText(int index) const override { return m_Model.GetText(index); }

  private:
    void OnChoice(wxCommandEvent& event) {
        // The control has already moved; the model follows before the editor is told, so GetCurSel
        // gives the new row.
        m_Model.SetCurSel(event.GetSelection());
        OnRouteBoxChosen(*m_View, event.GetSelection());
    }

    RouteComboModel& m_Model;
    wxWeakRef<wxChoice> m_Choice;
    ChartViewModel* m_View = nullptr;
};

}  // namespace

void CTesselView::ConnectRouteBox() {
    CMainFrame* frame = Frame();
    // A second call leaves the existing box in place.
    if (!frame || !frame->RouteCombo() || m_RouteBox) return;
    m_RouteBox = std::make_unique<FrameRouteBox>(m_RouteComboModel, frame->RouteCombo(), *this);
    m_Routes.m_pCombo = m_RouteBox.get();
    m_Routes.FillRouteCombo();
}
