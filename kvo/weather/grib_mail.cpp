#include "kvo/weather/grib_mail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_inbox.h"
#include "platform/profile/profile_store.h"

namespace {

constexpr const char* kSection = "Settings\\GRIBS";
constexpr const char* kDefaultSenders =
    "query-reply@saildocs.com;subscription-server@saildocs.com;weather@mailasail.com";

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t to = std::min(text.find(';', from), text.size());
        std::string part = text.substr(from, to - from);
        const size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
        if (a != std::string::npos) parts.push_back(part.substr(a, b - a + 1));
        from = to + 1;
    }
    return parts;
}

std::vector<std::string>& Senders() {
    static std::vector<std::string> senders = Split(kDefaultSenders);
    return senders;
}

bool IsRealFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void LoadGribMailSettings(const kvo::profile::ProfileStore& profile) {
    kvo::mail::MailSettings s = kvo::mail::CurrentMailSettings();
    s.m_Maildir = profile.GetString(kSection, "Mail_Maildir", kvo::mail::DefaultMaildir());
    s.m_Sendmail = profile.GetString(kSection, "Mail_Sendmail", "sendmail");
    kvo::mail::SetMailSettings(s);
    SetGribReplySenders(Split(profile.GetString(kSection, "Mail_ReplySenders", kDefaultSenders)));
}

const std::vector<std::string>& GribReplySenders() {
    return Senders();
}

void SetGribReplySenders(std::vector<std::string> senders) {
    Senders() = std::move(senders);
}

std::string WriteFreeFile(const std::string& folder, const std::string& base,
                          const std::string& ext, const std::string& data) {
    if (!IsRealFolder(folder)) return {};
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const std::string name = CUtils::MakeNextFileName(folder, base, ext, 0);
        if (name.empty()) return {};
        const std::string path = folder + name + ext;
        // O_EXCL: made new here, never an existing file or a link's target.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // taken meanwhile: the next number
            return {};
        }
        size_t written = 0;
        while (written < data.size()) {
            const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        const bool ok = ::close(fd) == 0 && written == data.size();
        if (ok) return path;
        ::unlink(path.c_str());
        return {};
    }
    return {};
}

// ---- CExtMapiSession

int CExtMapiSession::Initialize(int) {
    return 1;
}

void CExtMapiSession::Uninitialize() {}

int CExtMapiSession::Logon() {
    m_Service = &kvo::mail::Service();
    return 1;
}

int CExtMapiSession::OpenDefaultStore(const char*) {
    if (!m_Service) return 0;
    m_Store = m_Service->Installed();
    if (!m_Store) m_Error = "no Maildir at " + kvo::mail::CurrentMailSettings().m_Maildir;
    return m_Store ? 1 : 0;
}

int CExtMapiSession::OpenInbox() {
    if (!m_Store) return 0;
    m_Rows.clear();
    m_Next = 0;
    m_Inbox = m_Service->List(m_Rows, m_Error);
    m_Outbox = false;
    return m_Inbox ? 1 : 0;
}

int CExtMapiSession::OpenOutbox() {
    if (!m_Service) return 0;
    m_Inbox = false;
    m_Outbox = true;
    return 1;
}

int CExtMapiSession::OpenContentsTable() {
    m_Table = m_Inbox;
    m_Next = 0;
    return m_Table ? 1 : 0;
}

int CExtMapiSession::NextMessage(CExtMapiMessage& message, int unreadOnly) {
    if (!m_Table) return 0;
    while (m_Next < m_Rows.size()) {
        const kvo::mail::MailHeader& row = m_Rows[m_Next++];
        if (unreadOnly && row.m_Seen) continue;
        return message.Open(*this, row);
    }
    return 0;
}

int CExtMapiSession::DeleteMessage(CExtMapiMessage& message) {
    if (!m_Inbox || message.m_Id.empty()) return 0;
    return m_Service->Delete(message.m_Id) ? 1 : 0;
}

void CExtMapiSession::Release() {
    m_Table = m_Inbox = m_Outbox = m_Store = false;
    m_Rows.clear();
    m_Next = 0;
}

// ---- CExtMapiMessage

int CExtMapiMessage::Open(CExtMapiSession& session, const kvo::mail::MailHeader& header) {
    Close();
    m_Session = &session;
    m_Id = header.m_Id;
    m_SenderName = header.m_FromName;
    m_SenderEmail = header.m_FromAddress;
    m_Subject = header.m_Subject;
    m_Body.clear();
    return 1;
}

void CExtMapiMessage::Close() {
    m_Loaded = false;
    m_Attachments.clear();
}

bool CExtMapiMessage::Load() {
    if (m_Loaded) return true;
    if (!m_Session || !m_Session->m_Service) return false;
    kvo::mail::MailMessage whole;
    if (!m_Session->m_Service->Read(m_Id, whole)) return false;
    m_Body = whole.m_Body;
    m_Attachments = std::move(whole.m_Attachments);
    m_Loaded = true;
    return true;
}

int CExtMapiMessage::HasAttachments() {
    return Load() && !m_Attachments.empty() ? 1 : 0;
}

bool CExtMapiMessage::HasGribAttachment() {
    if (!Load()) return false;
    for (const kvo::mail::MailAttachment& a : m_Attachments)
        if (a.m_Data.compare(0, 4, "GRIB") == 0) return true;
    return false;
}

int CExtMapiMessage::SaveAttachments(const std::string& folder, int index,
                                     std::vector<std::string>* saved) {
    if (!Load()) return 0;
    int result = 0;
    for (size_t i = 0; i < m_Attachments.size(); ++i) {
        if (index >= 0 && static_cast<int>(i) != index) continue;
        const std::string name = SafeInboxName(m_Attachments[i].m_FileName, "attachment.grb");
        const std::string path =
            WriteFreeFile(folder, CUtils::GetFileNamePart(name, 1),
                          CUtils::GetFileNamePart(name, 2), m_Attachments[i].m_Data);
        if (path.empty()) return 0;
        if (saved) saved->push_back(path);
        result = 1;
    }
    return result;
}

int CExtMapiMessage::Create(CExtMapiSession& session, int importance) {
    if (!session.m_Outbox && !session.OpenOutbox()) return 0;
    Close();
    m_Session = &session;
    m_Composing = true;
    m_LowImportance = importance == 0;
    return 1;
}

int CExtMapiMessage::SetRecipients(CExtMapiSession&, const std::list<CExtMapiRecipient>& list) {
    // One plain recipient: more would be a text that adds recipients.
    if (list.size() != 1 || list.front().m_Type != 1) return 0;
    m_To = list.front().m_Address;
    return 1;
}

int CExtMapiMessage::Submit() {
    if (!m_Composing || !m_Session || !m_Session->m_Service) return 0;
    kvo::mail::OutgoingMail mail{m_SenderName, m_SenderEmail, m_To, m_Subject, m_Body};
    mail.m_LowImportance = m_LowImportance;
    m_Error = m_Session->m_Service->Send(mail);
    if (!m_Error.empty()) return 0;
    m_Composing = false;
    return 1;
}

// ---- CSimpleMapi

int CSimpleMapi::IsSimpleMapiInstalled() {
    return kvo::mail::CurrentMailSettings().m_Sendmail.empty() ? 0 : 1;
}

int CSimpleMapi::Logon(const char*, const char*) {
    m_LoggedOn = IsSimpleMapiInstalled() != 0;
    return m_LoggedOn ? 1 : 0;
}

void CSimpleMapi::Logoff() {
    m_LoggedOn = false;
}

std::string CSimpleMapi::SendMail(const std::string& originator, const std::string& subject,
                                  const std::string& note) {
    if (!m_LoggedOn) return "not logged on";
    if (m_Recipients.size() != 1 || m_Recipients.front().m_Class != 1)
        return "a request goes to one recipient";
    kvo::mail::OutgoingMail mail{"KVO User", originator, m_Recipients.front().m_Address, subject,
                                 note};
    mail.m_LowImportance = true;
    return kvo::mail::Service().Send(mail);
}
