#pragma once
// The options sheet's page windows, one file each (dlg_page_*.cpp).

class COptionsPageWindow;
class CDlgOptionsForm;
class wxWindow;

// The window of one page of the sheet's form (by its page number).
COptionsPageWindow* MakeOptionsPage(int page, wxWindow* parent, CDlgOptionsForm& sheet);

COptionsPageWindow* MakeShipPositionPage(wxWindow* parent, CDlgOptionsForm& sheet);
COptionsPageWindow* MakeShipDisplayPage(wxWindow* parent, CDlgOptionsForm& sheet);
COptionsPageWindow* MakeCustomSettingsPage(wxWindow* parent, CDlgOptionsForm& sheet);
COptionsPageWindow* MakeAisPage(wxWindow* parent, CDlgOptionsForm& sheet);
COptionsPageWindow* MakeCalculatorsPage(wxWindow* parent, CDlgOptionsForm& sheet);
COptionsPageWindow* MakeConversionsPage(wxWindow* parent, CDlgOptionsForm& sheet);
COptionsPageWindow* MakeFuelPage(wxWindow* parent, CDlgOptionsForm& sheet);
