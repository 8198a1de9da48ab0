#pragma once
// The mail sessions of the GRIB requests and replies, over platform/mail:
// `CExtMapiSession` and `CExtMapiMessage` walk the mailbox, save a reply's
// attachments and delete it, and compose and send a request;
// `CSimpleMapi` sends one the simpler way. Both roads reach the same
// Maildir and sendmail program. Results are 1 for success and 0 for
// failure; `m_Error` says why a send failed. UI thread only.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/mail/mail_service.h"

namespace kvo::profile {
class ProfileStore;
}

// The mail set-up from "Settings\\GRIBS": "Mail_Maildir" (default $MAILDIR,
// else ~/Maildir), "Mail_Sendmail" (default "sendmail" on PATH) and
// "Mail_ReplySenders" (the services' reply addresses, separated by ";").
void LoadGribMailSettings(const kvo::profile::ProfileStore& profile);
// The reply senders, in the order they are compared.
const std::vector<std::string>& GribReplySenders();
void SetGribReplySenders(std::vector<std::string> senders);

// Writes `data` into `folder` (ending in '/') as a new file named
// `base` + three-digit counter + `ext`, the first such name free; never
// replaces a file or writes through a link. The path, or empty on failure.
std::string WriteFreeFile(const std::string& folder, const std::string& base,
                          const std::string& ext, const std::string& data);

class CExtMapiRecipient {
  public:
    CExtMapiRecipient(std::string address, uint32_t type)
        : m_Address(std::move(address)), m_Type(type) {}
    virtual ~CExtMapiRecipient() = default;
    std::string m_Address;
    uint32_t m_Type;  // 1 = To
};

class CExtMapiMessage;

class CExtMapiSession {
  public:
    static int Initialize(int flags);
    static void Uninitialize();
    int Logon();
    // The mailbox of the settings (a Maildir with cur/, new/ and tmp/).
    int OpenDefaultStore(const char* name = nullptr);
    // The messages of the mailbox, listed once.
    int OpenInbox();
    int OpenOutbox();
    int OpenContentsTable();
    // The next message into `message`; 0 at the end.
    int NextMessage(CExtMapiMessage& message, int unreadOnly);
    int DeleteMessage(CExtMapiMessage& message);
    void Release();
    // Why the inbox could not be listed.
    std::string m_Error;

  private:
    friend class CExtMapiMessage;
    kvo::mail::MailService* m_Service = nullptr;
    bool m_Store = false, m_Inbox = false, m_Outbox = false, m_Table = false;
    std::vector<kvo::mail::MailHeader> m_Rows;
    size_t m_Next = 0;
};

class CExtMapiMessage {
  public:
    virtual ~CExtMapiMessage() = default;
    // Reading: the message's header as listed; its parts are read on the
    // first question about them.
    int Open(CExtMapiSession& session, const kvo::mail::MailHeader& header);
    void Close();
    int HasAttachments();
    // Every attachment (index -1) or the one of `index`, into `folder`
    // under its safe name and a counter; 0 at the first one that cannot be
    // written. `saved` gets the paths written.
    int SaveAttachments(const std::string& folder, int index,
                        std::vector<std::string>* saved = nullptr);
    // Whether any attachment begins with "GRIB".
    bool HasGribAttachment();

    // Composing.
    int Create(CExtMapiSession& session, int importance);
    int SetRecipients(CExtMapiSession& session, const std::list<CExtMapiRecipient>& recipients);
    void SetSubject(const std::string& text) { m_Subject = text; }
    void SetSenderName(const std::string& text) { m_SenderName = text; }
    void SetSenderAddress(const std::string& text) { m_SenderEmail = text; }
    void SetBody(const std::string& text) { m_Body = text; }
    int Submit();

    std::string m_SenderName, m_SenderEmail, m_Subject, m_Body;
    std::string m_Id;
    std::string m_Error;

  private:
    bool Load();
    CExtMapiSession* m_Session = nullptr;
    bool m_Loaded = false, m_Composing = false, m_LowImportance = false;
    std::vector<kvo::mail::MailAttachment> m_Attachments;
    std::string m_To;
};

class CSimpleMapi {
  public:
    virtual ~CSimpleMapi() = default;
    // The sendmail program is set.
    static int IsSimpleMapiInstalled();
    int Logon(const char* profile, const char* password);
    void Logoff();
    struct Recipient {
        std::string m_Address;
        uint32_t m_Class = 1;
        std::string m_Name;
    };
    void SetRecipients(const std::vector<Recipient>& recipients) { m_Recipients = recipients; }
    // Empty when sent, else why not.
    std::string SendMail(const std::string& originator, const std::string& subject,
                         const std::string& note);

  private:
    bool m_LoggedOn = false;
    std::vector<Recipient> m_Recipients;
};
