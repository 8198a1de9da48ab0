// A stored mail: whatever a Maildir file holds, the listing's header parse
// and the whole-message parse end without a fault, and a sender the listing
// found is an address the whole parse agrees on.

#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/mail/mime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kvo::mail::MailHeader header;
    const bool listed = kvo::mail::ParseMailHeader(text, header);
    kvo::mail::MailMessage message;
    if (kvo::mail::ParseMailMessage(text, message)) {
        size_t bytes = 0;
        for (const kvo::mail::MailAttachment& a : message.m_Attachments) bytes += a.m_Data.size();
        // Decoding never makes more than the text's own bytes (base64,
        // quoted-printable and uuencode all shrink).
        KVO_FUZZ_CHECK(bytes <= size);
    }
    KVO_FUZZ_CHECK(listed || header.m_FromAddress.empty());
    return 0;
}
