#pragma once
// The plain half of the About box (CAboutDialog, "About KVO"): the system
// report it shows, its links, and its buttons for the read-me file, the
// quick-start card and the chart catalogue program Pickwell. Documents and
// links open through the shell layer; Pickwell starts without the program
// waiting for it. UI thread only.

#include <string>
#include <vector>

class CAboutDialogForm {
  public:
    static constexpr const char* kCaption = "About KVO";
    enum Control : int {
        kReport = 1115,
        kChartsButton = 1257,  // "ORVANE", the installed charts
        kPickwellButton = 1034,
        kReadMeButton = 1211,
        kQuickStartButton = 1212,
        kHomeLink = 1149,
        kResellersLink = 1145,
        kSupportMailLink = 1151,
        kResellerNote = 1546,
    };
    static constexpr const char* kHomePage = "https://www.tidewisp.example/";

    struct Link {
        int id;
        std::string caption;
        std::string target;
    };
    // The home page, the resellers' page and the support mail with the
    // report as its body.
    std::vector<Link> Links() const;
    // The note beside the charts group: the reseller code to quote.
    static std::string ResellerNote();

    // A link clicked: its target through the shell; true when it opened.
    bool OnLink(int id) const;
    void OnViewReadMeFile() const;
    void OnViewQuickStartCard() const;
    // Starts Pickwell (m_PickwellPath) and returns at once; a program that
    // cannot be started, or that ends with a non-zero status, is told when
    // that happens.
    void OnRunPickwell() const;

    std::string m_Report;
    std::string m_PickwellPath;
};
