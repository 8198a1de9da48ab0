#include "testing/gui_fixture.h"

#include <stdlib.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

#include "chartlib/ovlib.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "platform/profile/profile_store.h"
#include "platform/uiqueue/ui_queue.h"

namespace kvo::testing {

namespace {

constexpr const char* kAutoplayLog = "LogFiles/!autoplay.log";

}  // namespace

void GuiTest::SetUp() {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the GUI tests run under make test (Xvfb)";
    kvo::chartlib::ResetForTests();
    ForgetOncePerRunForTests();
    kvo::profile::UseAppProfileFile(Dir() / "kvo.ini");
    setenv("KVO_RUNTIME_DIR", (Dir() / "run").c_str(), 1);
    // The mailbox and the download folder are the test's, never the user's.
    for (const char* sub : {"cur", "new", "tmp"})
        std::filesystem::create_directories(Dir() / "Maildir" / sub);
    setenv("MAILDIR", (Dir() / "Maildir").c_str(), 1);
    std::filesystem::create_directories(Dir() / "Downloads");
    setenv("XDG_DOWNLOAD_DIR", (Dir() / "Downloads").c_str(), 1);
    std::filesystem::copy(SourceDir() / "demo", DataRoot(),
                          std::filesystem::copy_options::recursive);
    // A start-up on this root would replay the voyage and move the ship
    // under the test's checks.
    std::filesystem::remove(DataRoot() / kAutoplayLog);
    kvo::profile::AppProfile().WriteString("", "RootDataPath", DataRoot().string());
    // The program finds its data root once at start; this test's is the one
    // found, not the one an earlier test of the program left behind.
    CUtils::GetDataRootPath();
    kvo::view::SetModalAnswerer([this](kvo::view::ModalQuestion& q) {
        m_Questions.push_back({q.name, q.caption, q.text, nullptr, q.icon});
        auto it = m_Answers.find(q.name);
        if (it == m_Answers.end()) {
            if (m_Unexpected) return kvo::view::ModalAnswer{m_Unexpected, false};
            ADD_FAILURE() << "unexpected question " << q.name << " \"" << q.caption
                          << "\": " << q.text;
            return kvo::view::ModalAnswer{kvo::view::kResultCancel, false};
        }
        if (it->second.fill && q.form) it->second.fill(*q.form);
        return kvo::view::ModalAnswer{it->second.result, it->second.shift};
    });
}

void GuiTest::UseDemoVoyage() const {
    std::filesystem::copy_file(SourceDir() / "demo" / kAutoplayLog, DataRoot() / kAutoplayLog,
                               std::filesystem::copy_options::overwrite_existing);
}

void GuiTest::TearDown() {
    // A start-up installs the window prompt for the core; the next test gets none.
    SetUserPrompt(nullptr);
    kvo::view::SetModalAnswerer(nullptr);
    unsetenv("KVO_RUNTIME_DIR");
    unsetenv("MAILDIR");
    unsetenv("XDG_DOWNLOAD_DIR");
    // The start-up names this test's demo cards to the card readers; the
    // next test's start-up names its own.
    unsetenv("KVO_CARD_SETUP");
    kvo::chartlib::ResetForTests();
}

void GuiTest::Answer(const std::string& dialog, int result, std::function<void(DialogForm&)> fill,
                     bool shift) {
    m_Answers[dialog] = {result, std::move(fill), shift};
}

bool GuiTest::Asked(const std::string& part) const {
    for (const auto& q : m_Questions)
        if (q.text.find(part) != std::string::npos || q.caption.find(part) != std::string::npos)
            return true;
    return false;
}

void GuiTest::Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        kvo::uiqueue::DrainUiQueue();
        wxMilliSleep(10);
    }
}

bool GuiTest::PumpUntil(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 10) Pump(1);
    return done();
}

void GuiTest::SavePicture(const kvo::raster::Raster& picture, const std::string& name) {
    wxImage image(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // A pixel reads as a colour value (red in the low byte), not as
            // the raster's stored 0x00RRGGBB.
            const uint32_t c = picture.Pixel(x, y);
            image.SetRGB(x, y, kvo::raster::RedOf(c), kvo::raster::GreenOf(c),
                         kvo::raster::BlueOf(c));
        }
    SavePicture(image, name);
}

void GuiTest::SavePicture(const wxImage& picture, const std::string& name) {
    // Without its handler the save would log an error, which the toolkit
    // shows in a window at the end.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // One folder per test suite: the GUI programs of a module share their
    // build folder and run at once, and two may name a picture alike.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path("screenshots") / (test ? test->test_suite_name() : "other");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8((folder / name).string()), wxBITMAP_TYPE_PNG))
        << name;
}

wxImage GuiTest::ScreenShot(wxWindow* window) {
    // Read through the window's own drawing surface: the toolkit marks it
    // changed as it paints, while a copy of the screen's root window may be
    // served from a snapshot taken the first time.
    const wxSize size = window->GetClientSize();
    wxBitmap bmp(size.x, size.y, 24);
    wxMemoryDC mem(bmp);
    wxClientDC client(window);
    mem.Blit(0, 0, size.x, size.y, &client, 0, 0);
    mem.SelectObject(wxNullBitmap);
    return bmp.ConvertToImage();
}

}  // namespace kvo::testing
