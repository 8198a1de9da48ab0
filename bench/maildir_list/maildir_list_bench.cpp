// Listing a Maildir of 20 000 messages, the target being under one second.
//
//   maildir_list_bench [messages]
//
// Makes a Maildir in a temporary folder: of every 100 messages one is a
// GRIB reply with a 40 kB base64 attachment, the others plain mails of
// about 2 kB from other senders, three quarters of them read (in cur/).
// Then times, best of five runs with the files cached:
//   list    - the mail layer's listing (every message's header block);
//   replies - the "Files in Inbox" pane's listing: the listing, and each
//             reply sender's mail read whole for its attachments.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvo/weather/grib_files_form.h"
#include "platform/mail/mail_service.h"
#include "platform/mail/maildir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Base64Lines(size_t bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "R1JJQg";  // "GRIB"
    for (size_t i = 0; out.size() < bytes * 4 / 3; ++i) {
        out += kAlphabet[(i * 7 + i / 13) % 64];
        if (out.size() % 77 == 76) out += '\n';
    }
    return out;
}

void MakeMaildir(const fs::path& box, int messages) {
    for (const char* sub : {"cur", "new", "tmp"}) fs::create_directories(box / sub);
    const std::string attachment = Base64Lines(40000);
    const std::string body(1800, 'x');
    for (int i = 0; i < messages; ++i) {
        const bool reply = i % 100 == 0;
        const bool read = i % 4 != 0;
        char name[64];
        std::snprintf(name, sizeof name, "%s/%d.M%dP1.bench%s", read ? "cur" : "new",
                      1700000000 + i, i, read ? ":2,S" : "");
        std::ofstream out(box / name, std::ios::binary);
        if (reply) {
            out << "From: query-reply@saildocs.com\nTo: boat@example.org\n"
                << "Subject: Saildocs GRIB reply " << i << "\nMIME-Version: 1.0\n"
                << "Content-Type: multipart/mixed; boundary=\"b\"\n\n--b\n"
                << "Content-Type: text/plain\n\nattached\n--b\n"
                << "Content-Type: application/octet-stream; name=\"gfs.grb\"\n"
                << "Content-Disposition: attachment; filename=\"gfs.grb\"\n"
                << "Content-Transfer-Encoding: base64\n\n"
                << attachment << "\n--b--\n";
        } else {
            out << "Return-Path: <friend" << i << "@example.org>\n"
                << "Received: from mx.example.org by boat.example.org; Tue, 14 Nov 2023\n"
                << "From: Friend " << i << " <friend" << i << "@example.org>\n"
                << "To: boat@example.org\nSubject: =?UTF-8?Q?news_n=C2=B0" << i << "?=\n"
                << "Date: Tue, 14 Nov 2023 22:13:21 +0000\nMessage-ID: <" << i
                << "@example.org>\nContent-Type: text/plain; charset=utf-8\n\n"
                << body << "\n";
        }
    }
}

template <typename F>
double Best(F run) {
    double best = 1e9;
    for (int k = 0; k < 5; ++k) {
        const auto t0 = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int messages = argc > 1 ? std::atoi(argv[1]) : 20000;
    const fs::path dir = fs::temp_directory_path() / ("maildir-bench-" + std::to_string(getpid()));
    const fs::path box = dir / "Maildir";
    MakeMaildir(box, messages);

    kvo::mail::Maildir maildir(box.string());
    size_t listed = 0;
    const double list = Best([&] {
        std::vector<kvo::mail::MailHeader> all;
        std::string error;
        maildir.List(all, error);
        listed = all.size();
    });

    kvo::mail::MailSettings settings = kvo::mail::CurrentMailSettings();
    settings.m_Maildir = box.string();
    kvo::mail::SetMailSettings(settings);
    GribFilesForm form;
    const double replies = Best([&] { form.RefreshInboxList(); });

    std::printf("%d messages, %zu listed, %zu GRIB replies\n", messages, listed,
                form.m_InboxList.size());
    std::printf("list     %.3f s\n", list);
    std::printf("replies  %.3f s   (target under 1 s)\n", replies);
    fs::remove_all(dir);
    return 0;
}
