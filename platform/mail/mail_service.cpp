#include "platform/mail/mail_service.h"

#include <cstdlib>
#include <ctime>

#include "platform/mail/maildir.h"
#include "platform/mail/mime.h"
#include "platform/mail/sendmail.h"

namespace kvo::mail {
namespace {

// The Maildir and the sendmail program of the settings.
class MaildirMailService : public MailService {
  public:
    bool Installed() const override { return Box().Installed(); }
    bool List(std::vector<MailHeader>& out, std::string& error) override {
        return Box().List(out, error);
    }
    bool Read(const std::string& id, MailMessage& out) override { return Box().Read(id, out); }
    bool MarkRead(const std::string& id) override { return Box().MarkRead(id); }
    bool Delete(const std::string& id) override { return Box().Delete(id); }
    std::string Send(const OutgoingMail& mail) override {
        if (std::string refused = CheckOutgoingMail(mail); !refused.empty()) return refused;
        const MailSettings& s = CurrentMailSettings();
        return RunSendmail(s.m_Sendmail, mail.m_To, ComposeMailMessage(mail, std::time(nullptr)),
                           s.m_SendTimeout);
    }

  private:
    static Maildir Box() { return Maildir(CurrentMailSettings().m_Maildir); }
};

MailService* g_service = nullptr;

MailSettings& Settings() {
    static MailSettings settings{DefaultMaildir(), "sendmail"};
    return settings;
}

}  // namespace

std::string DefaultMaildir() {
    if (const char* maildir = std::getenv("MAILDIR"); maildir && *maildir) return maildir;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/Maildir";
}

MailService& Service() {
    static MaildirMailService maildir;
    return g_service ? *g_service : maildir;
}

void SetService(MailService* service) {
    g_service = service;
}

void SetMailSettings(const MailSettings& settings) {
    Settings() = settings;
}

const MailSettings& CurrentMailSettings() {
    return Settings();
}

}  // namespace kvo::mail
