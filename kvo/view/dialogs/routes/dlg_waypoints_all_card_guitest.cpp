// The All Waypoints window's user-card side as a sailor drives it, on card
// images behind the chart library's readers (a set-up file of the test's
// own): the places probed and listed, a waypoint file onto a card, card
// files back as waypoint, GPX, route and text files, a backup, the past
// track, Cancel, names from a card that would lead out of their folder, and
// cut or full cards.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/routes/route.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/view/dialogs/routes/all_waypoints_form.h"
#include "kvo/view/dialogs/routes/dlg_user_card.h"
#include "kvo/view/dialogs/routes/dlg_waypoints_all.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "platform/cardsetup/card_setup.h"
#include "testing/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CDlgWaypointsAll;
using Card = CDlgUserCardForm;
using kvo::view::kResultOk;

constexpr uint32_t kStart = 1717232400;  // 1 June 2024, 09:00 UTC

// Each test calls Setup to build card images under its own folder, puts files on them through the
// static writers or the P2C calls, and then works the window inside Run. A copy from a card needs
// its answer queued with Choose before the button that opens the user-card dialog is pressed.
// Results are read back from the data root, the images or a new CUserCardIO.
class CardCopiesWindow : public kvo::testing::GuiTest {
  protected:
    void TearDown() override {
        // The device table is held by the card library, not by the fixture, so it is put back here
        // and does not carry over into the next test.
        FS_SetDeviceTable(g_UserCardDevices);
        GuiTest::TearDown();
    }

    // The readers of the set-up: user cards in "left" and "right", a TRX
    // reader with a card in "trx" and a card image on its medium in
    // "medium"; an empty name: no card there. Each card is formatted.
    void Setup(const std::string& left, const std::string& right, const std::string& trx = "",
               const std::string& medium = "", const std::string& chip = "1FA4") {
        const fs::path cards = Dir() / "cards";
        fs::create_directories(cards / "medium");
        std::string text = "usb = yes\nparallel = no\n";
        // The chip is written as hexadecimal text: "1FA4" is parsed in base 16 for the size of the
        // image, while the set-up file gets the same text unchanged.
        const uint32_t bytes = kvo::cards::ChipBytes(uint16_t(std::stoi(chip, nullptr, 16)));
        // Makes one card: an image filled with FF bytes and its two lines in the set-up text.
        // slot("usb.slot0", "left.img") adds "usb.slot0 = left.img" and "usb.slot0.chip = 1FA4";
        // an empty image name adds nothing, which leaves the slot without a card.
        auto slot = [&](const std::string& key, const std::string& image) {
            if (image.empty()) return;
            // The stream is a temporary, closed at the end of the statement, so the image has its
            // full size on disk before anything is formatted.
            std::ofstream(cards / image, std::ios::binary) << std::string(bytes, '\xFF');
            text += key + " = " + image + "\n" + key + ".chip = " + chip + "\n";
        };
        slot("usb.slot0", left);
        slot("usb.slot1", right);
        text += "trx = " + std::string(trx.empty() && medium.empty() ? "no" : "yes") + "\n";
        slot("trx.slot0", trx);
        // Here the slot names a folder, not an image, and has no chip line. The text of `medium`
        // is tested only for being empty; the folder name is fixed.
        if (!medium.empty()) text += "trx.slot1 = medium\n";
        std::ofstream(cards / "cards.ini") << text;
        // Comes after the set-up file is written and closed, and before the CUserCardIO below is
        // made. The last argument, 1, replaces the path left by an earlier test.
        setenv("KVO_CARD_SETUP", (cards / "cards.ini").c_str(), 1);
        // No method is called on this object; it stays alive while the cards are formatted.
        CUserCardIO card;
        // The drives are in the order of the slot numbers the tests use: A, the left card, is slot
        // 1; B, the right, slot 2; C, the TRX card, slot 3.
        const std::pair<const std::string*, const char*> drives[] = {
            {&left, "A:LEFT"}, {&right, "B:RIGHT"}, {&trx, "C:TRX"}, {&medium, "D:MEDIUM"}};
        for (const auto& [image, format] : drives)
            if (!image->empty()) {
                // An ASSERT in a helper leaves just that helper, here with the remaining drives
                // unformatted. The failure is still recorded for the test.
                ASSERT_EQ(FS_Format(format), FS_OK) << format;
            }
    }
    fs::path Image(const std::string& name) const { return Dir() / "cards" / name; }

    // Depends on `i` alone, so a test can make the same waypoint again and compare it with what
    // came back. The name has 46 characters for a one-digit `i`, above the 39 that survive a card.
    // Even i = 1499 stays a valid position: 65.65 north, 17.897 east.
    static CWaypoint Numbered(int i) {
        CWaypoint w;
        w.name = "Mark " + std::to_string(i) + " off the Needles, a name of more than 39";
        w.note = "note " + std::to_string(i);
        w.lat = 50.66 + i * 0.01;
        w.lon = -1.59 + i * 0.013;
        // Steps of 61 seconds change minute and second together: mark 11 is created at 09:11:11,
        // so a time cut to whole minutes would show.
        w.created = kStart + i * 61;
        w.clr_back = i % 2 ? 0x0000FF : 0x00FF00;
        return w;
    }
    // A mark file of `n` waypoints on slot `slot` under `name`.
    static void Marks(int slot, const std::string& name, int n) {
        // The order is fixed: choose the slot, open, write the header, then the waypoints, then
        // close. Each step is asserted, so a card that is too small fails here and not later in
        // the window.
        CUserCardIO card;
        ASSERT_TRUE(card.SelectSlot(slot));
        ASSERT_TRUE(card.OpenWrite(name, CUserCardIO::kWaypointType));
        ASSERT_TRUE(card.WriteHeader());
        for (int i = 0; i < n; ++i) ASSERT_TRUE(card.WaypointToCard(Numbered(i)));
        ASSERT_TRUE(card.CloseWrite());
    }
    // Writes a route through RouteToCard, which returns the number of marks written. The card file
    // takes its name from the route: ROUTE01 is listed as "ROUTE01.004".
    static void Route(int slot, const std::string& name, int marks) {
        CRoute route;
        route.m_Name = name;
        // Marks go north by 0.01 degrees from 50.7: with 12 marks the last is TM12 at 50.7 + 0.11
        // = 50.81, the value the route test looks for.
        for (int i = 0; i < marks; ++i)
            route.AddTurnMark(50.7 + i * 0.01, -1.3, "TM" + std::to_string(i + 1));
        CUserCardIO card;
        ASSERT_TRUE(card.SelectSlot(slot));
        ASSERT_EQ(card.RouteToCard(route), marks);
    }
    // Writes a track point by point with the card library's own calls. The slot must be selected
    // first, since FS_OpenW is given only a file name.
    static void Track(int slot, const std::string& name, int points) {
        CUserCardIO card;
        ASSERT_TRUE(card.SelectSlot(slot));
        // The type is written here without leading zeros: "PASSAGE.8" appears in the window's list
        // as "PASSAGE.008".
        const int16_t h = FS_OpenW((name + ".8").c_str());
        ASSERT_GE(h, 0);
        HeaderFileStructure header;
        P2C_InitHeaderFileStructure(&header);
        // The header's start is the moment of kStart, 09:00 on 1 June 2024. The year goes in as
        // its low byte, 2024 & 0xFF = 232.
        ASSERT_EQ(P2C_Do_Save_Start_DateTime(h, 0, 9, 2024 & 0xFF, 6, 1, &header), FS_OK);
        for (int i = 0; i < points; ++i) {
            TrackStructure p;
            P2C_InitTrackStructure(&p);
            // The latitude comes back in y and the longitude in x, as whole numbers, so positions
            // read from a card are compared with a tolerance.
            ovDegree2Merc(50.7 + i * 1e-4, -1.3 - i * 1e-4, &p.y, &p.x);
            p.TrackPattern = 1;
            p.Speed = 60;
            p.Course = 250;
            // One point every two minutes: the last of 1000 is at kStart + 120 * 999, which the
            // past track test expects as its final time.
            p.DateTime = kStart + 120u * static_cast<uint32_t>(i);
            ASSERT_EQ(P2C_Track_File_Add_Data(h, &p), FS_OK) << i;
        }
        ASSERT_EQ(FS_CloseW(h), FS_OK);
    }
    // The entry named `from` (8 bytes, blank-padded) renamed to `to` in the
    // card image itself, as another program may have written it.
    void Rename(const std::string& image, const std::string& from, const std::string& to) {
        // Works on the raw image, so no card object may be using it meanwhile. Just the first
        // match is changed: `from` must be a name that does not occur earlier in the image, hence
        // the unusual "QQ" names in the test.
        std::string bytes = kvo::testing::ReadFileText(Image(image));
        std::string padded = from, target = to;
        // Both names are brought to 8 bytes, so the replacement moves no other byte: "../../x"
        // gets one blank, ".." gets six. A longer name would be cut.
        padded.resize(8, ' ');
        target.resize(8, ' ');
        const size_t at = bytes.find(padded);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, 8, target);
        std::ofstream(Image(image), std::ios::binary | std::ios::trunc) << bytes;
    }

    // Every file below the data root and the card images, with their bytes.
    std::map<std::string, std::string> Snapshot() const {
        // Two snapshots are equal when no file was added, removed or changed. Folders are not
        // recorded, so a new empty folder makes no difference.
        std::map<std::string, std::string> files;
        for (const fs::path& root : {DataRoot(), Dir() / "cards"})
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_regular_file())
                    files[e.path().string()] = kvo::testing::ReadFileText(e.path());
        return files;
    }
    // Files of `folder` of the data root whose names begin with `stem`.
    std::vector<std::string> FilesOf(const std::string& folder, const std::string& stem) const {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code given, a folder that does not exist yields an empty list instead of
        // an exception.
        for (const auto& e : fs::directory_iterator(DataRoot() / folder, ec))
            if (e.path().filename().string().rfind(stem, 0) == 0)
                names.push_back(e.path().filename().string());
        // The order of a directory iteration is unspecified; sorting lets the tests compare with
        // fixed lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the All Waypoints window; `drive` works it while it is open.
    void Run(const std::function<void(Dlg&)>& drive) {
        // The form works on the fixture's waypoint list and borrows the past track, which m_Track
        // goes on owning, so both can be examined after the window has closed.
        AllWaypointsForm form(m_Waypoints);
        form.m_PastTrack = m_Track.track.get();
        Dlg dialog(nullptr, form);
        // Queued before RunModal, which does not return until the window closes. For the same
        // reason the lambda may refer to `dialog` and `drive`, both still alive while it runs.
        Answer("All Waypoints", kResultOk, [&](DialogForm&) { drive(dialog); });
        dialog.RunModal();
    }
    // The user-card dialog opens for real; once it shows, `check` looks at
    // it and its button `id` is pressed.
    void Choose(int id, std::function<void(CDlgUserCard&)> check = nullptr) {
        // Only queues the answer and returns, so it must come before the press that opens the
        // dialog. `id` and `check` are captured by value because they are used after Choose has
        // returned.
        Answer("ORVANE UserCard", kvo::view::kResultShowWindow, [id, check](DialogForm&) {
            // CallAfter puts the work off until the dialog's own event loop runs; pressed any
            // earlier, the button would belong to a dialog that is not yet running.
            wxTheApp->CallAfter([id, check] {
                CDlgUserCard* d = FindTopLevel<CDlgUserCard>();
                ASSERT_NE(d, nullptr);
                if (check) check(*d);
                // A button that cannot be pressed must not leave the dialog open.
                wxWindow* button = d->FindWindow(id);
                EXPECT_TRUE(button && button->IsEnabled()) << id;
                Press(*d, button && button->IsEnabled() ? id : wxID_CANCEL);
            });
        });
    }
    // ProcessEvent runs the handler at once, so when Press returns the button's work is done,
    // including any modal dialog it opened.
    static void Press(wxWindow& w, int id) {
        wxWindow* button = w.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        // An event sent by hand reaches the handler even if the button is greyed, so the state a
        // sailor would meet is checked first.
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    static void PickCardSource(Dlg& d) {
        auto* radio = dynamic_cast<wxRadioButton*>(d.FindWindow(Dlg::kIdCardSource));
        // SetValue changes the radio button without sending an event, so the event of a real click
        // is built and sent below.
        radio->SetValue(true);
        wxCommandEvent e(wxEVT_RADIOBUTTON, Dlg::kIdCardSource);
        e.SetInt(1);
        e.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(e);
    }
    static wxListCtrl& List(Dlg& d, int id) { return *dynamic_cast<wxListCtrl*>(d.FindWindow(id)); }
    static std::string Slot(Dlg& d) {
        return d.FindWindow(Dlg::kIdSlotCaption)->GetLabel().utf8_string();
    }
    // Reads one column from top to bottom. In the card list column 0 is the listed name, 1 the
    // kind such as "MARK" or "ROUTE", and 2 the type number.
    static std::vector<std::string> Rows(Dlg& d, int id, int column = 0) {
        std::vector<std::string> rows;
        wxListCtrl& list = List(d, id);
        for (long i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, column).utf8_string());
        return rows;
    }
    static void Select(Dlg& d, int id, const std::string& name) {
        wxListCtrl& list = List(d, id);
        // FindItem gives -1 for a name that is not listed, which the assertion below reports with
        // the name before any row is touched.
        const long row = list.FindItem(-1, wxString::FromUTF8(name));
        ASSERT_GE(row, 0) << name;
        list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        Pump(2);
    }
    // The card file `name` copied by button `id` of the user-card dialog.
    void CopyCardFile(Dlg& d, const std::string& name, int id) {
        // Order matters: the selection enables the copy button, the answer is queued, and only
        // then does the press open the user-card dialog.
        Select(d, Dlg::kIdCardFiles, name);
        Choose(id);
        Press(d, Dlg::kIdCardToFile);
    }
    std::string Read(const std::string& relative) const {
        return kvo::testing::ReadFileText(DataRoot() / relative);
    }

    CWaypointList m_Waypoints;
    // Owns the past track that Run lends to each form.
    pasttracktest::TestTrack m_Track;
};

TEST_F(CardCopiesWindow, BothUserCardsStartOnTheLeftAndRightListsTheRightCard) {
    Setup("left.img", "right.img");
    // Different files on the two cards let the list itself show which card was read, besides the
    // caption.
    Marks(1, "HARBOURS", 3);
    Route(2, "ROUTE01", 4);
    Run([&](Dlg& d) {
        // Listed at the start, behind the GPS list until the radio is chosen:
        // the left card.
        EXPECT_FALSE(d.FindWindow(Dlg::kIdCardFiles)->IsShown());
        EXPECT_EQ(Slot(d), "[Left Slot]");
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles), std::vector<std::string>{"HARBOURS.003"});
        // The radio chooses the last card found, the right one, and lists it:
        // the copies go to the card the list shows.
        PickCardSource(d);
        EXPECT_TRUE(d.FindWindow(Dlg::kIdCardFiles)->IsShown());
        EXPECT_FALSE(d.FindWindow(Dlg::kIdGpsList)->IsShown());
        EXPECT_EQ(Slot(d), "[Right Slot]");
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles), std::vector<std::string>{"ROUTE01.004"});
        Press(d, Dlg::kIdCardLeft);
        EXPECT_EQ(Slot(d), "[Left Slot]");
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles), std::vector<std::string>{"HARBOURS.003"});
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles, 1), std::vector<std::string>{"MARK"});
        Press(d, Dlg::kIdCardRight);
        EXPECT_EQ(Slot(d), "[Right Slot]");
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles, 1), std::vector<std::string>{"ROUTE"});
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles, 2), std::vector<std::string>{"4"});
        EXPECT_FALSE(d.FindWindow(Dlg::kIdCardToFile)->IsEnabled()) << "no card file selected";
        Select(d, Dlg::kIdCardFiles, "ROUTE01.004");
        EXPECT_TRUE(d.FindWindow(Dlg::kIdCardToFile)->IsEnabled());
        // The radio again: "[Right Slot]", not listed again (the row stays chosen).
        PickCardSource(d);
        EXPECT_EQ(Slot(d), "[Right Slot]");
        // The copy button needs a selected card file, so its staying enabled shows that the list
        // was not filled anew.
        EXPECT_TRUE(d.FindWindow(Dlg::kIdCardToFile)->IsEnabled());
    });
}

TEST_F(CardCopiesWindow, LeftListsTheTrxCardBeforeTheLeftUserCard) {
    Setup("left.img", "", "trx.img");
    Marks(1, "HARBOURS", 3);
    // Slot 3 is the TRX card. With a route here and marks on the left user card, the rows tell the
    // two "Left" cards apart.
    Route(3, "ROUTE01", 2);
    Run([&](Dlg& d) {
        PickCardSource(d);
        EXPECT_TRUE(d.FindWindow(Dlg::kIdCardLeft)->IsEnabled());
        EXPECT_FALSE(d.FindWindow(Dlg::kIdCardRight)->IsEnabled());
        Press(d, Dlg::kIdCardLeft);
        EXPECT_EQ(Slot(d), "[Left MM Slot]");
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles), std::vector<std::string>{"ROUTE01.004"});
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles, 1), std::vector<std::string>{"ROUTE"});
        // This route has two marks, so the 4 is not a count of marks; it agrees with the type in
        // "ROUTE01.004".
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles, 2), std::vector<std::string>{"4"});
        // Pressed again, "Left" reaches the user card behind the TRX card,
        // and then the TRX card again.
        Press(d, Dlg::kIdCardLeft);
        EXPECT_EQ(Slot(d), "[Left Slot]");
        EXPECT_EQ(Rows(d, Dlg::kIdCardFiles), std::vector<std::string>{"HARBOURS.003"});
        Press(d, Dlg::kIdCardLeft);
        EXPECT_EQ(Slot(d), "[Left MM Slot]");
    });
}

TEST_F(CardCopiesWindow, NoCardSaysSoAndTheCopyToTheCardRefuses) {
    // With two empty names the set-up has readers but no card, and no drive is formatted.
    Setup("", "");
    CWaypoint one = Numbered(1);
    ASSERT_TRUE(
        kvo::routes::WriteWaypointFile((DataRoot() / "Waypoints" / "ONE.wpt").string(), {&one}));
    Answer("message box", kResultOk);
    Run([&](Dlg& d) {
        PickCardSource(d);
        EXPECT_EQ(Slot(d), "No UserCard found");
        EXPECT_TRUE(Rows(d, Dlg::kIdCardFiles).empty());
        EXPECT_FALSE(d.FindWindow(Dlg::kIdCardLeft)->IsEnabled());
        // With a file selected, the refusal below can only concern the card. Press also asserts
        // that the button is enabled: the lack of a card is told by a message, not by a greyed
        // button.
        Select(d, Dlg::kIdFiles, "ONE.wpt");
        Press(d, Dlg::kIdFileToCard);
    });
    EXPECT_TRUE(Asked("No Orvane UserCard found.\n\nInsert UserCard and try again ..."));
}

TEST_F(CardCopiesWindow, TwelveWaypointsToTheCardAndBackAsWaypointAndGpxFiles) {
    Setup("left.img", "");
    std::vector<CWaypoint*> twelve;
    // WriteWaypointFile takes plain pointers; the test owns these waypoints and deletes them once
    // the file is written.
    for (int i = 0; i < 12; ++i) twelve.push_back(new CWaypoint(Numbered(i)));
    ASSERT_TRUE(
        kvo::routes::WriteWaypointFile((DataRoot() / "Waypoints" / "Twelve.wpt").string(), twelve));
    for (CWaypoint* w : twelve) delete w;
    Answer("message box", kResultOk);
    Run([&](Dlg& d) {
        PickCardSource(d);
        Select(d, Dlg::kIdFiles, "Twelve.wpt");
        Press(d, Dlg::kIdFileToCard);
        EXPECT_TRUE(Asked("Waypoint file: \"Twelve.wpt\"  \n\n\t12 Waypoints Saved."));
        EXPECT_TRUE(Asked("KVO Waypoints Saved to UserCard"));
        // The card list is read again after the copy, without another press of "Left".
        ASSERT_EQ(Rows(d, Dlg::kIdCardFiles), std::vector<std::string>{"Twelve.003"});

        // A mark file offers waypoint, text and GPX copies, not route or track.
        Select(d, Dlg::kIdCardFiles, "Twelve.003");
        Choose(Card::kIdWaypointFile, [](CDlgUserCard& u) {
            EXPECT_FALSE(u.FindWindow(Card::kIdRouteFile)->IsEnabled());
            EXPECT_FALSE(u.FindWindow(Card::kIdTrack)->IsEnabled());
            EXPECT_TRUE(u.FindWindow(Card::kIdTextFile)->IsEnabled());
            EXPECT_EQ(u.FindWindow(Card::kIdGroup)->GetLabel().utf8_string(),
                      "Copy \"Twelve.003\" ...");
            EXPECT_FALSE(u.FindWindow(Card::kIdOtherUserCard)->IsEnabled()) << "one card";
        });
        Press(d, Dlg::kIdCardToFile);
        EXPECT_TRUE(Asked("12 points converted"));
        EXPECT_TRUE(Asked("\"Twelve.003\" to \"Twelve001.wpt\""));
        EXPECT_NE(List(d, Dlg::kIdFiles).FindItem(-1, "Twelve001.wpt"), -1) << "listed after";
        // The same card file copied as GPX gets number 001 too, beside the waypoint file, because
        // the extension differs.
        CopyCardFile(d, "Twelve.003", Card::kIdWaypointXml);
    });
    const std::string copy = Read("Waypoints/Twelve001.wpt");
    EXPECT_EQ(copy.rfind("kVo.3", 0), 0u);
    std::vector<std::unique_ptr<CWaypoint>> back;
    ASSERT_EQ(
        kvo::routes::ReadWaypointFile((DataRoot() / "Waypoints/Twelve001.wpt").string(), back).read,
        12);
    for (int i = 0; i < 12; ++i) {
        const CWaypoint sent = Numbered(i);
        // Name, note, time and colour must come back exactly, except that the name is cut to its
        // first 39 characters.
        EXPECT_EQ(back[i]->name, sent.name.substr(0, 39));
        EXPECT_EQ(back[i]->note, sent.note);
        EXPECT_EQ(back[i]->created, sent.created);
        EXPECT_EQ(back[i]->clr_back, sent.clr_back);
        int n1, e1, n2, e2;
        ovDegree2Merc(sent.lat, sent.lon, &n1, &e1);
        ovDegree2Merc(back[i]->lat, back[i]->lon, &n2, &e2);
        // The card holds positions as whole Mercator units, so both are converted to these units
        // and may differ by one for rounding.
        EXPECT_LE(std::abs(n1 - n2), 1);
        EXPECT_LE(std::abs(e1 - e2), 1);
    }
    const fs::path gpx = DataRoot() / "Waypoints" / "Twelve001.gpx";
    ASSERT_TRUE(fs::exists(gpx));
    const fs::path xsd = kvo::testing::TestDataFile("gpx/gpx11.xsd");
    // xmllint exits with 0 only if the file is well-formed and fits the schema. It must be
    // installed: a command that cannot be found gives another status and fails the test.
    EXPECT_EQ(std::system(("xmllint --noout --schema '" + xsd.string() + "' '" + gpx.string() +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
}

TEST_F(CardCopiesWindow, ARouteComesBackAsARouteFileAndATrackIntoThePastTrack) {
    Setup("left.img", "right.img");
    Route(1, "ROUTE01", 12);
    Track(1, "PASSAGE", 1000);
    Answer("message box", kResultOk);
    Run([&](Dlg& d) {
        PickCardSource(d);
        // The radio has chosen the right card, the last one found, so the left one with the two
        // files must be asked for.
        Press(d, Dlg::kIdCardLeft);
        ASSERT_EQ(Rows(d, Dlg::kIdCardFiles),
                  (std::vector<std::string>{"ROUTE01.004", "PASSAGE.008"}));
        // Both user cards: the other-slot button names the right one.
        Select(d, Dlg::kIdCardFiles, "ROUTE01.004");
        Choose(Card::kIdRouteFile, [](CDlgUserCard& u) {
            EXPECT_EQ(u.FindWindow(Card::kIdOtherUserCard)->GetLabel().utf8_string(),
                      "Other UserCard\n >> Right Slot");
            EXPECT_FALSE(u.FindWindow(Card::kIdWaypointFile)->IsEnabled());
        });
        Press(d, Dlg::kIdCardToFile);
        EXPECT_TRUE(Asked("12 points converted"));
        // The track goes to two places: first all its points into the past track, then thinned
        // into a route file.
        CopyCardFile(d, "PASSAGE.008", Card::kIdTrack);
        CopyCardFile(d, "PASSAGE.008", Card::kIdRouteFile);
        CopyCardFile(d, "ROUTE01.004", Card::kIdOtherUserCard);
        // The other card is listed afterwards, as the start lists.
        EXPECT_EQ(Slot(d), "[Left Slot]");
    });
    CRoute route;
    ASSERT_EQ(route.GetFromFile((DataRoot() / "Routes" / "ROUTE01001.rte").string()), 12);
    EXPECT_EQ(route.m_Name, "[UC] ROUTE01001.rte");
    EXPECT_EQ(route.TurnMarks().back()->m_Name, "TM12");
    // The tolerance of 1e-5 degrees leaves room for the rounding to whole Mercator units on the
    // card.
    EXPECT_NEAR(route.TurnMarks().back()->m_Lat, 50.81, 1e-5);

    ASSERT_EQ(m_Track.track->Count(), 1000u);
    EXPECT_EQ(m_Track.track->GetLastPastTrackPoint()->m_Time, kStart + 120 * 999);

    CRoute thinned;
    // The 1000 points become 51 turn marks, and the last mark's name, TM-051, carries the same
    // count.
    ASSERT_EQ(thinned.GetFromFile((DataRoot() / "Routes" / "PASSAGE001.rte").string()), 51);
    EXPECT_EQ(thinned.TurnMarks().back()->m_Name, "TM-051");

    // The right card is read with a new card object after the window has closed, so the check
    // rests on the card and not on what the window listed.
    CUserCardIO card;
    ASSERT_TRUE(card.SelectSlot(2));
    std::vector<std::string> right;
    for (const auto& e : card.ListFiles()) right.push_back(CUserCardIO::ListedName(e.name, e.type));
    EXPECT_EQ(right, std::vector<std::string>{"ROUTE01.004"});
}

TEST_F(CardCopiesWindow, ACardFileOfTwoRoutesGivesTwoRouteFiles) {
    Setup("left.img", "");
    {
        // The block ends the card object's life before the window opens its own.
        CUserCardIO card;
        ASSERT_TRUE(card.SelectSlot(1));
        const int16_t h = FS_OpenW("TWO.4");
        ASSERT_GE(h, 0);
        HeaderFileStructure header;
        P2C_InitHeaderFileStructure(&header);
        ASSERT_EQ(P2C_Do_Save_Start_DateTime(h, 0, 9, 2024 & 0xFF, 6, 1, &header), FS_OK);
        // Route 1 gets 3 marks and route 2 gets 4: together the 7 points of the message, and the
        // different counts show which route went into which file.
        for (int route = 1; route <= 2; ++route) {
            for (int i = 0; i < 2 + route; ++i) {
                MERStructure m;
                P2C_InitMERStructure(&m);
                m.Type = 1;
                m.RouteNumber = static_cast<uint16_t>(route);
                std::snprintf(m.Name, sizeof m.Name, "R%d-%d", route, i + 1);
                ovDegree2Merc(50.7 + i * 0.01, -1.3 - route * 0.1, &m.y, &m.x);
                ASSERT_EQ(P2C_MER_File_Add_Data(h, &m), FS_OK);
            }
            // Each route ends with a break, the last one too, besides having its own RouteNumber.
            ASSERT_EQ(P2C_Create_File_Add_Break(h), FS_OK);
        }
        ASSERT_EQ(FS_CloseW(h), FS_OK);
    }
    Answer("message box", kResultOk);
    Run([&](Dlg& d) {
        PickCardSource(d);
        CopyCardFile(d, "TWO.004", Card::kIdRouteFile);
    });
    EXPECT_TRUE(Asked("7 points converted"));
    EXPECT_EQ(FilesOf("Routes", "TWO"), (std::vector<std::string>{"TWO001.rte", "TWO002.rte"}));
    CRoute first, second;
    EXPECT_EQ(first.GetFromFile((DataRoot() / "Routes" / "TWO001.rte").string()), 3);
    EXPECT_EQ(second.GetFromFile((DataRoot() / "Routes" / "TWO002.rte").string()), 4);
    // The name follows the number of the file actually written, not the card file: the second
    // route is called after TWO002.rte.
    EXPECT_EQ(second.m_Name, "[UC] TWO002.rte");
}

TEST_F(CardCopiesWindow, CancelChangesNothingOnDiskOrCard) {
    Setup("left.img", "right.img");
    Marks(1, "HARBOURS", 3);
    Run([&](Dlg& d) {
        PickCardSource(d);
        Press(d, Dlg::kIdCardLeft);
        // Taken with the window open and the card listed, so only the cancelled copy lies between
        // the two snapshots. These include the card images.
        const auto before = Snapshot();
        CopyCardFile(d, "HARBOURS.003", wxID_CANCEL);
        EXPECT_EQ(Snapshot(), before);
    });
}

TEST_F(CardCopiesWindow, NamesFromTheCardCopyOnlyIntoTheirFolders) {
    Setup("left.img", "");
    const std::pair<const char*, std::string> names[] = {
        {"QQSLASH", "../../x"}, {"QQDOTS", ".."}, {"QQCOLON", "B:EVIL"}, {"QQCTRL", "a\x01\x1b/b"}};
    for (const auto& [plain, odd] : names) Marks(1, plain, 2);
    // Renaming starts after all four files are written, so the card library does not write to an
    // image that already holds an odd name.
    for (const auto& [plain, odd] : names) Rename("left.img", plain, odd);
    Answer("message box", kResultOk);
    const auto before = Snapshot();
    Run([&](Dlg& d) {
        PickCardSource(d);
        const std::vector<std::string> listed = Rows(d, Dlg::kIdCardFiles);
        // The two control characters are shown as "?". The literal is split because "?", "?" and
        // "/" in a row formed a trigraph for a backslash before C++17.
        ASSERT_EQ(listed, (std::vector<std::string>{"../../x.003", "...003", "B:EVIL.003",
                                                    "a?"
                                                    "?/b.003"}));
        for (const std::string& name : listed) {
            CopyCardFile(d, name, Card::kIdWaypointFile);
            CopyCardFile(d, name, Card::kIdTextFile);
            CopyCardFile(d, name, Card::kIdBackup);
        }
    });
    // Each odd name must still open its card file; otherwise the counts below would fail for a
    // reason that has nothing to do with folders.
    EXPECT_FALSE(Asked("File Not Found"));
    // Every copy is a new file directly in its folder, none anywhere else.
    std::map<std::string, int> made;
    // New files are counted by the name of the folder directly above them. Four names with three
    // copies each must give 4 in each of three folders; a file anywhere else would add another key
    // and break the comparison.
    for (const auto& [path, bytes] : Snapshot())
        if (!before.count(path)) ++made[fs::path(path).parent_path().filename().string()];
    EXPECT_EQ(made,
              (std::map<std::string, int>{{"Waypoints", 4}, {"LogFiles", 4}, {"UserCard", 4}}));
    // Path parts are dropped from the name: "../../x" becomes x001.wpt, and "B:EVIL" below loses
    // its colon and becomes BEVIL001.003.
    EXPECT_EQ(FilesOf("Waypoints", "x0"), std::vector<std::string>{"x001.wpt"});
    EXPECT_EQ(FilesOf("UserCard", "BEVIL"), std::vector<std::string>{"BEVIL001.003"});
    const std::string text = Read("LogFiles/x001.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << "the heading and two marks";
}

TEST_F(CardCopiesWindow, ACutCardFileShowsTheErrorAndWritesNothing) {
    Setup("left.img", "");
    Track(1, "PASSAGE", 300);
    // The file's blocks after its first are gone from the image.
    {
        CUserCardIO card;
        ASSERT_TRUE(card.SelectSlot(1));
        const int16_t h = card.OpenRead("PASSAGE", 8);
        ASSERT_GE(h, 0);
        const OpenFile* f = FS_FileInfo(h);
        ASSERT_NE(f, nullptr);
        // Right after opening, the current block is the file's first. It is noted before
        // CloseRead, while the handle's data still applies.
        const int block = f->currentBlock;
        card.CloseRead();
        std::string bytes = kvo::testing::ReadFileText(Image("left.img"));
        const size_t size = FS_BlockSize();
        // Clears 39 blocks, from block + 1 up to but not including block + 40; if the first were
        // 5, blocks 6 to 44. The first block stays, so the file still opens and the error comes in
        // the middle of reading.
        std::fill(bytes.begin() + (block + 1) * size, bytes.begin() + (block + 40) * size, '\0');
        std::ofstream(Image("left.img"), std::ios::binary | std::ios::trunc) << bytes;
    }
    Answer("message box", kResultOk);
    const auto before = Snapshot();
    Run([&](Dlg& d) {
        PickCardSource(d);
        for (int target : {Card::kIdTrack, Card::kIdRouteFile, Card::kIdBackup})
            CopyCardFile(d, "PASSAGE.008", target);
    });
    EXPECT_TRUE(Asked("Error using ORVANE UserCard"));
    // The snapshot was taken after the cut, so equality means that none of the three failed copies
    // left a partial file.
    EXPECT_EQ(Snapshot(), before);
    // Points read before the error must not reach the past track either.
    EXPECT_EQ(m_Track.track->Count(), 0u);
}

TEST_F(CardCopiesWindow, AFullCardSaysDiskFullAndKeepsNoEntry) {
    Setup("left.img", "", "", "", "1FD5");
    // The filler must fit completely, as Marks asserts; the 1500 waypoints that follow then run
    // out of room while being written.
    Marks(1, "FILLER", 700);
    std::vector<CWaypoint*> many;
    for (int i = 0; i < 1500; ++i) many.push_back(new CWaypoint(Numbered(i)));
    ASSERT_TRUE(
        kvo::routes::WriteWaypointFile((DataRoot() / "Waypoints" / "Many.wpt").string(), many));
    for (CWaypoint* w : many) delete w;
    Answer("message box", kResultOk);
    Run([&](Dlg& d) {
        PickCardSource(d);
        Select(d, Dlg::kIdFiles, "Many.wpt");
        Press(d, Dlg::kIdFileToCard);
        EXPECT_TRUE(Asked("Disk Full"));
        EXPECT_TRUE(Asked("An error occurred while saving file to UserCard"));
    });
    CUserCardIO card;
    ASSERT_TRUE(card.SelectSlot(1));
    const auto files = card.ListFiles();
    // The failed copy must leave no entry, and the file already on the card must still be listed.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "FILLER");
}

}  // namespace
