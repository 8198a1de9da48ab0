#pragma once
// Sending through a sendmail-compatible program (sendmail, msmtp,
// nullmailer's sendmail): the message on its standard input, started
// directly (no command shell) as `<program> -i -- <address>`.

#include <chrono>
#include <string>

#include "platform/mail/mail_service.h"

namespace kvo::mail {

// Empty when the mail may go out, else why not: a CR or LF in any header
// field (it would start a header of its own), or a recipient or sender that
// is not one plain address (local@domain, no blanks, commas, brackets,
// quotes or leading "-").
std::string CheckOutgoingMail(const OutgoingMail& mail);
bool IsPlainAddress(const std::string& address);

// Runs the program with the text on its standard input and waits up to
// `timeout`. Empty on exit code 0, else the program's own error text (its
// output), or what went wrong: not found, killed at the time-out, a signal.
std::string RunSendmail(const std::string& program, const std::string& address,
                        const std::string& text, std::chrono::milliseconds timeout);

}  // namespace kvo::mail
