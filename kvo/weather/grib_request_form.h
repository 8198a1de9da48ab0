#pragma once
// The window-free half of "Request a GRIB File" (CDlgGribRequest, template
// 129): the one-line request in the language of one of three GRIB-by-mail
// services, the size estimate, and handing it over by e-mail (the mail
// layer's sendmail program) or through the clipboard. The window binds its
// controls to the members and forwards its events to the handlers. Created
// for one use; `Save` writes the settings when the window is destroyed.
// UI thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

class CExtMapiSession;

namespace kvo::profile {
class ProfileStore;
}

class GribRequestForm {
  public:
    enum Provider { kSailDocs = 1, kMailASail = 2, kOcens = 3 };
    enum SendWay { kUseMapi = 0, kUseSimpleMapi = 1, kUseOther = 2 };

    struct TypeEntry {
        std::string m_Name;
        bool m_Selected = false;
    };

    // The profile values "Send_ReplyTo" ... "Use Provider".
    explicit GribRequestForm(const kvo::profile::ProfileStore& profile);
    void Save(kvo::profile::ProfileStore& profile) const;

    // The dialog's initialisation: the provider's types and controls, then a build.
    void OnInitDialog();
    void ApplyProvider();
    // `selection` is the combo box's index (provider - 1).
    void OnSelchangeProvider(int selection);
    void BuildGribRequest();
    int EstimateRequestSize() const;
    void OnSchedule();
    void OnUseMapi();
    void OnUseSimpleMapi();
    void OnUseOther();
    void UpdateSendControls();
    void SendGribRequest();

    static const char* ProviderName(int provider);
    // The provider's request address ("Request_SailDocs", "Request_MailASail",
    // "Request_Ocens").
    std::string RequestAddress(int provider) const;

    int m_UseSimpleMapi = 0;
    int m_Provider = kSailDocs;
    std::string m_Command = "GRIB:";
    int m_Resolution = 1;
    std::array<int, 7> m_Forecasts{};  // 6, 12, 18, 24, 36, 48, 72 hours
    std::string m_Lat1, m_Lat2, m_Lng1, m_Lng2;
    std::string m_Subject = "KVO GRIB Request";
    std::string m_MailTo;
    std::string m_ReplyTo;
    int m_SendWith = kUseMapi;
    unsigned m_Days = 7;
    std::string m_MsgTypes;
    int m_Schedule = 0;
    std::vector<TypeEntry> m_Types;  // sorted by name

    // What the controls show.
    std::string m_SendText, m_HintText, m_NoteText;
    bool m_SendEnabled = false, m_ScheduleEnabled = true, m_ResolutionEnabled = true,
         m_MailFieldsEnabled = true;

    // Puts a text on the clipboard; false when it cannot be opened.
    std::function<bool(const std::string&)> m_SetClipboard;
    // Reads the controls into the members (the window's transfer).
    std::function<void()> m_ReadControls;

  private:
    void ReadControls() {
        if (m_ReadControls) m_ReadControls();
    }
    void SetSendWayTexts(const char* button, const char* note, bool mail);
    void SendByExtendedMapi(CExtMapiSession& session);
    // False when the log-on failed.
    bool SendBySimpleMapi();
    std::array<std::string, 3> m_RequestAddresses;
};
