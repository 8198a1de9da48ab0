// GRIB replies by e-mail: only a reply sender's mails with attachments are
// listed; "Load ..." saves every attachment byte for byte under a safe free
// name, deletes only those mails, moves the files into the inbox and adds
// their messages to the tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "kvo/weather/grib_files_form.h"
#include "kvo/weather/grib_mail.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "platform/mail/mail_fixture.h"
#include "platform/mail/mail_service.h"

namespace {

namespace fs = std::filesystem;
using grib_testing::RecordingPrompt;
using kvo::testing::ReadFileText;
using kvo::testing::SourceDir;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

fs::path WindPressure() {
    return SourceDir() / "kvo/weather/testdata/wind_pressure_20070305.grib1";
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (!e.is_directory()) names.insert(e.path().filename().string());
    return names;
}

class Replies : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = kvo::mail::CurrentMailSettings();
        kvo::mail::MailSettings s = saved;
        s.m_Maildir = (dir / "box").string();
        kvo::mail::SetMailSettings(s);
        kvo::mail::MakeFixtureMaildir(SourceDir(), dir / "box", WindPressure());
        fs::create_directories(inbox);
        form.m_InboxFolder = inbox.string() + "/";
        form.Attach(g_Grib);
    }
    void TearDown() override { kvo::mail::SetMailSettings(saved); }
    bool InBox(const std::string& unique) const {
        for (const char* sub : {"new", "cur"})
            for (const std::string& n : Names(dir / "box" / sub))
                if (n.rfind(unique, 0) == 0) return true;
        return false;
    }
    kvo::mail::MailSettings saved;
    TempDir dir;
    fs::path inbox = dir / "INBOX";
    GribFilesForm form;
};

TEST_F(Replies, OnlyRepliesWithAttachmentsAreListedBySubject) {
    RecordingPrompt prompt;
    form.RefreshInboxList();
    EXPECT_EQ(form.m_InboxList,
              (std::vector<std::string>{"Saildocs GRIB reply: gfs:20S,60S,120E,160E",
                                        "Abonnement météo", "grib nww3 reply"}));
    EXPECT_TRUE(form.m_InboxLoadEnabled);
    EXPECT_TRUE(form.m_InboxEnabled);
    EXPECT_TRUE(prompt.boxes.empty());

    // Other senders only: nothing found.
    SetGribReplySenders({"nobody@example.org"});
    form.RefreshInboxList();
    SetGribReplySenders(
        {"query-reply@saildocs.com", "subscription-server@saildocs.com", "weather@mailasail.com"});
    EXPECT_EQ(form.m_InboxList, std::vector<std::string>{"<< no GRIB messages found in Inbox >>"});
    EXPECT_FALSE(form.m_InboxLoadEnabled);
}

TEST_F(Replies, NoMaildirDisablesThePaneAndSaysWhy) {
    RecordingPrompt prompt;
    fs::remove_all(dir / "box" / "tmp");
    form.RefreshInboxList();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].caption, "Sorry, Can't Scan Inbox");
    EXPECT_NE(prompt.boxes[0].text.find((dir / "box").string()), std::string::npos);
    EXPECT_NE(prompt.boxes[0].text.find("README"), std::string::npos);
    EXPECT_EQ(form.m_InboxList, std::vector<std::string>{"<< Inbox disabled. MAPI failure. >>"});
    EXPECT_FALSE(form.m_InboxEnabled);
    EXPECT_FALSE(form.m_InboxLoadEnabled);
}

TEST_F(Replies, LoadSavesEveryAttachmentAsMunpackDoesAndDeletesOnlyThoseMails) {
    RecordingPrompt prompt;
    // What munpack (mpack) extracts from the first and third replies.
    const fs::path unpacked = dir / "munpack";
    fs::create_directories(unpacked);
    const std::string command = "cd '" + unpacked.string() + "' && munpack -q -f '" +
                                (dir / "box/new/1700000001.M1P1.fixture").string() +
                                "' > /dev/null 2>&1 && munpack -q -f '" +
                                (dir / "box/cur/1700000003.M3P1.fixture:2,S").string() +
                                "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "munpack (mpack) is needed";

    form.RefreshInboxList();
    form.OnLoadInbox();
    ASSERT_FALSE(prompt.boxes.empty());
    EXPECT_EQ(prompt.boxes.back().text, "3 emails added to KVO GRIB list");
    EXPECT_EQ(prompt.boxes.back().caption, "Results of Inbox Scan");

    EXPECT_EQ(Names(inbox), (std::set<std::string>{"attachment001.grb", "belltab001.grb",
                                                   "escape001.grb", "evil001.grb", "gfs001.grb",
                                                   "gfs002.grb", "météo été001.txt"}));
    EXPECT_TRUE(Names(inbox / "temp").empty());
    EXPECT_EQ(ReadFileText(inbox / "gfs001.grb"), ReadFileText(unpacked / "gfs.grb"));
    EXPECT_EQ(ReadFileText(inbox / "escape001.grb"), ReadFileText(unpacked / "escape.grb"));
    EXPECT_EQ(ReadFileText(inbox / "gfs002.grb"), ReadFileText(WindPressure()));
    EXPECT_EQ(ReadFileText(inbox / "evil001.grb"), "second");
    EXPECT_EQ(ReadFileText(inbox / "météo été001.txt"), "Café = ok\r\nline two");
    EXPECT_FALSE(fs::exists(dir / "escape.grb"));
    EXPECT_FALSE(fs::exists(dir / "escape001.grb"));

    // The replies are gone; the reply without attachment, the other
    // senders, the mail cut short and the file that is no mail stay.
    EXPECT_FALSE(InBox("1700000001") || InBox("1700000002") || InBox("1700000003"));
    for (const char* kept : {"1700000004", "1700000005", "1700000006", "1700000007", "1700000008"})
        EXPECT_TRUE(InBox(kept)) << kept;
    EXPECT_EQ(form.m_ItemCount, 27) << "three GRIB files of nine messages";
    EXPECT_EQ(form.m_InboxList, std::vector<std::string>{"<< no GRIB messages found in Inbox >>"});
}

TEST_F(Replies, AReplyWithoutAGribFileStaysAndIsReported) {
    RecordingPrompt prompt;
    for (const char* sub : {"new", "cur"})
        for (const std::string& n : Names(dir / "box" / sub)) fs::remove(dir / "box" / sub / n);
    WriteFileText(dir / "box/new/1700000010.M10P1.fixture",
                  "From: query-reply@saildocs.com\nSubject: bad request\n"
                  "Content-Type: multipart/mixed; boundary=\"x\"\n\n--x\n"
                  "Content-Type: text/plain; name=\"help.txt\"\n"
                  "Content-Disposition: attachment; filename=\"help.txt\"\n\nhelp\n--x--\n");
    form.RefreshInboxList();
    EXPECT_EQ(form.m_InboxList, std::vector<std::string>{"bad request"});
    form.OnLoadInbox();
    ASSERT_EQ(prompt.boxes.size(), 1u) << "no count box for none";
    EXPECT_NE(prompt.boxes[0].text.find("'bad request'"), std::string::npos);
    EXPECT_TRUE(InBox("1700000010"));
    EXPECT_TRUE(Names(inbox).empty());
}

TEST_F(Replies, AnOlderFileOfTheSameNameIsRenamedAsideAndItsMessagesFollow) {
    RecordingPrompt prompt;
    fs::copy_file(WindPressure(), inbox / "gfs001.grb");
    form.BuildTree(inbox.string(), 0);
    ASSERT_EQ(form.m_ItemCount, 9);
    form.OnLoadInbox();
    std::string aside;
    for (const std::string& n : Names(inbox))
        if (n.rfind("gfs(", 0) == 0) aside = n;
    ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(Names(inbox));
    // Today's date and a counter.
    EXPECT_EQ(aside.size(), std::string("gfs(2026-12-27) 002.grb").size()) << aside;
    int following = 0;
    for (int s = 1; s <= form.m_ItemCount; ++s) {
        const GribMessage* r = form.m_Tree.Record(form.m_Items[static_cast<size_t>(s)]);
        if (r && r->m_FilePath == (inbox / aside).string()) {
            ++following;
            EXPECT_NE(
                form.m_Tree.Text(form.m_Items[static_cast<size_t>(s)]).find("[" + aside + "]"),
                std::string::npos);
        }
    }
    EXPECT_EQ(following, 9);
    EXPECT_EQ(ReadFileText(inbox / "gfs001.grb"), ReadFileText(inbox / aside))
        << "the arriving file took the name";
}

}  // namespace
