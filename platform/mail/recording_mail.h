#pragma once
// A mail service in memory for tests: its messages are given, what the
// program deletes, marks and sends is recorded, and each step can be made
// to fail.

#include <algorithm>
#include <map>

#include "platform/mail/mail_service.h"

namespace kvo::mail {

class RecordingMailService : public MailService {
  public:
    bool Installed() const override { return installed; }
    bool List(std::vector<MailHeader>& out, std::string& error) override {
        out.clear();
        if (!listError.empty()) {
            error = listError;
            return false;
        }
        for (const MailMessage& m : messages) out.push_back(m);
        return true;
    }
    bool Read(const std::string& id, MailMessage& out) override {
        const MailMessage* m = Find(id);
        if (!m) return false;
        out = *m;
        return true;
    }
    bool MarkRead(const std::string& id) override {
        MailMessage* m = Find(id);
        if (m) m->m_Seen = true;
        return m != nullptr;
    }
    bool Delete(const std::string& id) override {
        if (refuseDelete) return false;
        const auto it = std::find_if(messages.begin(), messages.end(),
                                     [&](const MailMessage& m) { return m.m_Id == id; });
        if (it == messages.end()) return false;
        deleted.push_back(id);
        messages.erase(it);
        return true;
    }
    std::string Send(const OutgoingMail& mail) override {
        sent.push_back(mail);
        return sendError;
    }

    std::vector<MailMessage> messages;
    std::vector<std::string> deleted;
    std::vector<OutgoingMail> sent;
    bool installed = true;
    bool refuseDelete = false;
    std::string listError;
    std::string sendError;

  private:
    MailMessage* Find(const std::string& id) {
        for (MailMessage& m : messages)
            if (m.m_Id == id) return &m;
        return nullptr;
    }
};

}  // namespace kvo::mail
