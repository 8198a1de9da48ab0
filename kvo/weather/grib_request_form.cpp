#include "kvo/weather/grib_request_form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_mail.h"
#include "platform/profile/profile_store.h"

namespace {

constexpr const char* kSection = "Settings\\GRIBS";
constexpr int kHours[7] = {6, 12, 18, 24, 36, 48, 72};

struct ProviderRow {
    const char* m_Name;
    const char* m_Short;
    std::vector<const char*> m_Types;
    const char* m_Subject;
    const char* m_AddressKey;  // its setting
    const char* m_Address;     // its default
};

const ProviderRow* Row(int provider) {
    static const ProviderRow kRows[] = {
        {"SailDocs",
         "SailDocs",
         {"HGT500", "PRMSL", "RAIN", "TMP", "WAVES", "WIND"},
         "KVO GRIB Request",
         "Request_SailDocs",
         "query@saildocs.com"},
        {"MailASail",
         "MailASail",
         {"GRD", "WAVE", "WVPER"},
         "Reserved for Command",
         "Request_MailASail",
         "weather@mailasail.com"},
        {"OCENS/GMN", "OCENS", {"ALL"}, "Reserved for Command", "Request_Ocens", "grib@ocens.net"},
    };
    return provider >= 1 && provider <= 3 ? &kRows[provider - 1] : nullptr;
}

double Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(v) ? 0.0 : v;
}

std::string Commas(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

std::string Corner(double value, char negative, char positive) {
    return Commas(StrPrintf("%.0f%c", std::abs(value), value < 0 ? negative : positive));
}

}  // namespace

const char* GribRequestForm::ProviderName(int provider) {
    const ProviderRow* row = Row(provider);
    return row ? row->m_Name : "";
}

std::string GribRequestForm::RequestAddress(int provider) const {
    return provider >= 1 && provider <= 3 ? m_RequestAddresses[static_cast<size_t>(provider - 1)]
                                          : std::string();
}

GribRequestForm::GribRequestForm(const kvo::profile::ProfileStore& profile) {
    for (int p = 1; p <= 3; ++p)
        m_RequestAddresses[static_cast<size_t>(p - 1)] =
            profile.GetString(kSection, Row(p)->m_AddressKey, Row(p)->m_Address);
    m_ReplyTo = profile.GetString(kSection, "Send_ReplyTo", "{enter your email address}");
    m_MailTo = profile.GetString(kSection, "Send_EmailTo", RequestAddress(kSailDocs));
    const std::string flags = profile.GetString(kSection, "Send_Fcast&GS", "01110011");
    for (size_t i = 0; i < m_Forecasts.size(); ++i)
        m_Forecasts[i] = i < flags.size() && flags[i] == '1' ? 1 : 0;
    const int digit = flags.size() > 7 ? flags[7] - '0' : -1;
    m_Resolution = digit >= 0 && digit <= 3 ? digit : 1;
    m_MsgTypes = profile.GetString(kSection, "Send_MsgTypes", "WIND");
    m_SendWith = profile.GetInt(kSection, "Send_With", 0);
    m_Provider = profile.GetInt(kSection, "Use Provider", 1);
}

void GribRequestForm::Save(kvo::profile::ProfileStore& profile) const {
    profile.WriteString(kSection, "Send_ReplyTo", m_ReplyTo);
    profile.WriteString(kSection, "Send_EmailTo", m_MailTo);
    std::string flags;
    for (int f : m_Forecasts) flags += f ? '1' : '0';
    flags += static_cast<char>('0' + std::clamp(m_Resolution, 0, 9));
    profile.WriteString(kSection, "Send_Fcast&GS", flags);
    std::string types;
    for (const TypeEntry& t : m_Types)
        if (t.m_Selected) types += t.m_Name + ",";
    if (!types.empty()) types.pop_back();
    profile.WriteString(kSection, "Send_MsgTypes", m_Types.empty() ? m_MsgTypes : types);
    profile.WriteInt(kSection, "Send_With", m_SendWith);
    profile.WriteInt(kSection, "Use Provider", m_Provider);
    profile.WriteString(kSection, "Lat1", m_Lat1);
    profile.WriteString(kSection, "Lat2", m_Lat2);
    profile.WriteString(kSection, "Lng1", m_Lng1);
    profile.WriteString(kSection, "Lng2", m_Lng2);
}

void GribRequestForm::OnInitDialog() {
    // The provider's own address and subject replace the stored ones only
    // when the provider is changed later.
    const std::string mailTo = m_MailTo, subject = m_Subject;
    const int resolution = m_Resolution;
    ApplyProvider();
    m_MailTo = mailTo;
    m_Subject = subject;
    m_Resolution = resolution;
    BuildGribRequest();
}

void GribRequestForm::ApplyProvider() {
    m_Types.clear();
    const ProviderRow* row = Row(m_Provider);
    if (!row) return;
    for (const char* type : row->m_Types)
        m_Types.push_back(
            {type, m_Provider == kOcens || m_MsgTypes.find(type) != std::string::npos});
    std::sort(m_Types.begin(), m_Types.end(),
              [](const TypeEntry& a, const TypeEntry& b) { return a.m_Name < b.m_Name; });
    m_MailTo = RequestAddress(m_Provider);
    m_Subject = row->m_Subject;
    m_ScheduleEnabled = m_Provider != kMailASail;
    m_ResolutionEnabled = m_Provider == kSailDocs;
    if (m_Provider != kSailDocs) m_Resolution = 0;
}

void GribRequestForm::OnSelchangeProvider(int selection) {
    ReadControls();
    m_Provider = selection + 1;
    ApplyProvider();
    BuildGribRequest();
}

void GribRequestForm::BuildGribRequest() {
    ReadControls();
    m_Command = "GFS:";
    const double lat1 = Number(m_Lat1), lat2 = Number(m_Lat2);
    const double lng1 = Number(m_Lng1), lng2 = Number(m_Lng2);
    const std::string la1 = Corner(lat1, 'S', 'N'), la2 = Corner(lat2, 'S', 'N');
    const std::string lo1 = Corner(lng1, 'W', 'E'), lo2 = Corner(lng2, 'W', 'E');
    static const char* kResolutions[] = {"0.5,0.5", "1,1", "2,2", "5,5"};
    const std::string resolution =
        m_Resolution >= 0 && m_Resolution <= 3 ? kResolutions[m_Resolution] : "2,2";
    if (std::none_of(m_Forecasts.begin(), m_Forecasts.end(), [](int f) { return f != 0; }))
        m_Forecasts[3] = 1;
    std::string hours;
    for (size_t i = 0; i < m_Forecasts.size(); ++i)
        if (m_Forecasts[i]) hours += std::to_string(kHours[i]) + (i < 6 ? "," : "");
    if (hours.empty()) hours = "24";
    if (hours.back() == ',') hours.pop_back();
    std::string types;
    for (const TypeEntry& t : m_Types)
        if (t.m_Selected) types += t.m_Name + ",";
    if (!types.empty()) types.pop_back();

    switch (m_Provider) {
        case kSailDocs: {
            if (types.empty()) types = "WIND";
            std::string c = "gfs:" + la1 + "," + la2 + "," + lo1 + "," + lo2 + "|" + resolution +
                            "|" + hours + "|" + types;
            if (m_Schedule) {
                c = "SUB " + c;
                if (m_Days != 0) c += StrPrintf(" days=%i", static_cast<int>(m_Days));
            }
            if (c.size() > 70) c = c.substr(0, 70) + "=\r\n" + c.substr(70);
            m_Command = c;
            break;
        }
        case kMailASail:
            if (types.empty()) types = "GRD";
            m_Command =
                "grib nww3 " + la1 + ":" + lo1 + ":" + la2 + ":" + lo2 + " " + hours + " " + types;
            break;
        case kOcens: {
            const std::string centreLat = Corner(CUtils::MeanOf(lat1, lat2), 'S', 'N');
            const std::string centreLng = Corner(CUtils::MidLongitude(lng1, lng2), 'W', 'E');
            const std::string radius = Commas(StrPrintf(
                "%.0f", std::abs(CUtils::GreatCircleDistance(lat1, lng1, lat2, lng2) / 2)));
            std::string spaced = hours;
            std::replace(spaced.begin(), spaced.end(), ',', ' ');
            m_Command = centreLat + ":" + centreLng + ":" + radius + " " + spaced;
            if (m_Schedule && m_Days != 0)
                m_Command = StrPrintf("%itimes ", static_cast<int>(m_Days)) + m_Command;
            break;
        }
        default:
            break;
    }
    const int kb = EstimateRequestSize();
    m_SendText = std::string(m_SendWith == kUseOther ? "Copy to Clipboard" : "Send Request") +
                 StrPrintf("   (Approx File size = %ikb)", kb);
    m_SendEnabled = kb > 0;
}

int GribRequestForm::EstimateRequestSize() const {
    static const double kCells[] = {0.5, 1, 2, 5};
    const double cell = m_Resolution >= 0 && m_Resolution <= 3 ? kCells[m_Resolution] : 1;
    double mid = -1.0;
    const double span =
        std::min(180.0, CUtils::LongitudeDifference(Number(m_Lng1), Number(m_Lng2), &mid));
    const double columns = span / cell;
    const double rows = std::abs(Number(m_Lat1) - Number(m_Lat2)) / cell;
    const int forecasts = static_cast<int>(
        std::count_if(m_Forecasts.begin(), m_Forecasts.end(), [](int f) { return f != 0; }));
    static const struct {
        const char* name;
        double factor;
    } kFactors[] = {{"PRMSL", 0.0045}, {"TMP", 0.0045},  {"HGT500", 0.005},
                    {"RAIN", 0.0045},  {"WAVES", 0.003}, {"WIND", 0.007}};
    int kb = 0;
    for (const TypeEntry& t : m_Types) {
        if (!t.m_Selected) continue;
        double factor = 0.004;
        for (const auto& f : kFactors)
            if (t.m_Name == f.name) factor = f.factor;
        kb += static_cast<int>(rows * columns * factor * forecasts);
    }
    return kb == 0 ? 1 : kb;
}

void GribRequestForm::OnSchedule() {
    ReadControls();
    const std::string text =
        std::string(
            "NOTE: KVO does not keep track of the status of this \nGRIB subscription and "
            "cannot cancel it.\n\nInstructions for cancelling the subscription are "
            "included with each email received as part of this schedule.") +
        "\n\n" +
        StrPrintf("Request this GRIB data each day for the next %i days?",
                  static_cast<int>(m_Days)) +
        "\n\n";
    m_Schedule = AskUser(text, "Enable GRIB Schedule", UserPrompt::kYesNo) ? 1 : 0;
    BuildGribRequest();
}

void GribRequestForm::SetSendWayTexts(const char* button, const char* note, bool mail) {
    const ProviderRow* row = Row(m_Provider);
    m_HintText =
        mail ? StrPrintf(
                   "Press this button to send the request by e-mail to %s   \n\nthrough "
                   "the sendmail program set up on this computer (msmtp, nullmailer ...;\n"
                   "see the README: Maildir and sendmail).",
                   row ? row->m_Short : "")
             : "Use the button above to copy the GRIB command to the\nclipboard then paste into "
               "the body of a message in your mail program";
    m_SendText = button;
    m_NoteText = note;
    UpdateSendControls();
}

void GribRequestForm::OnUseMapi() {
    ReadControls();
    SetSendWayTexts("Send with sendmail",
                    "Sends through the sendmail program set up on this computer", true);
}

void GribRequestForm::OnUseSimpleMapi() {
    ReadControls();
    SetSendWayTexts("Send with sendmail (simple)",
                    "Sends through the sendmail program set up on this computer", true);
}

void GribRequestForm::OnUseOther() {
    ReadControls();
    SetSendWayTexts("Copy to Clipboard for use with any mail program",
                    "Use with a mail program that has no sendmail set-up", false);
}

void GribRequestForm::UpdateSendControls() {
    ReadControls();
    m_MailFieldsEnabled = m_SendWith != kUseOther;
}

void GribRequestForm::SendGribRequest() {
    ReadControls();
    if (m_SendWith == kUseOther) {
        if (!m_SetClipboard || !m_SetClipboard(m_Command)) {
            AskUser("Failed to Open Clipboard", "Warning");
            return;
        }
        AskUser("GRIB Command line has been copied to clipboard: \n\"" + m_Command + "\"\n\n" +
                    "Open a new message in your email program and paste to " +
                    (m_Provider == kMailASail ? "message Subject Line" : "message Body") + ".",
                "GRIB Request Command String");
        return;
    }
    const std::string question = "Send To:\t" + m_MailTo + "\nReply To:\t" + m_ReplyTo +
                                 "\nSubject:\t" + m_Subject + "\n\nBody:\n" + m_Command;
    if (!AskUser(question, "Put GRIB Request in OutBox ?", UserPrompt::kYesNo)) return;
    if (m_SendWith == kUseSimpleMapi && CSimpleMapi::IsSimpleMapiInstalled()) {
        if (SendBySimpleMapi()) m_UseSimpleMapi = 1;
        return;
    }
    CExtMapiSession session;
    if (CExtMapiSession::Initialize(0) && session.Logon() && session.OpenOutbox()) {
        SendByExtendedMapi(session);
        m_UseSimpleMapi = 0;
    } else {
        AskUser("Failed to initialize MAPI\n", "Sorry, Can't Send Mail");
    }
    session.Release();
}

namespace {

// What the provider's request language puts where.
void SubjectAndBody(int provider, const std::string& subject, const std::string& command,
                    std::string& s, std::string& b) {
    if (provider == GribRequestForm::kSailDocs) {
        s = subject;
        b = command;
    } else {
        s = command;
        b.clear();
    }
}

void Report(const std::string& error, const std::string& to) {
    if (error.empty())
        AskUser("The request was handed to the sendmail program for " + to +
                    ".\nIt goes out when the mail system is next online.",
                "Email Sent Successfully");
    else
        AskUser("Message not sent:\n\n" + error, "Sorry, Can't Send Mail");
}

}  // namespace

void GribRequestForm::SendByExtendedMapi(CExtMapiSession& session) {
    if (!Row(m_Provider)) return;
    CExtMapiMessage message;
    if (!message.Create(session, 0)) return;
    message.SetSenderName("KVO User");
    message.SetSenderAddress(m_ReplyTo);
    std::string subject, body;
    SubjectAndBody(m_Provider, m_Subject, m_Command, subject, body);
    message.SetSubject(subject);
    message.SetBody(body);
    const std::list<CExtMapiRecipient> to = {CExtMapiRecipient(m_MailTo, 1)};
    if (!message.SetRecipients(session, to)) {
        Report("'" + m_MailTo + "' is not one plain e-mail address", m_MailTo);
        return;
    }
    message.Submit();
    Report(message.m_Error, m_MailTo);
}

bool GribRequestForm::SendBySimpleMapi() {
    CSimpleMapi mapi;
    if (!mapi.Logon(nullptr, nullptr)) {
        AskUser("Failed to Login to Simple MAPI\n", "Sorry, Can't Send Mail");
        return false;
    }
    if (!Row(m_Provider)) return true;
    mapi.SetRecipients({{m_MailTo, 1, ""}});
    std::string subject, body;
    SubjectAndBody(m_Provider, m_Subject, m_Command, subject, body);
    Report(mapi.SendMail(m_ReplyTo, subject, body), m_MailTo);
    mapi.Logoff();
    return true;
}
