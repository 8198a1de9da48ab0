#pragma once
// The mail system as the program sees it: the messages of one mailbox (read,
// marked read, deleted) and sending one plain-text message. The real back-end
// is a Maildir with a sendmail-compatible command (`MaildirMailService`);
// tests may install `RecordingMailService`. UI thread only.

#include <chrono>
#include <string>
#include <vector>

namespace kvo::mail {

// What a listing tells of a message without reading its body.
struct MailHeader {
    std::string m_Id;  // the Maildir's "new/<name>" or "cur/<name>"
    std::string m_FromAddress;
    std::string m_FromName;
    std::string m_Subject;  // decoded, UTF-8
    bool m_Seen = false;
};

struct MailAttachment {
    std::string m_FileName;  // as the sender named it, decoded; may be empty or hostile
    std::string m_Data;      // the decoded bytes
};

struct MailMessage : MailHeader {
    std::string m_Body;  // the first plain-text part, decoded
    std::vector<MailAttachment> m_Attachments;
};

struct OutgoingMail {
    std::string m_SenderName;
    std::string m_SenderAddress;
    std::string m_To;
    std::string m_Subject;
    std::string m_Body;
    bool m_LowImportance = false;
};

struct MailSettings {
    std::string m_Maildir;   // the mailbox folder
    std::string m_Sendmail;  // program name (on PATH) or path
    std::chrono::milliseconds m_SendTimeout{30000};
};
// $MAILDIR, else ~/Maildir.
std::string DefaultMaildir();

class MailService {
  public:
    virtual ~MailService() = default;
    // The mailbox exists (for a Maildir: its cur/, new/ and tmp/ folders).
    virtual bool Installed() const = 0;
    // Every message, in delivery order; false with `error` when the mailbox
    // cannot be read. A message that cannot be parsed is left out.
    virtual bool List(std::vector<MailHeader>& out, std::string& error) = 0;
    // The whole message; false when it is gone or cannot be parsed.
    virtual bool Read(const std::string& id, MailMessage& out) = 0;
    virtual bool MarkRead(const std::string& id) = 0;
    virtual bool Delete(const std::string& id) = 0;
    // Empty on success, else why the message was not sent.
    virtual std::string Send(const OutgoingMail& mail) = 0;
};

// The service the program uses (a MaildirMailService on the settings last
// given to SetMailSettings) unless replaced; nullptr restores it.
MailService& Service();
void SetService(MailService* service);
void SetMailSettings(const MailSettings& settings);
const MailSettings& CurrentMailSettings();

}  // namespace kvo::mail
