#pragma once
// A Maildir mailbox (new/, cur/, tmp/ beside each other): listing, reading,
// marking read and deleting as the format's rules say. A message's id is the
// sub-folder and the file name ("new/<unique>", "cur/<unique>:2,<flags>");
// another mail program may rename a message meanwhile, so a message is also
// found by the unique part of its name.

#include <string>
#include <vector>

#include "platform/mail/mail_service.h"

namespace kvo::mail {

class Maildir {
  public:
    explicit Maildir(std::string folder);
    bool Installed() const;
    // Every message of new/ and cur/, ordered by file name (delivery time
    // first); only the header block of each is read. Files that hold no
    // header are left out.
    bool List(std::vector<MailHeader>& out, std::string& error) const;
    bool Read(const std::string& id, MailMessage& out) const;
    // new/<u> moves to cur/<u>:2,S; a message in cur/ gains the flag S.
    bool MarkRead(const std::string& id) const;
    bool Delete(const std::string& id) const;

  private:
    // The file of an id, or empty when it is no message of this Maildir.
    std::string Locate(const std::string& id) const;
    std::string m_Folder;
};

}  // namespace kvo::mail
