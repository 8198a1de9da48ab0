// The GRIB request: the command each service reads, its 70-character cut,
// the size estimate, the Send texts, and the request sent through the
// mail layer's sendmail program or put on the clipboard.
#include "kvo/weather/grib_request_form.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "kvo/weather/grib_overlay_testing.h"
#include "platform/mail/mail_fixture.h"
#include "platform/mail/mail_service.h"
#include "platform/mail/mime.h"
#include "platform/mail/recording_mail.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

using grib_testing::RecordingPrompt;
using kvo::testing::ReadFileText;
using kvo::testing::TempDir;

// The form of the examples: 20S 60S 120E 160E, 1° cells, 12, 18, 24 and 72 hours.
class RequestTest : public ::testing::Test {
  protected:
    RequestTest() : profile(dir / "kvo.ini") {}
    GribRequestForm Make(int provider, const std::string& types = "PRMSL,WIND") {
        profile.WriteInt("Settings\\GRIBS", "Use Provider", provider);
        profile.WriteString("Settings\\GRIBS", "Send_Fcast&GS", "01110011");
        profile.WriteString("Settings\\GRIBS", "Send_MsgTypes", types);
        GribRequestForm form(profile);
        form.m_Lat1 = "-20";
        form.m_Lat2 = "-60";
        form.m_Lng1 = "120";
        form.m_Lng2 = "160";
        form.OnInitDialog();
        form.m_Resolution = 1;
        form.BuildGribRequest();
        return form;
    }
    TempDir dir;
    kvo::profile::ProfileStore profile;
};

TEST_F(RequestTest, EachServiceGetsItsOwnCommand) {
    GribRequestForm sail = Make(GribRequestForm::kSailDocs);
    EXPECT_EQ(sail.m_Command, "gfs:20S,60S,120E,160E|1,1|12,18,24,72|PRMSL,WIND");
    sail.m_Schedule = 1;
    sail.BuildGribRequest();
    EXPECT_EQ(sail.m_Command, "SUB gfs:20S,60S,120E,160E|1,1|12,18,24,72|PRMSL,WIND days=7");
    sail.m_Days = 0;
    sail.BuildGribRequest();
    EXPECT_EQ(sail.m_Command, "SUB gfs:20S,60S,120E,160E|1,1|12,18,24,72|PRMSL,WIND");

    GribRequestForm mail = Make(GribRequestForm::kMailASail, "");
    EXPECT_EQ(mail.m_Command, "grib nww3 20S:120E:60S:160E 12,18,24,72 GRD");
    EXPECT_FALSE(mail.m_ScheduleEnabled);
    EXPECT_EQ(mail.m_Subject, "KVO GRIB Request") << "kept from the constructor at first";

    GribRequestForm ocens = Make(GribRequestForm::kOcens);
    EXPECT_EQ(ocens.m_Command, "40S:140E:1470 12 18 24 72");
    ocens.m_Schedule = 1;
    ocens.BuildGribRequest();
    EXPECT_EQ(ocens.m_Command, "7times 40S:140E:1470 12 18 24 72");
    ocens.m_Days = 0;
    ocens.BuildGribRequest();
    EXPECT_EQ(ocens.m_Command, "40S:140E:1470 12 18 24 72");

    GribRequestForm none = Make(4);
    EXPECT_EQ(none.m_Command, "GFS:");
    EXPECT_TRUE(none.m_Types.empty());
}

TEST_F(RequestTest, DefaultsAndCorners) {
    GribRequestForm f = Make(GribRequestForm::kSailDocs, "");
    EXPECT_EQ(f.m_Command, "gfs:20S,60S,120E,160E|1,1|12,18,24,72|WIND");
    f.m_Forecasts = {};
    f.m_Lat1 = "-0.4";
    f.m_Lng2 = "no number";
    f.BuildGribRequest();
    EXPECT_EQ(f.m_Forecasts[3], 1) << "the 24-hour box becomes checked";
    EXPECT_EQ(f.m_Command, "gfs:0S,60S,120E,0E|1,1|24|WIND");
    // The provider's address and subject come with a change of provider.
    f.OnSelchangeProvider(1);
    EXPECT_EQ(f.m_MailTo, "weather@mailasail.com");
    EXPECT_EQ(f.m_Subject, "Reserved for Command");
    EXPECT_EQ(f.m_Resolution, 0);
}

TEST_F(RequestTest, ALongSailDocsCommandIsCutOnceAfterSeventyCharacters) {
    GribRequestForm f = Make(GribRequestForm::kSailDocs, "PRMSL,RAIN,TMP,WAVES,WIND");
    f.m_Forecasts = {1, 1, 1, 1, 1, 1, 1};
    f.BuildGribRequest();
    const std::string whole =
        "gfs:20S,60S,120E,160E|1,1|6,12,18,24,36,48,72|PRMSL,RAIN,TMP,WAVES,WIND";
    ASSERT_EQ(whole.size(), 71u);
    EXPECT_EQ(f.m_Command, whole.substr(0, 70) + "=\r\n" + whole.substr(70));
    f.m_Lat1 = "-2";
    f.BuildGribRequest();
    EXPECT_EQ(f.m_Command, "gfs:2S,60S,120E,160E|1,1|6,12,18,24,36,48,72|PRMSL,RAIN,TMP,WAVES,WIND")
        << "exactly 70 characters stay whole";
    // One cut only, however long the rest.
    f.m_Schedule = 1;
    f.m_Days = 30;
    for (auto& t : f.m_Types) t.m_Selected = true;
    f.BuildGribRequest();
    EXPECT_EQ(f.m_Command.find("=\r\n"), 70u);
    EXPECT_EQ(f.m_Command.find("=\r\n", 71), std::string::npos);
}

TEST_F(RequestTest, SizeEstimateAndSendTexts) {
    GribRequestForm f = Make(GribRequestForm::kSailDocs, "WIND");
    // 40 x 40 cells x 0.007 x 4 forecasts.
    EXPECT_EQ(f.EstimateRequestSize(), 44);
    EXPECT_EQ(f.m_SendText, "Send Request   (Approx File size = 44kb)");
    EXPECT_TRUE(f.m_SendEnabled);
    f.m_Lng1 = "170";
    f.m_Lng2 = "-170";
    f.BuildGribRequest();
    EXPECT_EQ(f.EstimateRequestSize(), static_cast<int>(40 * 20 * 0.007 * 4)) << "across 180°";
    f.m_Lat2 = "-20";
    f.BuildGribRequest();
    EXPECT_EQ(f.EstimateRequestSize(), 1) << "never 0 kB";
    f.m_SendWith = GribRequestForm::kUseOther;
    f.BuildGribRequest();
    EXPECT_EQ(f.m_SendText, "Copy to Clipboard   (Approx File size = 1kb)");
    f.OnUseOther();
    EXPECT_FALSE(f.m_MailFieldsEnabled);
    EXPECT_EQ(f.m_SendText, "Copy to Clipboard for use with any mail program");
    f.m_SendWith = GribRequestForm::kUseMapi;
    f.OnUseMapi();
    EXPECT_TRUE(f.m_MailFieldsEnabled);
    EXPECT_NE(f.m_HintText.find("SailDocs"), std::string::npos);
    for (const std::string* t : {&f.m_HintText, &f.m_SendText, &f.m_NoteText})
        EXPECT_EQ(t->find("Outlook"), std::string::npos) << *t;
}

TEST_F(RequestTest, SettingsAreWrittenBack) {
    GribRequestForm f = Make(GribRequestForm::kSailDocs);
    f.m_ReplyTo = "boat@example.org";
    f.m_Resolution = 3;
    f.Save(profile);
    EXPECT_EQ(profile.GetString("Settings\\GRIBS", "Send_Fcast&GS", ""), "01110013");
    EXPECT_EQ(profile.GetString("Settings\\GRIBS", "Send_ReplyTo", ""), "boat@example.org");
    EXPECT_EQ(profile.GetString("Settings\\GRIBS", "Send_MsgTypes", ""), "PRMSL,WIND");
    EXPECT_EQ(profile.GetString("Settings\\GRIBS", "Lat1", ""), "-20");
}

// Through the real mail layer and the recording sendmail script.
class RequestSendTest : public RequestTest {
  protected:
    void SetUp() override {
        saved = kvo::mail::CurrentMailSettings();
        kvo::mail::MailSettings s = saved;
        s.m_Sendmail = kvo::mail::RecordingSendmail(kvo::testing::SourceDir());
        kvo::mail::SetMailSettings(s);
        log = (dir / "sent").string();
        setenv("KVO_SENDMAIL_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        kvo::mail::SetMailSettings(saved);
        unsetenv("KVO_SENDMAIL_LOG");
        unsetenv("KVO_SENDMAIL_EXIT");
        unsetenv("KVO_SENDMAIL_SAY");
    }
    kvo::mail::MailSettings saved;
    std::string log;
};

TEST_F(RequestSendTest, ASailDocsRequestGoesToSendmailAsAMailPythonReadsBack) {
    RecordingPrompt prompt;
    prompt.answer = true;
    GribRequestForm f = Make(GribRequestForm::kSailDocs);
    f.m_ReplyTo = "boat@example.org";
    f.m_UseSimpleMapi = 1;
    f.SendGribRequest();
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[0].caption, "Put GRIB Request in OutBox ?");
    EXPECT_EQ(prompt.boxes[0].text,
              "Send To:\tquery@saildocs.com\nReply To:\tboat@example.org\nSubject:\tKVO GRIB "
              "Request\n\nBody:\n" +
                  f.m_Command);
    EXPECT_EQ(prompt.boxes[1].caption, "Email Sent Successfully");
    EXPECT_EQ(f.m_UseSimpleMapi, 0);
    EXPECT_EQ(ReadFileText(log + ".args"), "-i\n--\nquery@saildocs.com\n");

    const std::string script =
        "import email,email.policy,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
        "a=m['From'].addresses[0]\n"
        "print(a.display_name,a.addr_spec,m['To'],m['Subject'],m.get_content().strip(),sep='|')\n";
    kvo::testing::WriteFileText(dir / "read.py", script);
    const std::string command = "python3 '" + (dir / "read.py").string() + "' '" + log +
                                ".mail' > '" + (dir / "out").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFileText(dir / "out"),
              "KVO User|boat@example.org|query@saildocs.com|KVO GRIB "
              "Request|gfs:20S,60S,120E,160E|1,1|12,18,24,72|PRMSL,WIND\n");
}

TEST_F(RequestSendTest, MailASailPutsTheCommandInTheSubjectAndSimpleSetsTheFlag) {
    RecordingPrompt prompt;
    prompt.answer = true;
    GribRequestForm f = Make(GribRequestForm::kMailASail, "");
    f.OnSelchangeProvider(1);
    f.m_ReplyTo = "boat@example.org";
    f.m_SendWith = GribRequestForm::kUseSimpleMapi;
    f.SendGribRequest();
    EXPECT_EQ(f.m_UseSimpleMapi, 1);
    kvo::mail::MailMessage m;
    ASSERT_TRUE(kvo::mail::ParseMailMessage(ReadFileText(log + ".mail"), m));
    EXPECT_EQ(m.m_Subject, "grib nww3 20S:120E:60S:160E 12,18,24,72 GRD");
    EXPECT_EQ(ReadFileText(log + ".args"), "-i\n--\nweather@mailasail.com\n");
}

TEST_F(RequestSendTest, EveryFailureIsShownAndNoAnswerSendsNothing) {
    RecordingPrompt prompt;
    GribRequestForm f = Make(GribRequestForm::kSailDocs);
    f.m_ReplyTo = "boat@example.org";
    f.SendGribRequest();  // No
    EXPECT_EQ(prompt.boxes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(log + ".args"));

    prompt.answer = true;
    setenv("KVO_SENDMAIL_EXIT", "1", 1);
    setenv("KVO_SENDMAIL_SAY", "sendmail: account default not found", 1);
    f.SendGribRequest();
    ASSERT_EQ(prompt.boxes.size(), 3u);
    EXPECT_EQ(prompt.boxes[2].caption, "Sorry, Can't Send Mail");
    EXPECT_NE(prompt.boxes[2].text.find("account default not found"), std::string::npos);

    // The stored reply-to of a fresh profile is no address: refused, not sent.
    unsetenv("KVO_SENDMAIL_EXIT");
    std::filesystem::remove(log + ".args");
    f.m_ReplyTo = "{enter your email address}";
    f.SendGribRequest();
    EXPECT_EQ(prompt.boxes.back().caption, "Sorry, Can't Send Mail");
    f.m_ReplyTo = "boat@example.org\r\nBcc: spy@example.org";
    f.SendGribRequest();
    EXPECT_EQ(prompt.boxes.back().caption, "Sorry, Can't Send Mail");
    EXPECT_FALSE(std::filesystem::exists(log + ".args"));
}

TEST_F(RequestTest, TheClipboardGetsTheCommand) {
    RecordingPrompt prompt;
    GribRequestForm f = Make(GribRequestForm::kMailASail, "");
    f.m_SendWith = GribRequestForm::kUseOther;
    std::string clip;
    f.m_SetClipboard = [&](const std::string& text) {
        clip = text;
        return true;
    };
    f.SendGribRequest();
    EXPECT_EQ(clip, f.m_Command);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].caption, "GRIB Request Command String");
    EXPECT_NE(prompt.boxes[0].text.find("message Subject Line."), std::string::npos);
    f.m_SetClipboard = [](const std::string&) { return false; };
    f.SendGribRequest();
    EXPECT_EQ(prompt.boxes.back().text, "Failed to Open Clipboard");
}

}  // namespace
