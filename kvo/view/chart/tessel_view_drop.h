#pragma once
// The chart view's drop target: lists of files (text/uri-list) and plain
// text, handed to the model's drop (kvo/view/model/view_drop.h).

#include <wx/dnd.h>

class CTesselView;

class ChartDropTarget : public wxDropTarget {
  public:
    explicit ChartDropTarget(CTesselView& view);
    // What a drop of files or of a text does (the toolkit's drop, and tests).
    bool TakeFiles(const wxArrayString& files);
    bool TakeText(const wxString& text);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

  private:
    CTesselView& m_View;
    wxFileDataObject* m_Files;  // owned by the composite
    wxTextDataObject* m_Text;
};
