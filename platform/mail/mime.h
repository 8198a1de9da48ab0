#pragma once
// RFC 5322 / MIME texts through GMime: parsing a stored message (its header
// alone for a fast listing, or whole with its attachments) and composing an
// outgoing plain-text one.

#include <ctime>
#include <string>

#include "platform/mail/mail_service.h"

namespace kvo::mail {

// From and Subject of a message's header block. False when it has none
// that GMime can make out.
bool ParseMailHeader(const std::string& text, MailHeader& out);
// The whole message: header, first plain-text body and every part that is
// an attachment (a disposition "attachment" or a file name), nested
// multiparts included. False when GMime cannot parse it, or finds it cut
// short or damaged so that a part may be missing or incomplete.
bool ParseMailMessage(const std::string& text, MailMessage& out);
// The message as sendmail receives it: From, To, Subject (RFC 2047 where
// not ASCII), Date, Message-ID, importance, a UTF-8 plain-text body.
// The caller has checked the fields (CheckOutgoingMail).
std::string ComposeMailMessage(const OutgoingMail& mail, std::time_t now);

}  // namespace kvo::mail
