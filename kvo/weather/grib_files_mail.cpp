// The File Management window's mail inbox pane: GRIB replies listed from
// the mailbox, their attachments collected through the staging folder into
// the inbox folder and the tree.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_files_form.h"
#include "kvo/weather/grib_mail.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoMessages = "<< no GRIB messages found in Inbox >>";
constexpr const char* kDisabled = "<< Inbox disabled. MAPI failure. >>";
constexpr const char* kSetUp = "\n\nThe README tells how to set up a Maildir and sendmail.";

bool IsReplySender(const std::string& address) {
    for (const std::string& sender : GribReplySenders())
        if (address == sender) return true;
    return false;
}

// A reply sender's mail with an attachment.
bool IsGribReply(CExtMapiMessage& m) {
    return IsReplySender(m.m_SenderEmail) && m.HasAttachments();
}

bool OpenMailbox(CExtMapiSession& session) {
    return CExtMapiSession::Initialize(0) && session.Logon() && session.OpenDefaultStore(nullptr);
}

}  // namespace

std::string GribFilesForm::InboxFolder() const {
    std::string folder =
        m_InboxFolder.empty() ? CUtils::DataRootFile("GRIBS/INBOX/") : m_InboxFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void GribFilesForm::RefreshInboxList() {
    m_Busy = true;
    m_InboxList.clear();
    m_InboxLoadEnabled = false;
    // Both ways of the request use the one mail layer: the flag only keeps
    // what the last request chose.
    if (m_UseSimpleMapi && !CSimpleMapi::IsSimpleMapiInstalled()) m_UseSimpleMapi = 0;
    auto disable = [this] {
        m_InboxEnabled = false;
        m_InboxLoadEnabled = false;
        m_InboxList = {kDisabled};
        m_Busy = false;
    };
    int found = 0;
    try {
        CExtMapiSession session;
        if (!OpenMailbox(session)) {
            AskUser("Failed to initialize MAPI\n\n" + session.m_Error + kSetUp,
                    "Sorry, Can't Scan Inbox");
            disable();
            return;
        }
        if (!session.OpenInbox() || !session.OpenContentsTable()) {
            AskUser("ERROR : Can't open MAPI Inbox\r\n" + session.m_Error, "KVO");
        } else {
            CExtMapiMessage message;
            while (session.NextMessage(message, 0)) {
                if (!IsGribReply(message)) continue;
                m_InboxList.push_back(message.m_Subject);
                ++found;
            }
        }
        session.Release();
        CExtMapiSession::Uninitialize();
    } catch (const std::exception&) {
        AskUser(StrPrintf("Error %02i.%i\n", 1, errno), "MAPI Error 2");
        disable();
        return;
    }
    m_InboxEnabled = true;
    if (found > 0)
        m_InboxLoadEnabled = true;
    else
        m_InboxList = {kNoMessages};
    m_Busy = false;
}

int GribFilesForm::ScanMailInbox() {
    CExtMapiSession session;
    if (!OpenMailbox(session)) {
        AskUser("Failed to initialize MAPI\n\n" + session.m_Error + kSetUp,
                "Sorry, Can't Scan Inbox");
        return 0;
    }
    if (!session.OpenInbox() || !session.OpenContentsTable()) {
        AskUser("ERROR : Can't open MAPI Inbox\r\n" + session.m_Error, "KVO");
        session.Release();
        CExtMapiSession::Uninitialize();
        return 0;
    }
    const std::string staging = StagingFolder();
    std::error_code ec;
    fs::create_directories(staging, ec);
    int count = 0;
    std::string kept;
    CExtMapiMessage message;
    while (session.NextMessage(message, 0)) {
        if (!IsGribReply(message)) continue;
        // Taking the mail's other files alone would lose the mail for nothing.
        if (!message.HasGribAttachment()) {
            kept += "\n'" + message.m_Subject + "'";
            continue;
        }
        std::vector<std::string> saved;
        if (!message.SaveAttachments(staging, -1, &saved)) {
            // Nothing of a mail that stays is left half collected.
            for (const std::string& path : saved) fs::remove(path, ec);
            kept += "\n'" + message.m_Subject + "' (its attachments could not be saved)";
            continue;
        }
        if (session.DeleteMessage(message)) ++count;
    }
    session.Release();
    CExtMapiSession::Uninitialize();
    if (!kept.empty())
        AskUser("These replies carry no GRIB file and stay in the mailbox:" + kept,
                "Results of Inbox Scan");
    return count;
}

void GribFilesForm::FollowRenamedFile(const std::string& from, const std::string& to) {
    const std::string oldName = "[" + CUtils::GetFileNamePart(from, 0) + "]";
    const std::string newName = "[" + CUtils::GetFileNamePart(to, 0) + "]";
    for (int slot = 1; slot <= m_ItemCount; ++slot) {
        const GribTreeItem item = m_Items[static_cast<size_t>(slot)];
        GribMessage* record = m_Tree.Record(item);
        if (!record || record->m_FilePath != from) continue;
        record->m_FilePath = to;
        std::string text = m_Tree.Text(item);
        const size_t at = text.rfind(oldName);
        if (at != std::string::npos) text.replace(at, oldName.size(), newName);
        m_Tree.SetText(item, text);
    }
}

void GribFilesForm::OnLoadInbox() {
    m_Busy = true;
    const int count = ScanMailInbox();
    if (count > 0) {
        const std::string inbox = InboxFolder(), staging = StagingFolder();
        std::vector<std::string> names;
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(staging, ec))
            // Attachments never take a hidden name: a dot file is not theirs.
            if (e.is_regular_file(ec) && !e.is_symlink(ec) &&
                e.path().filename().string()[0] != '.')
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            struct stat st {};
            if (::lstat((inbox + name).c_str(), &st) == 0) {
                const std::string ext = CUtils::GetFileNamePart(name, 2);
                const std::string aside =
                    CUtils::MakeNextFileName(inbox, CUtils::GetFileNamePart(name, 1), ext, 1);
                int err = 0;
                if (aside.empty() ||
                    !PutFileInPlace(inbox + name, inbox + aside + ext, false, &err)) {
                    AskUser("The file:\n\n'" + aside + ext +
                                "'\n\nmay already exist in KVO's folder:\n\"" + inbox +
                                "\"\n\nUse the desktop's file manager to manage your files.",
                            "Failed to move file");
                    continue;
                }
                FollowRenamedFile(inbox + name, inbox + aside + ext);
            }
            int err = 0;
            if (PutFileInPlace(staging + name, inbox + name, false, &err))
                BuildTree(inbox + name, 1);
            else
                AskUser(StrPrintf("File %s exists", name.c_str()), "Still in 'temp' folder.");
        }
        AskUser(StrPrintf("%i %s added to KVO GRIB list", count, count == 1 ? "email" : "emails"),
                "Results of Inbox Scan");
    }
    RefreshInboxList();
    m_Busy = false;
}
