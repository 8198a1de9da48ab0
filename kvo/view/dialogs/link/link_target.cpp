/*
 * Opens a link's target through the shell opener and words the reason when that fails. Only
 * success or failure is taken from the opener, so FailureCode works out a code afterwards from the
 * target's form and the file system. Open puts the string-table heading before the text that
 * ErrorText finds for that code.
 */
#include "kvo/view/dialogs/link/link_target.h"

#include <sys/stat.h>

#include <cstdio>

#include "kvo/res/string_table.h"
#include "platform/shell/shell_open.h"

namespace {

constexpr int kUnableToOpen = 35502;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kNoAssociation = 31;

struct ErrorRow {
    int code;
    const char* text;
};

constexpr ErrorRow kErrors[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30,
     "The DDE transaction could not\nbe completed because other DDE transactions\nwere "
     "being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

// True for folders as well as files; any failure of stat counts as absent.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A target that names a local file: its missing file or folder is the
// reason; anything else the desktop could not open has no program for it.
int FailureCode(const std::string& target) {
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
        return kNoAssociation;
    if (Exists(target)) return kNoAssociation;
    // For "/a/b.txt" a missing "/a" gives 3, an existing one 2. A bare name or "/b.txt" has no
    // folder part to test and gives 2.
    const size_t slash = target.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !Exists(target.substr(0, slash)))
        return kPathNotFound;
    return kFileNotFound;
}

}  // namespace

void LinkTarget::SetLink(const std::string& target) {
    m_Target = target;
}

std::string LinkTarget::ToolTip() const {
    size_t count = 0, i = 0;
    // Counts UTF-8 characters, not bytes: the inner loop takes the continuation bytes (10xxxxxx)
    // along with their lead byte, so the cut never splits a character. A two-byte "é" counts once.
    for (; i < m_Target.size() && count < kToolTipChars; ++count) {
        ++i;
        while (i < m_Target.size() && (static_cast<unsigned char>(m_Target[i]) & 0xC0) == 0x80) ++i;
    }
    return m_Target.substr(0, i);
}

uint32_t LinkTarget::TextColour() const {
    // Hot wins over opened, so a visited link still lights up under the mouse.
    if (m_bHot) return kHotColour;
    return m_bOpened ? kOpenedColour : kNormalColour;
}

bool LinkTarget::Open(std::string* error) {
    m_bHot = false;
    // An empty target never reaches the opener and is reported as code 2.
    if (!m_Target.empty() && kvo::shell::Opener().Open(m_Target, "")) {
        m_bOpened = true;
        return true;
    }
    if (error)
        *error = ResString(kUnableToOpen) + ":\n\n" +
                 ErrorText(m_Target.empty() ? kFileNotFound : FailureCode(m_Target));
    return false;
}

std::string LinkTarget::ErrorText(int code) {
    for (const ErrorRow& row : kErrors)
        if (row.code == code) return row.text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Unknown Error (%d) occurred.", code);
    return buf;
}
