#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/mail/mail_fixture.h"
#include "platform/mail/mail_service.h"
#include "platform/mail/maildir.h"
#include "platform/mail/mime.h"
#include "platform/mail/sendmail.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::mail::Maildir;
using kvo::mail::MailHeader;
using kvo::mail::MailMessage;
using kvo::testing::ReadFileText;
using kvo::testing::SourceDir;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

const std::string kStandIn = std::string("GRIB\0\0\034\001binary\377\376\r\n=tail7777", 27);

class MaildirTest : public ::testing::Test {
  protected:
    void SetUp() override { kvo::mail::MakeFixtureMaildir(SourceDir(), dir / "box"); }
    TempDir dir;
    Maildir box{(dir / "box").string()};
};

const MailHeader* BySubject(const std::vector<MailHeader>& all, const std::string& subject) {
    for (const MailHeader& h : all)
        if (h.m_Subject == subject) return &h;
    return nullptr;
}

TEST_F(MaildirTest, InstalledOnlyWithCurNewAndTmp) {
    EXPECT_TRUE(box.Installed());
    fs::remove(dir / "box" / "tmp");
    EXPECT_FALSE(box.Installed());
    EXPECT_FALSE(Maildir((dir / "missing").string()).Installed());
    std::vector<MailHeader> all;
    std::string error;
    EXPECT_FALSE(box.List(all, error));
    EXPECT_NE(error.find("tmp/"), std::string::npos);
}

TEST_F(MaildirTest, ListsEveryParsableMailInDeliveryOrderWithDecodedHeaders) {
    std::vector<MailHeader> all;
    std::string error;
    ASSERT_TRUE(box.List(all, error));
    std::vector<std::string> ids;
    for (const MailHeader& h : all) ids.push_back(h.m_Id);
    // The file that is no mail has no header GMime makes out: left out, or
    // listed with nothing in it; never a crash.
    ASSERT_GE(all.size(), 7u);
    EXPECT_EQ(ids[0], "new/1700000001.M1P1.fixture");
    EXPECT_EQ(ids[2], "cur/1700000003.M3P1.fixture:2,S");
    EXPECT_EQ(all[0].m_FromAddress, "query-reply@saildocs.com");
    EXPECT_EQ(all[0].m_FromName, "Saildocs Query Reply");
    EXPECT_EQ(all[1].m_Subject, "Abonnement météo");
    EXPECT_EQ(all[2].m_FromAddress, "weather@mailasail.com");
    EXPECT_TRUE(all[2].m_Seen);
    EXPECT_FALSE(all[0].m_Seen);
    ASSERT_TRUE(BySubject(all, "lookalike"));
    EXPECT_EQ(BySubject(all, "lookalike")->m_FromAddress,
              "bounce-query-reply@saildocs.com.example.net");
}

TEST(MailHeaderParse, FoldedAndEncodedFieldsAndNoHeaderAtAll) {
    MailHeader h;
    ASSERT_TRUE(kvo::mail::ParseMailHeader(
        "Received: x\r\nSUBJECT: GRIB\r\n =?ISO-8859-1?Q?r=E9ponse?=\r\nfrom: \"Doe, J\" "
        "<j@example.org>\r\nFrom: second@example.org\r\n\r\nFrom: body@example.org\r\n",
        h));
    EXPECT_EQ(h.m_Subject, "GRIB réponse");
    EXPECT_EQ(h.m_FromAddress, "j@example.org");
    EXPECT_EQ(h.m_FromName, "Doe, J");
    EXPECT_FALSE(kvo::mail::ParseMailHeader(std::string("\0\1 not a mail", 14), h));
    EXPECT_FALSE(kvo::mail::ParseMailHeader("", h));
}

TEST_F(MaildirTest, ReadsEveryAttachmentDecodedWithTheSendersNames) {
    MailMessage m;
    ASSERT_TRUE(box.Read("new/1700000001.M1P1.fixture", m));
    EXPECT_EQ(m.m_Body, "Your GRIB file is attached.");
    ASSERT_EQ(m.m_Attachments.size(), 1u);
    EXPECT_EQ(m.m_Attachments[0].m_FileName, "gfs.grb");
    EXPECT_EQ(m.m_Attachments[0].m_Data, kStandIn);

    ASSERT_TRUE(box.Read("new/1700000002.M2P1.fixture", m));
    ASSERT_EQ(m.m_Attachments.size(), 2u);
    EXPECT_EQ(m.m_Attachments[0].m_FileName, "météo été.txt");
    EXPECT_EQ(m.m_Attachments[0].m_Data, "Café = ok\r\nline two");
    EXPECT_EQ(m.m_Attachments[1].m_FileName, "gfs.grb");
    EXPECT_EQ(m.m_Attachments[1].m_Data, kStandIn);

    // Nested multiparts; the names are the sender's, hostile ones too.
    ASSERT_TRUE(box.Read("cur/1700000003.M3P1.fixture:2,S", m));
    EXPECT_EQ(m.m_Body, "Your weather.");
    ASSERT_EQ(m.m_Attachments.size(), 4u);
    EXPECT_EQ(m.m_Attachments[0].m_FileName, "../../escape.grb");
    EXPECT_EQ(m.m_Attachments[1].m_FileName, "..\\..\\win\\evil.grb");
    EXPECT_EQ(m.m_Attachments[1].m_Data, "second");
    EXPECT_EQ(m.m_Attachments[2].m_FileName, "bell\a\ntab\t.grb");
    EXPECT_EQ(m.m_Attachments[3].m_FileName, "..");

    ASSERT_TRUE(box.Read("new/1700000004.M4P1.fixture", m));
    EXPECT_TRUE(m.m_Attachments.empty());
}

TEST_F(MaildirTest, AMailCutShortIsRefusedWhole) {
    MailMessage m;
    // Its attachment would be a GRIB file's first bytes only.
    EXPECT_FALSE(box.Read("new/1700000007.M7P1.fixture", m));
    box.Read("new/1700000008.M8P1.fixture", m);  // no crash
    EXPECT_FALSE(box.Read("new/../../escape", m));
    EXPECT_FALSE(box.Read("tmp/1700000001.M1P1.fixture", m));
    EXPECT_FALSE(box.Read("new/none", m));
}

TEST_F(MaildirTest, AMessageIsNeverReadThroughALink) {
    fs::create_symlink(dir / "box" / "new" / "1700000001.M1P1.fixture",
                       dir / "box" / "new" / "1700000099.link");
    MailMessage m;
    EXPECT_FALSE(box.Read("new/1700000099.link", m));
}

TEST_F(MaildirTest, MarkingReadMovesToCurWithTheSeenFlagAndKeepsFlagsSorted) {
    ASSERT_TRUE(box.MarkRead("new/1700000001.M1P1.fixture"));
    EXPECT_FALSE(fs::exists(dir / "box" / "new" / "1700000001.M1P1.fixture"));
    EXPECT_TRUE(fs::exists(dir / "box" / "cur" / "1700000001.M1P1.fixture:2,S"));
    // The old id still finds the message after it moved.
    MailMessage m;
    EXPECT_TRUE(box.Read("new/1700000001.M1P1.fixture", m));
    EXPECT_TRUE(m.m_Seen);

    fs::rename(dir / "box" / "cur" / "1700000003.M3P1.fixture:2,S",
               dir / "box" / "cur" / "1700000003.M3P1.fixture:2,FT");
    ASSERT_TRUE(box.MarkRead("cur/1700000003.M3P1.fixture:2,FT"));
    EXPECT_TRUE(fs::exists(dir / "box" / "cur" / "1700000003.M3P1.fixture:2,FST"));
}

TEST_F(MaildirTest, DeletingRemovesOnlyThatMessage) {
    ASSERT_TRUE(box.Delete("new/1700000004.M4P1.fixture"));
    EXPECT_FALSE(fs::exists(dir / "box" / "new" / "1700000004.M4P1.fixture"));
    EXPECT_FALSE(box.Delete("new/1700000004.M4P1.fixture"));
    EXPECT_FALSE(box.Delete("new/../cur"));
    EXPECT_TRUE(fs::exists(dir / "box" / "new" / "1700000005.M5P1.fixture"));
}

// ---- sending

class SendmailTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log = (dir / "sent").string();
        setenv("KVO_SENDMAIL_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        for (const char* v :
             {"KVO_SENDMAIL_LOG", "KVO_SENDMAIL_EXIT", "KVO_SENDMAIL_SAY", "KVO_SENDMAIL_HANG"})
            unsetenv(v);
    }
    std::string Send(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(20000)) {
        return kvo::mail::RunSendmail(kvo::mail::RecordingSendmail(SourceDir()),
                                      "query@saildocs.com", text, timeout);
    }
    TempDir dir;
    std::string log;
};

TEST_F(SendmailTest, PipesTheMessageToTheProgramWithDashIAndTheAddressAfterDashes) {
    EXPECT_EQ(Send("Subject: x\n\nbody\n"), "");
    EXPECT_EQ(ReadFileText(log + ".args"), "-i\n--\nquery@saildocs.com\n");
    EXPECT_EQ(ReadFileText(log + ".mail"), "Subject: x\n\nbody\n");
    // Larger than any pipe's buffer.
    const std::string big(300000, 'x');
    EXPECT_EQ(Send(big), "");
    EXPECT_EQ(ReadFileText(log + ".mail"), big);
}

TEST_F(SendmailTest, EveryFailureIsReported) {
    setenv("KVO_SENDMAIL_EXIT", "75", 1);
    setenv("KVO_SENDMAIL_SAY", "msmtp: cannot connect to smtp.example.org", 1);
    EXPECT_EQ(Send("x"), "msmtp: cannot connect to smtp.example.org");
    unsetenv("KVO_SENDMAIL_SAY");
    EXPECT_NE(Send("x").find("exit code 75"), std::string::npos);
    EXPECT_NE(kvo::mail::RunSendmail((dir / "no-such-sendmail").string(), "a@b.c", "x",
                                     std::chrono::milliseconds(5000))
                  .find("cannot start"),
              std::string::npos);
    EXPECT_NE(kvo::mail::RunSendmail("", "a@b.c", "x", std::chrono::milliseconds(5000)), "");
    unsetenv("KVO_SENDMAIL_EXIT");
    setenv("KVO_SENDMAIL_HANG", "1", 1);
    EXPECT_NE(Send("x", std::chrono::milliseconds(300)).find("did not finish"), std::string::npos);
}

TEST(OutgoingMail, HeaderFieldsCannotAddHeadersOrRecipients) {
    kvo::mail::OutgoingMail m{"KVO User", "boat@example.org", "query@saildocs.com",
                              "KVO GRIB Request", "gfs:20S,60S,120E,160E|1,1|24|WIND"};
    EXPECT_EQ(kvo::mail::CheckOutgoingMail(m), "");
    const struct {
        std::string kvo::mail::OutgoingMail::*field;
        std::string value;
    } kRefused[] = {
        {&kvo::mail::OutgoingMail::m_Subject, "x\r\nBcc: spy@example.org"},
        {&kvo::mail::OutgoingMail::m_Subject, "x\nBcc: spy@example.org"},
        {&kvo::mail::OutgoingMail::m_SenderName, "KVO\rUser"},
        {&kvo::mail::OutgoingMail::m_To, "a@b.c, spy@example.org"},
        {&kvo::mail::OutgoingMail::m_To, "Spy <spy@example.org>"},
        {&kvo::mail::OutgoingMail::m_To, "-oQ/tmp@example.org"},
        {&kvo::mail::OutgoingMail::m_To, "query@saildocs.com\n"},
        {&kvo::mail::OutgoingMail::m_To, "nobody"},
        {&kvo::mail::OutgoingMail::m_SenderAddress, "{enter your email address}"},
    };
    for (const auto& c : kRefused) {
        kvo::mail::OutgoingMail bad = m;
        bad.*c.field = c.value;
        EXPECT_NE(kvo::mail::CheckOutgoingMail(bad), "") << c.value;
    }
}

TEST(OutgoingMail, ComposedMessageParsesBackWithItsFields) {
    kvo::mail::OutgoingMail m{"KVO User", "boat@example.org", "query@saildocs.com", "Météo GRIB",
                              "gfs:20S,60S,120E,160E|1,1|24|WIND\r\nsecond line é"};
    m.m_LowImportance = true;
    const std::string text = kvo::mail::ComposeMailMessage(m, 1700000000);
    EXPECT_NE(text.find("Importance: low"), std::string::npos);
    EXPECT_NE(text.find("Message-Id: <"), std::string::npos);
    EXPECT_NE(text.find("Date: "), std::string::npos);
    EXPECT_NE(text.find("charset=utf-8"), std::string::npos);
    MailMessage back;
    ASSERT_TRUE(kvo::mail::ParseMailMessage(text, back));
    EXPECT_EQ(back.m_FromName, "KVO User");
    EXPECT_EQ(back.m_FromAddress, "boat@example.org");
    EXPECT_EQ(back.m_Subject, "Météo GRIB");
    EXPECT_EQ(back.m_Body.substr(0, 33), "gfs:20S,60S,120E,160E|1,1|24|WIND");

    // Python's e-mail parser, another reader, sees the same.
    TempDir dir;
    WriteFileText(dir / "m.eml", text);
    const std::string script =
        "import email,email.policy,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
        "print(m['From'].addresses[0].display_name, m['From'].addresses[0].addr_spec, m['To'],"
        " m['Subject'], m['Importance'], repr(m.get_content()), sep='|')\n";
    WriteFileText(dir / "read.py", script);
    const std::string command = "python3 '" + (dir / "read.py").string() + "' '" +
                                (dir / "m.eml").string() + "' > '" + (dir / "out").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFileText(dir / "out"),
              "KVO User|boat@example.org|query@saildocs.com|Météo GRIB|low|"
              "'gfs:20S,60S,120E,160E|1,1|24|WIND\\nsecond line é\\n'\n");
}

TEST(MailSettings, TheDefaultMaildirIsMaildirElseHomeMaildir) {
    const char* old = getenv("MAILDIR");
    const std::string saved = old ? old : "";
    setenv("MAILDIR", "/srv/mail/boat", 1);
    EXPECT_EQ(kvo::mail::DefaultMaildir(), "/srv/mail/boat");
    unsetenv("MAILDIR");
    EXPECT_EQ(kvo::mail::DefaultMaildir(), std::string(getenv("HOME")) + "/Maildir");
    if (old) setenv("MAILDIR", saved.c_str(), 1);
}

}  // namespace
