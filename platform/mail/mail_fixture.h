#pragma once
// For tests: the committed fixture Maildir and the recording sendmail script
// (platform/mail/testdata), made and found below the checkout.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace kvo::mail {

// Builds the fixture Maildir in `folder` (GRIB attachments are `grib`, or
// a few stand-in bytes when it is empty).
inline void MakeFixtureMaildir(const std::filesystem::path& source,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& grib = {}) {
    const std::string command = "sh '" +
                                (source / "platform/mail/testdata/make_maildir.sh").string() +
                                "' '" + folder.string() + "' '" + grib.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

inline std::string RecordingSendmail(const std::filesystem::path& source) {
    return (source / "platform/mail/testdata/recording_sendmail.sh").string();
}

}  // namespace kvo::mail
