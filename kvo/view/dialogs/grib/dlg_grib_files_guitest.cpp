// The GRIB File Management window on the main frame, driven as a user
// would: the first "Load GRIB Files..." lists the mailbox's GRIB replies and
// the download folder's GRIB files; the panes' "Load ..." buttons bring
// them into the tree; Rename, Archive and Delete work on the selected
// message; the GRIB request goes to sendmail or to the clipboard.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/grib/dlg_grib_request.h"
#include "kvo/view/dialogs/grib/dlg_grib_viewer.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/mail/mail_fixture.h"
#include "platform/mail/mail_service.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using kvo::testing::ReadFileText;
using kvo::view::kResultOk;
using kvo::view::kResultYes;

class GribFilesWindowTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        grib_testing::PutTasmanInbox(Inbox());
        // The fixture's mailbox ($MAILDIR) with the Tasman wind file attached,
        // and a GRIB file and a text in the download folder.
        kvo::mail::MakeFixtureMaildir(kvo::testing::SourceDir(), Dir() / "Maildir", WindFile());
        fs::copy_file(WindFile(), Dir() / "Downloads" / "airmail.grb");
        kvo::testing::WriteFileText(Dir() / "Downloads" / "notes.txt", "not a GRIB file");
        SetUserPrompt(&m_Prompt);
        m_Doc.OnNewDocument();
        // The viewer is the program's one: this test's inbox, an empty tree.
        g_DlgGribViewer.m_Files.m_InboxFolder.clear();
        g_DlgGribViewer.m_Files.ClearTree();
        g_DlgGribViewer.m_Files.m_ItemCount = 0;
        m_Frame = new CMainFrame(&m_Doc);
        m_Frame->SetSize(1200, 900);
        ASSERT_TRUE(m_Frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
        m_Frame->Show();
        ASSERT_TRUE(kvo::testing::FinishStartUp(*m_Frame->GetActiveView()));
        Pump();
        m_Viewer = dynamic_cast<CDlgGribViewer*>(m_Frame->Forms().Window(FormId::kGribViewer));
        ASSERT_NE(m_Viewer, nullptr);
    }
    void TearDown() override {
        m_Frame->Close(true);
        Pump();
        SetUserPrompt(nullptr);
        kvo::mail::SetMailSettings(m_Mail);
        for (const char* v : {"KVO_SENDMAIL_LOG", "KVO_SENDMAIL_EXIT"}) unsetenv(v);
        GuiTest::TearDown();
    }
    fs::path WindFile() const { return DataRoot() / "GRIBS/INBOX/tasman_wind.grb"; }
    fs::path Inbox() const { return DataRoot() / "GRIBS/INBOX"; }
    static void Press(wxWindow* window, int id) {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // A control of the request dialog the answerer was asked about.
    static wxWindow* RequestControl(DialogForm& form, int id) {
        return dynamic_cast<GribRequestDialogForm&>(form).m_Window->FindWindow(id);
    }
    static std::vector<std::string> Items(wxWindow* window, int id) {
        auto* list = dynamic_cast<wxListBox*>(window->FindWindow(id));
        std::vector<std::string> items;
        for (unsigned i = 0; list && i < list->GetCount(); ++i)
            items.push_back(list->GetString(i).utf8_string());
        return items;
    }
    static void Pick(wxWindow* window, int id, int index) {
        auto* list = dynamic_cast<wxListBox*>(window->FindWindow(id));
        ASSERT_NE(list, nullptr);
        list->SetSelection(index);
        wxCommandEvent picked(wxEVT_LISTBOX, id);
        picked.SetEventObject(list);
        picked.SetInt(index);
        list->GetEventHandler()->ProcessEvent(picked);
    }
    CDlgGribFiles* OpenFiles() {
        Press(m_Viewer, GribViewerForm::kLoadFiles);
        CDlgGribFiles* files = m_Viewer->FilesWindow();
        EXPECT_TRUE(files->IsShown());
        return files;
    }
    int ItemsOf(const std::string& name) const {
        const GribFilesForm& f = g_DlgGribViewer.m_Files;
        int n = 0;
        for (int s = 1; s <= f.m_ItemCount; ++s) {
            const GribMessage* r = f.m_Tree.Record(f.m_Items[static_cast<size_t>(s)]);
            n += r && fs::path(r->m_FilePath).filename() == name;
        }
        return n;
    }

    WxUserPrompt m_Prompt;
    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
    CDlgGribViewer* m_Viewer = nullptr;
    kvo::mail::MailSettings m_Mail = kvo::mail::CurrentMailSettings();
};

TEST_F(GribFilesWindowTest, TheFirstLoadListsTheRepliesAndTheFolderAndLoadsThem) {
    CDlgGribFiles* files = OpenFiles();
    EXPECT_FALSE(Asked("Not built yet"));
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdInboxList),
              (std::vector<std::string>{"Saildocs GRIB reply: gfs:20S,60S,120E,160E",
                                        "Abonnement météo", "grib nww3 reply"}));
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdFolderList), std::vector<std::string>{"airmail.grb"});
    EXPECT_NE(files->FindWindow(CDlgGribFiles::kIdFolderBox)->GetLabel().Find("Downloads"),
              wxNOT_FOUND);
    EXPECT_FALSE(files->FindWindow(CDlgGribFiles::kIdFolderLoad)->IsEnabled());
    const int before = g_DlgGribViewer.m_Files.m_ItemCount;

    // The folder's file moves into the inbox.
    Pick(files, CDlgGribFiles::kIdFolderList, 0);
    Press(files, CDlgGribFiles::kIdFolderLoad);
    EXPECT_TRUE(fs::exists(Inbox() / "airmail.grb"));
    EXPECT_FALSE(fs::exists(Dir() / "Downloads" / "airmail.grb"));
    EXPECT_EQ(ItemsOf("airmail.grb"), 10);
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdFolderList), std::vector<std::string>{});
    // "Refresh ..." finds what arrived since; "Change Folder ..." asks for one.
    fs::copy_file(WindFile(), Dir() / "Downloads" / "later.grb");
    Press(files, CDlgGribFiles::kIdFolderRefresh);
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdFolderList), std::vector<std::string>{"later.grb"});
    Answer("folder", kvo::view::kResultCancel);
    Press(files, CDlgGribFiles::kIdChangeFolder);
    EXPECT_TRUE(Asked("Select a GRIB Folder or File..."));
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdFolderList), std::vector<std::string>{"later.grb"});
    // A double-click loads as "Load ..." does.
    Pick(files, CDlgGribFiles::kIdFolderList, 0);
    wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, CDlgGribFiles::kIdFolderList);
    twice.SetEventObject(files->FindWindow(CDlgGribFiles::kIdFolderList));
    twice.SetInt(0);
    files->FindWindow(CDlgGribFiles::kIdFolderList)->GetEventHandler()->ProcessEvent(twice);
    EXPECT_TRUE(fs::exists(Inbox() / "later.grb"));
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdFolderList), std::vector<std::string>{});
    Press(files, CDlgGribFiles::kIdInboxRefresh);
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdInboxList).size(), 3u);

    // The replies: their files into the inbox and the tree, the mails gone.
    Answer("message box", kResultOk);
    Press(files, CDlgGribFiles::kIdInboxLoad);
    EXPECT_TRUE(Asked("3 emails added to KVO GRIB list"));
    EXPECT_EQ(ItemsOf("gfs001.grb") + ItemsOf("gfs002.grb") + ItemsOf("escape001.grb"), 30);
    EXPECT_EQ(g_DlgGribViewer.m_Files.m_ItemCount, before + 50);
    EXPECT_EQ(Items(files, CDlgGribFiles::kIdInboxList),
              std::vector<std::string>{"<< no GRIB messages found in Inbox >>"});
    EXPECT_FALSE(files->FindWindow(CDlgGribFiles::kIdInboxLoad)->IsEnabled());
}

TEST_F(GribFilesWindowTest, RenameArchiveAndDeleteWorkOnTheSelectedMessage) {
    CDlgGribFiles* files = OpenFiles();
    GribFilesForm& form = g_DlgGribViewer.m_Files;
    auto select = [&](const std::string& name) {
        for (int s = 1; s <= form.m_ItemCount; ++s) {
            const GribTreeItem item = form.m_Items[static_cast<size_t>(s)];
            const GribMessage* r = form.m_Tree.Record(item);
            if (r && fs::path(r->m_FilePath).filename() == name) {
                files->TreeControl()->SelectItem(files->ControlItem(item));
                return;
            }
        }
        ADD_FAILURE() << "no message of " << name;
    };
    Answer("message box", kResultYes);
    select("tasman_wind.grb");
    Press(files, CDlgGribFiles::kIdRename);
    EXPECT_TRUE(Asked("Rename to: 20240406_W_00_06_12_18_24.grb"));
    EXPECT_TRUE(fs::exists(Inbox() / "20240406_W_00_06_12_18_24.grb"));
    EXPECT_FALSE(fs::exists(Inbox() / "tasman_wind.grb"));
    EXPECT_EQ(ItemsOf("20240406_W_00_06_12_18_24.grb"), 10);

    select("tasman_waves.grb");
    Press(files, CDlgGribFiles::kIdArchive);
    EXPECT_TRUE(fs::exists(Inbox() / "archived" / "tasman_waves.grb"));
    EXPECT_EQ(ItemsOf("tasman_waves.grb"), 0);

    select("tasman_temperature.grb");
    Press(files, CDlgGribFiles::kIdDelete);
    EXPECT_FALSE(fs::exists(Inbox() / "tasman_temperature.grb"));
    EXPECT_EQ(ItemsOf("tasman_temperature.grb"), 0);
    // The selection went with its file: nothing to work on.
    EXPECT_FALSE(files->FindWindow(CDlgGribFiles::kIdDelete)->IsEnabled());
}

TEST_F(GribFilesWindowTest, DroppedFilesAreReportedAndTheSplitHeightIsKept) {
    CDlgGribFiles* files = OpenFiles();
    Answer("message box", kResultOk);
    files->DropFiles({(Dir() / "Downloads" / "notes.txt").string(), WindFile().string()});
    EXPECT_TRUE(Asked("Result of Files Drag&Drop"));
    EXPECT_TRUE(Asked("Not a GRIB file:\t" + (Dir() / "Downloads" / "notes.txt").string()));
    EXPECT_TRUE(Asked("GRIB File Added:\t" + WindFile().string()));
    EXPECT_FALSE(fs::exists(Inbox() / "notes.txt"));

    // The lower panes keep the split height the user dragged.
    wxSplitterWindow* splitter = files->Splitter();
    const int height = splitter->GetClientSize().y;
    ASSERT_GT(height, 300);
    wxSplitterEvent changing(wxEVT_SPLITTER_SASH_POS_CHANGING, splitter);
    changing.SetSashPosition(height - 20);
    splitter->GetEventHandler()->ProcessEvent(changing);
    EXPECT_EQ(height - changing.GetSashPosition(), 58) << "never below 58 pixels";
    wxSplitterEvent changed(wxEVT_SPLITTER_SASH_POS_CHANGED, splitter);
    changed.SetSashPosition(height - 150);
    splitter->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(g_DlgGribViewer.m_Files.m_SplitHeight, 150);
}

TEST_F(GribFilesWindowTest, TheRequestGoesToSendmail) {
    // The recording sendmail stands in for the mail system.
    kvo::mail::MailSettings mail = kvo::mail::CurrentMailSettings();
    mail.m_Sendmail = kvo::mail::RecordingSendmail(kvo::testing::SourceDir());
    kvo::mail::SetMailSettings(mail);
    const std::string log = (Dir() / "sent").string();
    setenv("KVO_SENDMAIL_LOG", log.c_str(), 1);
    Answer("message box", kResultYes);
    std::string command;
    Answer("Request a GRIB File", kResultOk, [&](DialogForm& form) {
        GribRequestForm& request = dynamic_cast<GribRequestDialogForm&>(form).m_Request;
        auto* replyTo =
            dynamic_cast<wxTextCtrl*>(RequestControl(form, CDlgGribRequest::kIdReplyTo));
        ASSERT_NE(replyTo, nullptr);
        replyTo->ChangeValue("boat@example.org");
        wxWindow* send = RequestControl(form, CDlgGribRequest::kIdSend);
        ASSERT_NE(send, nullptr);
        EXPECT_NE(send->GetLabel().Find("Approx File size"), wxNOT_FOUND);
        wxCommandEvent click(wxEVT_BUTTON, CDlgGribRequest::kIdSend);
        click.SetEventObject(send);
        send->GetEventHandler()->ProcessEvent(click);
        command = request.m_Command;
    });
    Press(m_Viewer, GribViewerForm::kRequestData);
    EXPECT_EQ(command, "gfs:20S,60S,120E,160E|1,1|12,18,24,72|WIND");
    EXPECT_TRUE(Asked("Put GRIB Request in OutBox ?"));
    EXPECT_TRUE(Asked("Email Sent Successfully"));
    EXPECT_EQ(ReadFileText(log + ".args"), "-i\n--\nquery@saildocs.com\n");
    EXPECT_NE(ReadFileText(log + ".mail").find(command), std::string::npos);
    EXPECT_EQ(kvo::profile::AppProfile().GetString("Settings\\GRIBS", "Send_ReplyTo", ""),
              "boat@example.org");
}

// "Use Other" from the file window's "Request New ...": the clipboard.
TEST_F(GribFilesWindowTest, TheRequestGoesToTheClipboard) {
    Answer("message box", kResultOk);
    Answer("Request a GRIB File", kResultOk, [&](DialogForm& form) {
        auto* other =
            dynamic_cast<wxRadioButton*>(RequestControl(form, CDlgGribRequest::kIdUseOther));
        ASSERT_NE(other, nullptr);
        other->SetValue(true);
        wxCommandEvent picked(wxEVT_RADIOBUTTON, CDlgGribRequest::kIdUseOther);
        picked.SetEventObject(other);
        other->GetEventHandler()->ProcessEvent(picked);
        wxWindow* send = RequestControl(form, CDlgGribRequest::kIdSend);
        wxCommandEvent click(wxEVT_BUTTON, CDlgGribRequest::kIdSend);
        click.SetEventObject(send);
        send->GetEventHandler()->ProcessEvent(click);
    });
    CDlgGribFiles* files = OpenFiles();
    Press(files, CDlgGribFiles::kIdRequestNew);
    EXPECT_TRUE(Asked("GRIB Command line has been copied to clipboard"));
    // Another program reads the clipboard while this one serves it.
    const fs::path pasted = Dir() / "pasted";
    const std::string xclip = "xclip -o -selection clipboard > '" + pasted.string() +
                              ".part' 2>/dev/null && mv '" + pasted.string() + ".part' '" +
                              pasted.string() + "' &";
    ASSERT_EQ(std::system(xclip.c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(pasted); }, 10000)) << "xclip is needed";
    EXPECT_EQ(ReadFileText(pasted), "gfs:20S,60S,120E,160E|1,1|12,18,24,72|WIND");
}

}  // namespace
