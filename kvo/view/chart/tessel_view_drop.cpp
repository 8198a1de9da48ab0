/*
 * Turns what is dropped on the chart into a DroppedData record for DropOnChart, whose answer
 * decides the result given back to the drag source. OnData fetches the data into the composite
 * made by the constructor, then lets the received format choose TakeFiles or TakeText.
 */
#include "kvo/view/chart/tessel_view_drop.h"

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/model/view_drop.h"

ChartDropTarget::ChartDropTarget(CTesselView& view)
    : m_View(view), m_Files(new wxFileDataObject), m_Text(new wxTextDataObject) {
    auto* both = new wxDataObjectComposite;
    // The true makes the file list the preferred format when a source offers files and text
    // together.
    both->Add(m_Files, true);
    both->Add(m_Text);
    SetDataObject(both);
}

bool ChartDropTarget::TakeFiles(const wxArrayString& files) {
    DroppedData d;
    d.has_files = true;
    for (const wxString& f : files) d.files.push_back(f.utf8_string());
    return DropOnChart(m_View, d);
}

bool ChartDropTarget::TakeText(const wxString& text) {
    DroppedData d;
    d.has_text = true;
    d.text = text.utf8_string();
    return DropOnChart(m_View, d);
}

// Always a copy: a move would let the file manager delete what was dropped.
wxDragResult ChartDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult def) {
    return def == wxDragNone ? wxDragNone : wxDragCopy;
}

wxDragResult ChartDropTarget::OnData(wxCoord, wxCoord, wxDragResult def) {
    // This must come first: it fills the composite, and the received format is known only
    // afterwards.
    if (!GetData()) return wxDragNone;
    auto* both = static_cast<wxDataObjectComposite*>(GetDataObject());
    const wxDataFormat format = both->GetReceivedFormat();
    bool taken = false;
    if (format == m_Files->GetFormat() || format.GetType() == wxDF_FILENAME)
        taken = TakeFiles(m_Files->GetFilenames());
    else
        taken = TakeText(m_Text->GetText());
    return taken ? (def == wxDragNone ? wxDragCopy : def) : wxDragNone;
}
