// Linkscout's dialog as the user drives it, on a machine of three
// pseudo-terminal "adapters": a GPS and AIS receiver replaying its log, a
// modem answering "ATi", and a silent port. Refresh lists them, Test for
// Data tells them apart (and stops on Esc), ADD takes the offered port and
// Save && Exit writes the twenty values and pins the device for KVO.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <future>
#include <thread>

#include "linkscout/app/garmin_probe.h"
#include "linkscout/dialog/dlg_about.h"
#include "linkscout/dialog/dlg_alarm_tester.h"
#include "linkscout/dialog/dlg_linkscout.h"
#include "linkscout/dialog/linkscout_icon.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_devices.h"
#include "platform/serial/termios_port.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"
#include "testing/gui_fixture.h"
#include "testing/pty_pair.h"

namespace {

using namespace std::chrono_literals;
using kvo::testing::PtyPair;
using linkscout::CLinkscoutDlg;

struct LinkscoutDialogTest : kvo::testing::GuiTest {
    void SetUp() override {
        GuiTest::SetUp();
        kvo::sound::SetSoundOutput(std::make_shared<kvo::sound::RecordingSound>());
        std::filesystem::create_directories(ById());
        gps = std::make_unique<PtyPair>(ById() / "usb-A_GPS_Receiver-if00");
        modem = std::make_unique<PtyPair>(ById() / "usb-B_Modem-if00");
        silent = std::make_unique<PtyPair>(ById() / "usb-C_Silent-if00");
        std::string log =
            kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log"));
        std::string sentences;
        for (char c : log.substr(log.find('$'), 4000))
            sentences += c == '\n' ? "\r\n" : std::string(1, c);
        talkers.emplace_back([this, sentences] {
            for (size_t at = 0; !done; at = (at + 200) % sentences.size()) {
                gps->Send(sentences.substr(at, 200), 100ms);
                std::this_thread::sleep_for(20ms);
            }
        });
        talkers.emplace_back([this] {
            while (!done)
                if (modem->Receive(5, 50ms).find("ATi") != std::string::npos)
                    modem->Send("\r\nOK\r\nCourier V.Everything MODEM\r\nOK\r\n", 100ms);
        });
    }
    void TearDown() override {
        done = true;
        for (std::thread& t : talkers) t.join();
        kvo::sound::SetSoundOutput(nullptr);
        GuiTest::TearDown();
    }
    std::filesystem::path ById() const { return Dir() / "root" / "dev" / "serial" / "by-id"; }
    linkscout::LinkscoutSetup Setup() const {
        linkscout::LinkscoutSetup s;
        s.auto_mode = true;
        s.program_folder = Dir().string();
        s.roots.dev = Dir() / "root" / "dev";
        s.roots.sys = Dir() / "root" / "sys";
        s.usb_host = [this] { return std::make_unique<kvo::usb::SimulatedUsbHost>(garmin); };
        return s;
    }
    static void Press(wxWindow& dialog, int id) {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    static std::string Cell(wxWindow& dialog, long row, int column) {
        auto* list = static_cast<wxListCtrl*>(dialog.FindWindow(linkscout::kIdPortList));
        return list->GetItemText(row, column).utf8_string();
    }
    static std::string Label(wxWindow& dialog, int id) {
        return dialog.FindWindow(id)->GetLabel().utf8_string();
    }

    std::unique_ptr<PtyPair> gps, modem, silent;
    std::shared_ptr<kvo::usb::SimulatedUsbDevice> garmin;
    std::atomic<bool> done{false};
    std::vector<std::thread> talkers;
};

TEST_F(LinkscoutDialogTest, RefreshTestAddAndSaveAndExit) {
    CLinkscoutDlg dialog(nullptr, Setup());
    Answer("Linkscout", kvo::view::kResultShowWindow);
    Answer("message box", kvo::view::kResultOk);
    bool checked = false;
    dialog.CallAfter([&] {
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "\"Linkscout\"  Identify & Configure");
        auto* list = static_cast<wxListCtrl*>(dialog.FindWindow(linkscout::kIdPortList));
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(Cell(dialog, 0, 1), "COM1");
        EXPECT_EQ(Cell(dialog, 0, 3), "Opens OK");
        EXPECT_EQ(Cell(dialog, 2, 1), "COM3");
        EXPECT_EQ(Label(dialog, linkscout::kIdStatus), "All found ports are listed");
        EXPECT_EQ(Label(dialog, linkscout::kIdSlotText[1]), "COM1");

        // Esc while testing ends the test, not the dialog.
        Press(dialog, linkscout::kIdTestForData);
        EXPECT_TRUE(dialog.TestRunning());
        Press(dialog, wxID_CANCEL);
        ASSERT_TRUE(PumpUntil([&] { return !dialog.TestRunning(); }, 30000));
        auto* log = static_cast<wxTextCtrl*>(dialog.FindWindow(linkscout::kIdLog));
        EXPECT_NE(log->GetValue().utf8_string().find("... aborted ..."), std::string::npos);
        EXPECT_TRUE(dialog.IsShown());

        // The slot first: choosing one re-captions ADD from the list's selection.
        Press(dialog, linkscout::kIdSelectSlot[2]);
        Press(dialog, linkscout::kIdTestForData);
        ASSERT_TRUE(PumpUntil([&] { return !dialog.TestRunning(); }, 60000));
        EXPECT_EQ(Cell(dialog, 0, 4), "Yes");
        EXPECT_EQ(Cell(dialog, 0, 5), "4800");
        // Where the listening starts in the stream decides whether an AIS
        // sentence comes first and is named too.
        const std::string identified = Cell(dialog, 0, 6);
        EXPECT_TRUE(identified == " GPS " || identified == " AIS GPS ") << identified;
        EXPECT_EQ(Cell(dialog, 1, 4), "");
        EXPECT_EQ(Cell(dialog, 1, 5), "4800");
        EXPECT_EQ(Cell(dialog, 1, 6), "MODEM ");
        EXPECT_EQ(Cell(dialog, 2, 4), "");
        EXPECT_EQ(Cell(dialog, 2, 5), "----");
        EXPECT_EQ(Label(dialog, linkscout::kIdStatus), "Testing complete.");
        EXPECT_EQ(Label(dialog, linkscout::kIdAdd), "ADD >>  COM1 ");

        Press(dialog, linkscout::kIdAdd);
        EXPECT_EQ(Label(dialog, linkscout::kIdSlotText[2]), "COM1");
        Press(dialog, linkscout::kIdRemove[1]);
        checked = true;
        Press(dialog, wxID_OK);
    });
    EXPECT_EQ(dialog.RunModal(), kvo::view::kResultOk);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Asked("Port 1 - ADD\nPort 2 - COM1:4800\nPort 3 - ADD\nPort 4 - ADD\n"));

    kvo::profile::ProfileStore saved(kvo::profile::AppProfile().path());
    EXPECT_EQ(saved.GetInt("", "COMM Port", 0), -1);
    EXPECT_EQ(saved.GetInt("", "COMM Port2", 0), 1);
    EXPECT_EQ(saved.GetInt("", "COMM Baud2", 0), 4800);
    EXPECT_EQ(saved.GetInt("", "COMM Alive2", 0), 1);
    EXPECT_EQ(saved.GetInt("", "COMM Checksums4", 7), 0);
    // KVO opens exactly that device, whatever else is plugged in meanwhile.
    PtyPair newcomer(ById() / "usb-0_First-if00");
    kvo::serial::SerialPortMap map(saved, [&] {
        return kvo::serial::ListSerialDevices(Dir() / "root" / "dev", Dir() / "root" / "sys");
    });
    EXPECT_EQ(map.DevicePath(1), gps->Path());
    EXPECT_FALSE(std::filesystem::exists(Dir() / "!Linkscout.txt")) << "only Quit writes it";
}

TEST_F(LinkscoutDialogTest, QuitWritesTheDiagnosticsAndNoPortValue) {
    // A Garmin GPS on USB in its own protocol, answering the probe.
    garmin = std::make_shared<kvo::usb::SimulatedUsbDevice>();
    garmin->vendor = linkscout::kGarminVendor;
    garmin->product = linkscout::kGarminProduct;
    garmin->interrupt_in.push_back(linkscout::GarminPacket(0, 6));
    kvo::usb::Bytes product = {0x37, 0x01, 0x2c, 0x01, 'G', 'P', 'S',
                               'm',  'a',  'p',  ' ',  '7', '6', 0};
    garmin->interrupt_in.push_back(linkscout::GarminPacket(20, 255, product));
    CLinkscoutDlg dialog(nullptr, Setup());
    Answer("Linkscout", kvo::view::kResultShowWindow);
    Answer("Alarms", kvo::view::kResultCancel);
    Answer("message box", kvo::view::kResultOk);
    dialog.CallAfter([&] {
        auto* list = static_cast<wxListCtrl*>(dialog.FindWindow(linkscout::kIdPortList));
        ASSERT_TRUE(PumpUntil([&] { return !dialog.GarminProbeRunning(); }, 30000));
        ASSERT_EQ(list->GetItemCount(), 4);
        EXPECT_EQ(Cell(dialog, 3, 1), "USB");
        EXPECT_EQ(Cell(dialog, 3, 2), "Garmin GPS");
        EXPECT_EQ(Cell(dialog, 3, 4), "No");
        EXPECT_EQ(Cell(dialog, 3, 5), "N/A");
        EXPECT_EQ(Cell(dialog, 3, 6), "GPSmap 76");
        // A click on it tells how to make it an NMEA source.
        list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        EXPECT_TRUE(Asked("Garmin USB-type GPS Device"));
        // The tester takes slot 1 as shown.
        Press(dialog, linkscout::kIdAlarmTester);
        Press(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.RunModal(), kvo::view::kResultCancel);
    kvo::profile::ProfileStore saved(kvo::profile::AppProfile().path());
    EXPECT_FALSE(saved.Find("", "COMM Port"));
    EXPECT_TRUE(Asked("Alarms:    (using COM1,4800)"));
    const std::string text = kvo::testing::ReadFileText(Dir() / "!Linkscout.txt");
    EXPECT_EQ(text.rfind("Linkscout Diagnostic Output\r\nUTC: ", 0), 0u);
    EXPECT_NE(text.find("\tCOM2\t--\tOpens OK\t??\t??\t???\r\n"), std::string::npos) << text;
}

// A Garmin that takes its time to answer: the window is there and in the
// user's hands meanwhile, the serial ports listed, and the USB row comes
// when the answer has.
TEST_F(LinkscoutDialogTest, ASlowGarminLeavesTheWindowLiveAndItsRowComesWhenItAnswers) {
    garmin = std::make_shared<kvo::usb::SimulatedUsbDevice>();
    garmin->vendor = linkscout::kGarminVendor;
    garmin->product = linkscout::kGarminProduct;
    garmin->interrupt_in.push_back(linkscout::GarminPacket(0, 6));
    kvo::usb::Bytes product = {0x37, 0x01, 0x2c, 0x01, 'e', 'T', 'r', 'e', 'x', 0};
    garmin->interrupt_in.push_back(linkscout::GarminPacket(20, 255, product));
    std::promise<void> answer_now;
    std::shared_future<void> gate = answer_now.get_future().share();
    garmin->before_read = [gate] { gate.wait(); };
    CLinkscoutDlg dialog(nullptr, Setup());
    Answer("Linkscout", kvo::view::kResultShowWindow);
    Answer("message box", kvo::view::kResultOk);
    dialog.CallAfter([&] {
        auto* list = static_cast<wxListCtrl*>(dialog.FindWindow(linkscout::kIdPortList));
        EXPECT_TRUE(dialog.GarminProbeRunning());
        EXPECT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(Label(dialog, linkscout::kIdStatus), "All found ports are listed");
        // The user works on meanwhile: a row chosen for slot 3.
        Press(dialog, linkscout::kIdSelectSlot[3]);
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        EXPECT_TRUE(PumpUntil([&] {
            return Label(dialog, linkscout::kIdAdd) == "ADD >> COM2  to Port 3";
        })) << Label(dialog, linkscout::kIdAdd);
        answer_now.set_value();
        EXPECT_TRUE(PumpUntil([&] { return list->GetItemCount() == 4; }, 30000));
        EXPECT_EQ(Cell(dialog, 3, 1), "USB");
        EXPECT_EQ(Cell(dialog, 3, 6), "eTrex");
        EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED)
            << "the new row leaves the user's choice as it was";
        Press(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.RunModal(), kvo::view::kResultCancel);
}

// Over a row the list says how to keep that port from being tested, over
// the rest what it shows; the About item opens the program's box; the
// window carries the program's icon.
TEST_F(LinkscoutDialogTest, TheListsTipsTheAboutBoxAndTheIcon) {
    CLinkscoutDlg dialog(nullptr, Setup());
    Answer("Linkscout", kvo::view::kResultShowWindow);
    Answer("About Linkscout", kvo::view::kResultOk);
    std::string over_row, below_rows;
    dialog.CallAfter([&] {
        auto* list = static_cast<wxListCtrl*>(dialog.FindWindow(linkscout::kIdPortList));
        wxWindow* rows = list->GetChildren().front();
        wxRect item;
        ASSERT_TRUE(list->GetItemRect(0, item));
        const wxPoint in_rows = item.GetPosition() - rows->GetPosition();
        auto move = [&](wxPoint at) {
            wxMouseEvent motion(wxEVT_MOTION);
            motion.SetPosition(at);
            motion.SetEventObject(rows);
            rows->GetEventHandler()->ProcessEvent(motion);
            return rows->GetToolTipText().utf8_string();
        };
        over_row = move(in_rows + wxPoint(120, item.height / 2));
        below_rows = move(wxPoint(120, rows->GetClientSize().y - 4));
        Press(dialog, linkscout::kIdAbout);
        Press(dialog, wxID_CANCEL);
    });
    dialog.RunModal();
    EXPECT_EQ(over_row,
              "Tick the box to skip testing this port.\nMay be required if testing this port "
              "\"freezes\" your computer.");
    EXPECT_EQ(below_rows, "Shows detail about each Serial (COM) port found");
    EXPECT_TRUE(Asked("About Linkscout"));
    EXPECT_EQ(dialog.GetIcons().GetIconCount(), 3u);

    Answer("About Linkscout", kvo::view::kResultShowWindow);
    linkscout::CAboutDlg about(nullptr);
    std::string name;
    about.CallAfter([&] {
        name = about.FindWindow(linkscout::kIdAboutName)->GetLabel().utf8_string();
        Press(about, wxID_OK);
    });
    about.RunModal();
    EXPECT_EQ(name, "Linkscout");

    // The connector's face on its plate: yellow pins in a dark shell on blue.
    const wxImage icon = linkscout::LinkscoutIconImage(32).ConvertToImage();
    SavePicture(linkscout::LinkscoutIconImage(48).ConvertToImage(), "icon48.png");
    auto colour = [&](int x, int y) {
        return wxColour(icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y));
    };
    EXPECT_EQ(colour(16, 4), wxColour(30, 80, 150));
    EXPECT_EQ(colour(16, 13), wxColour(250, 210, 60));
    EXPECT_EQ(colour(14, 16), wxColour(20, 50, 100));
}

// The module on a pseudo-terminal: the sentence built from the lists goes
// out as shown, and the query's reply comes back into "Rx:".
TEST_F(LinkscoutDialogTest, TheAlarmTesterSendsAndQueriesTheModule) {
    PtyPair kam;
    linkscout::CDlgAlarmTester tester(nullptr, 2, 4800, kam.Path(),
                                      [] { return std::make_unique<kvo::serial::TermiosPort>(); });
    Answer("Alarms", kvo::view::kResultShowWindow);
    std::string received, reply;
    tester.CallAfter([&] {
        auto* tx = static_cast<wxTextCtrl*>(tester.FindWindow(linkscout::kIdAlarmTx));
        EXPECT_EQ(tester.GetTitle().utf8_string(), "Alarms:    (using COM2,4800)");
        EXPECT_EQ(tx->GetValue().utf8_string().rfind("$PKVOA,1,0,0*", 0), 0u);

        auto* on = static_cast<wxToggleButton*>(tester.FindWindow(linkscout::kIdAlarmOnOff));
        on->SetValue(true);
        wxCommandEvent toggled(wxEVT_TOGGLEBUTTON, linkscout::kIdAlarmOnOff);
        toggled.SetEventObject(on);
        on->GetEventHandler()->ProcessEvent(toggled);
        wxSpinEvent up(wxEVT_SPIN_UP, linkscout::kIdAlarmSpin);
        up.SetEventObject(tester.FindWindow(linkscout::kIdAlarmSpin));
        tester.FindWindow(linkscout::kIdAlarmSpin)->GetEventHandler()->ProcessEvent(up);
        const std::string sentence = tx->GetValue().utf8_string();
        EXPECT_EQ(sentence.rfind("$PKVOA,1,1,0,0,4,500,2,5000*", 0), 0u) << sentence;

        Press(tester, linkscout::kIdAlarmSend);
        received = kam.Receive(sentence.size(), 5s);
        EXPECT_EQ(received, sentence);

        std::thread module([&] {
            if (kam.Receive(11, 5s) == "$PKVOI*56\r\n") kam.Send("$PKVOI,KAM 2.1*00\r\n");
        });
        Press(tester, linkscout::kIdAlarmIdentify);
        auto* rx = static_cast<wxTextCtrl*>(tester.FindWindow(linkscout::kIdAlarmRx));
        EXPECT_TRUE(PumpUntil([&] { return !tester.Busy(); }, 20000));
        module.join();
        reply = rx->GetValue().utf8_string();
        Press(tester, wxID_OK);
    });
    tester.RunModal();
    EXPECT_EQ(reply, "$PKVOI,KAM 2.1*00\r\n");
}

}  // namespace
