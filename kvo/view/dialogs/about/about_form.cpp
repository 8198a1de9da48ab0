#include "kvo/view/dialogs/about/about_form.h"

#include <cstring>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/about/about_report.h"
#include "platform/process/program_launcher.h"
#include "platform/shell/shell_open.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kChartOrderResellerNote = 32926,
    kErrorLoadingPickwell = 37010,
    kFileNotFoundText = 35504,
    kPickwellNotFound = 37009,
};

}  // namespace

std::vector<CAboutDialogForm::Link> CAboutDialogForm::Links() const {
    return {
        {kHomeLink, "www.tidewisp.example", kHomePage},
        {kResellersLink, "KVO Resellers", std::string(kHomePage) + "resellers/index.htm"},
        {kSupportMailLink, "Email KESTRANE Support", SupportMailLink(m_Report)},
    };
}

std::string CAboutDialogForm::ResellerNote() {
    return ResString(kChartOrderResellerNote);
}

bool CAboutDialogForm::OnLink(int id) const {
    for (const Link& link : Links()) {
        if (link.id != id) continue;
        if (kvo::shell::Opener().Open(link.target, "")) return true;
        AskUser("No program found to open " + link.target, ResString(kFileNotFoundText));
        return false;
    }
    return false;
}

void CAboutDialogForm::OnViewReadMeFile() const {
    CUtils::ShellOpenFile(CUtils::DataRootFile("readme.txt"));
}

void CAboutDialogForm::OnViewQuickStartCard() const {
    CUtils::ShellOpenFile(CUtils::DataRootFile("QuickStart.pdf"));
}

void CAboutDialogForm::OnRunPickwell() const {
    const std::string caption = ResString(kErrorLoadingPickwell);
    if (m_PickwellPath.empty()) {
        AskUser(ResString(kPickwellNotFound), caption);
        return;
    }
    // The handler outlives the box: it holds nothing of it.
    const std::string program = m_PickwellPath;
    const int error =
        kvo::process::Launcher().Start(program, {"hithere"}, [caption, program](int status) {
            if (status != 0)
                AskUser(StrPrintf("\"%s\" ended with status %i.", program.c_str(), status),
                        caption);
        });
    if (error != 0)
        AskUser(ResString(kPickwellNotFound) + "\n\n\"" + program + "\": " + std::strerror(error),
                caption);
}
