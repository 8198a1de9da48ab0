#include "platform/mail/mime.h"

#include <gmime/gmime.h>

#include <cctype>
#include <memory>
#include <mutex>

namespace kvo::mail {
namespace {

void InitGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

struct Unref {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref>;

// A message cut short, or one the parser may have read only in parts: its
// attachments cannot be trusted whole.
void OnParserWarning(gint64, GMimeParserWarning code, const gchar*, gpointer damaged) {
    if (code == GMIME_WARN_TRUNCATED_MESSAGE || code >= GMIME_CRIT_INVALID_HEADER_NAME)
        *static_cast<bool*>(damaged) = true;
}

// With `whole`, a damaged message gives none.
Ref<GMimeMessage> Parse(const std::string& text, bool whole) {
    InitGMime();
    Ref<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(text.data()), text.size()));
    Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    GMimeParserOptions* options = g_mime_parser_options_new();
    bool damaged = false;
    g_mime_parser_options_set_warning_callback(options, &OnParserWarning, &damaged);
    Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options));
    g_mime_parser_options_free(options);
    if (whole && damaged) return nullptr;
    return message;
}

std::string Text(const char* s) {
    return s ? s : "";
}

void FillHeader(GMimeMessage* message, MailHeader& out) {
    out.m_Subject = Text(g_mime_message_get_subject(message));
    out.m_FromAddress.clear();
    out.m_FromName.clear();
    InternetAddressList* from = g_mime_message_get_from(message);
    if (!from) return;
    for (int i = 0; i < internet_address_list_length(from); ++i) {
        InternetAddress* a = internet_address_list_get_address(from, i);
        if (!INTERNET_ADDRESS_IS_MAILBOX(a)) continue;
        out.m_FromAddress = Text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        out.m_FromName = Text(internet_address_get_name(a));
        return;
    }
}

std::string Decoded(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return {};
    Ref<GMimeStream> mem(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, mem.get()) < 0) return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem.get()));
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data), bytes->len)
                 : std::string();
}

struct Walk {
    MailMessage* out;
    bool bodyTaken = false;
};

void OnPart(GMimeObject*, GMimeObject* object, gpointer data) {
    auto* walk = static_cast<Walk*>(data);
    if (!GMIME_IS_PART(object)) return;
    GMimePart* part = GMIME_PART(object);
    const char* name = g_mime_part_get_filename(part);
    if (g_mime_part_is_attachment(part) || name) {
        walk->out->m_Attachments.push_back({Text(name), Decoded(part)});
        return;
    }
    if (!walk->bodyTaken && GMIME_IS_TEXT_PART(object)) {
        GMimeContentType* type = g_mime_object_get_content_type(object);
        if (type && g_mime_content_type_is_type(type, "text", "plain")) {
            char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
            walk->out->m_Body = Text(text);
            g_free(text);
            walk->bodyTaken = true;
        }
    }
}

}  // namespace

bool ParseMailHeader(const std::string& text, MailHeader& out) {
    // A listing reads thousands of headers: only the two fields it shows are
    // decoded (GMime's address and RFC 2047 parsers), no message is built.
    InitGMime();
    std::string from, subject;
    bool anyField = false, haveFrom = false, haveSubject = false;
    std::string* current = nullptr;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;  // the end of the header block
        if (line[0] == ' ' || line[0] == '\t') {
            if (current) *current += line;  // a folded line goes on
            continue;
        }
        current = nullptr;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        anyField = true;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "from" && !haveFrom) {
            haveFrom = true;
            from = line.substr(colon + 1);
            current = &from;
        } else if (name == "subject" && !haveSubject) {
            haveSubject = true;
            subject = line.substr(colon + 1);
            current = &subject;
        }
    }
    if (!anyField) return false;
    out.m_FromAddress.clear();
    out.m_FromName.clear();
    if (InternetAddressList* list = internet_address_list_parse(nullptr, from.c_str())) {
        for (int i = 0; i < internet_address_list_length(list); ++i) {
            InternetAddress* a = internet_address_list_get_address(list, i);
            if (!INTERNET_ADDRESS_IS_MAILBOX(a)) continue;
            out.m_FromAddress =
                Text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
            out.m_FromName = Text(internet_address_get_name(a));
            break;
        }
        g_object_unref(list);
    }
    const size_t first = subject.find_first_not_of(" \t");
    char* decoded = g_mime_utils_header_decode_text(
        nullptr, first == std::string::npos ? "" : subject.c_str() + first);
    out.m_Subject = Text(decoded);
    g_free(decoded);
    return true;
}

bool ParseMailMessage(const std::string& text, MailMessage& out) {
    Ref<GMimeMessage> message = Parse(text, true);
    if (!message) return false;
    FillHeader(message.get(), out);
    out.m_Body.clear();
    out.m_Attachments.clear();
    Walk walk{&out};
    g_mime_message_foreach(message.get(), &OnPart, &walk);
    return true;
}

std::string ComposeMailMessage(const OutgoingMail& mail, std::time_t now) {
    InitGMime();
    Ref<GMimeMessage> message(g_mime_message_new(TRUE));
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, mail.m_SenderName.c_str(),
                               mail.m_SenderAddress.c_str());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, nullptr, mail.m_To.c_str());
    g_mime_message_set_subject(message.get(), mail.m_Subject.c_str(), "utf-8");
    GDateTime* date = g_date_time_new_from_unix_local(now);
    g_mime_message_set_date(message.get(), date);
    g_date_time_unref(date);
    const size_t at = mail.m_SenderAddress.rfind('@');
    const std::string domain =
        at == std::string::npos ? "localhost" : mail.m_SenderAddress.substr(at + 1);
    char* id = g_mime_utils_generate_message_id(domain.c_str());
    g_mime_message_set_message_id(message.get(), id);
    g_free(id);
    if (mail.m_LowImportance) {
        GMimeObject* object = GMIME_OBJECT(message.get());
        g_mime_object_set_header(object, "Importance", "low", nullptr);
        g_mime_object_set_header(object, "X-Priority", "5", nullptr);
    }
    // The text as it is, declared UTF-8 (GMime's own text setter would
    // convert it to a narrower charset of its choosing).
    Ref<GMimeTextPart> body(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_charset(body.get(), "utf-8");
    Ref<GMimeStream> content(
        g_mime_stream_mem_new_with_buffer(mail.m_Body.data(), mail.m_Body.size()));
    Ref<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(body.get()), wrapper.get());
    g_mime_part_set_content_encoding(GMIME_PART(body.get()),
                                     g_mime_part_get_best_content_encoding(
                                         GMIME_PART(body.get()), GMIME_ENCODING_CONSTRAINT_7BIT));
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(body.get()));
    char* text = g_mime_object_to_string(GMIME_OBJECT(message.get()), nullptr);
    std::string result = Text(text);
    g_free(text);
    return result;
}

}  // namespace kvo::mail
