#include "linkscout/app/linkscout_dlg_form.h"

#include <gtest/gtest.h>

namespace linkscout {
namespace {

PortRow Row(int com, const std::string& nmea = "", const std::string& baud = "",
            const std::string& identified = "") {
    PortRow r;
    r.com = "COM" + std::to_string(com);
    r.item = com;
    r.nmea = nmea;
    r.baud = baud;
    r.identified = identified;
    return r;
}

TEST(LinkscoutDlgForm, FirstStartShowsTheDefaultSlots) {
    LinkscoutDlgForm form(true);
    form.ShowSlots(PortSlots{});
    EXPECT_EQ("COM1", form.slot_text[1]);
    EXPECT_EQ("COM2", form.slot_text[2]);
    EXPECT_EQ("not assigned", form.slot_text[3]);
    EXPECT_EQ("not assigned", form.slot_text[4]);
    EXPECT_EQ("38400", form.rate_text[2]);
    EXPECT_EQ("ADD >> (none selected)", form.AddCaption());
    EXPECT_FALSE(form.AddEnabled());
}

TEST(LinkscoutDlgForm, PortFromSlotText) {
    LinkscoutDlgForm form(true);
    const std::pair<const char*, int> cases[] = {{"COM3", 3},   {"COM12", 12}, {"not assigned", -1},
                                                 {"auto", 0},   {"COM0", -1},  {"COM", -1},
                                                 {"COMx7", -1}, {"", -1},      {"3", -1},
                                                 {"COM7abc", 7}};
    for (const auto& [text, com] : cases) {
        form.slot_text[1] = text;
        EXPECT_EQ(com, form.GetPortFromSlot(1)) << text;
    }
    EXPECT_EQ(0, form.GetPortFromSlot(0));
    EXPECT_EQ(0, form.GetPortFromSlot(5));
}

TEST(LinkscoutDlgForm, StoredAutoIsSavedBackAsAuto) {
    LinkscoutDlgForm form(true);
    PortSlots stored;
    stored.com = {0, 0, 2, -1, -1};
    form.ShowSlots(stored);
    EXPECT_EQ("auto", form.slot_text[1]);
    EXPECT_EQ(0, form.SlotsToSave().com[1]);
}

TEST(LinkscoutDlgForm, TypedRatesAreSavedAsTyped) {
    LinkscoutDlgForm form(false);
    form.ShowSlots(PortSlots{});
    form.rate_text[1] = "2400";
    form.rate_text[2] = "31250";
    form.rate_text[3] = "fast";
    form.rate_text[4] = "";
    const PortSlots s = form.SlotsToSave();
    EXPECT_EQ(2400, s.baud[1]);
    EXPECT_EQ(31250, s.baud[2]);
    EXPECT_EQ(4800, s.baud[3]);
    EXPECT_EQ(4800, s.baud[4]);
    EXPECT_EQ(4800, form.GetBaudFromSlot(9));
}

TEST(LinkscoutDlgForm, AddCaptionNamesRowsAndSlotsWrapping) {
    LinkscoutDlgForm form(true);
    form.rows = {Row(1), Row(3), Row(4), Row(5)};
    form.SelectSlot(2);
    EXPECT_EQ("ADD >>  to Port", form.AddCaption());
    EXPECT_FALSE(form.AddEnabled());

    form.rows[1].selected = form.rows[3].selected = true;
    form.UpdateAddButton();
    EXPECT_EQ("ADD >> COM3 COM5  to Port 2+3", form.AddCaption());
    EXPECT_TRUE(form.AddEnabled());

    form.SelectSlot(4);
    EXPECT_EQ("ADD >> COM3 COM5  to Port 4+1", form.AddCaption());

    for (PortRow& r : form.rows) r.selected = true;
    form.rows.push_back(Row(6));
    form.rows.back().selected = true;
    form.UpdateAddButton();
    EXPECT_FALSE(form.AddEnabled());  // five rows for four slots
}

TEST(LinkscoutDlgForm, AddAssignsByCaptionFromTheSelectedSlot) {
    LinkscoutDlgForm form(true);
    form.ShowSlots(PortSlots{});
    form.rows = {Row(3, "Yes", "38400"), Row(5, "", "----")};
    form.rows[0].selected = form.rows[1].selected = true;
    form.SelectSlot(4);
    form.AddPort();
    EXPECT_EQ("COM3", form.slot_text[4]);
    EXPECT_EQ("38400", form.rate_text[4]);
    EXPECT_EQ("COM5", form.slot_text[1]);
    EXPECT_EQ("4800", form.rate_text[1]);  // "----": no rate was found
    EXPECT_EQ("COM2", form.slot_text[2]);  // untouched
    const PortSlots s = form.SlotsToSave();
    EXPECT_EQ(3, s.com[4]);
    EXPECT_EQ(5, s.com[1]);
}

TEST(LinkscoutDlgForm, AddAfterATestUsesTheOfferedPorts) {
    LinkscoutDlgForm form(true);
    form.ShowSlots(PortSlots{});
    form.rows = {Row(2, "Yes", "4800", " GPS "), Row(7, "", "----", ""), Row(9, "", "??", "???")};
    form.BeginTest();
    EXPECT_FALSE(form.AddShown());
    form.rows[0].nmea = "Yes";
    form.rows[0].baud = "4800";
    form.rows[0].identified = " AIS ";
    form.EndTest(1);
    EXPECT_EQ("ADD >>  COM2 ", form.AddCaption());
    EXPECT_TRUE(form.AddEnabled());
    form.AddPort();
    EXPECT_EQ("COM2", form.slot_text[1]);
    EXPECT_EQ("4800", form.rate_text[1]);

    form.EndTest(0);
    EXPECT_EQ("No valid port(s) found", form.AddCaption());
    EXPECT_FALSE(form.AddEnabled());
}

TEST(LinkscoutDlgForm, ChooseNmeaPortsAmongGpsSources) {
    struct Case {
        const char* what;
        std::vector<PortRow> rows;
        const char* offered;
    };
    const Case cases[] = {
        {"faster plain GPS wins",
         {Row(1, "Yes", "4800", " GPS "), Row(2, "Yes", "38400", " GPS ")},
         " COM2 "},
        {"slower second plain GPS dropped",
         {Row(1, "Yes", "38400", " GPS "), Row(2, "Yes", "4800", " GPS ")},
         " COM1 "},
        {"GPS+AIS first beats GPS+WIND",
         {Row(1, "Yes", "38400", " GPS AIS "), Row(2, "Yes", "4800", " GPS WIND ")},
         " COM1 "},
        {"GPS+AIS and plain GPS both stay",
         {Row(1, "Yes", "38400", " GPS AIS "), Row(2, "Yes", "4800", " GPS ")},
         " COM1  COM2 "},
        {"GPS+WIND replaces a plain GPS in first place",
         {Row(1, "Yes", "38400", " GPS "), Row(2, "Yes", "4800", " GPS WIND ")},
         " COM2 "},
        {"second with AIS keeps both",
         {Row(1, "Yes", "4800", " GPS WIND "), Row(2, "Yes", "4800", " GPS AIS ")},
         " COM1  COM2 "},
        {"non-GPS rows are all offered",
         {Row(1, "Yes", "4800", " AIS "), Row(2, "", "----", ""), Row(3, "Yes", "4800", " DEPTH ")},
         " COM1  COM3 "},
        {"one GPS is never compared", {Row(4, "Yes", "4800", " GPS ")}, " COM4 "},
        {"at most five rows",
         {Row(1, "Yes", "4800", " AIS "), Row(2, "Yes", "4800", " AIS "),
          Row(3, "Yes", "4800", " AIS "), Row(4, "Yes", "4800", " AIS "),
          Row(5, "Yes", "4800", " AIS "), Row(6, "Yes", "4800", " AIS ")},
         " COM1  COM2  COM3  COM4  COM5 "},
        {"nothing", {Row(1, "", "----", "")}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offered, LinkscoutDlgForm::ChooseNmeaPorts(c.rows)) << c.what;
}

TEST(LinkscoutDlgForm, RemoveClearsTheSlot) {
    LinkscoutDlgForm form(true);
    PortSlots s;
    s.baud = {0, 38400, 38400, 4800, 4800};
    s.flow = {0, 1, 1, 1, 1};
    form.ShowSlots(s);
    form.RemovePort(1);
    EXPECT_EQ("not assigned", form.slot_text[1]);
    EXPECT_EQ("4800", form.rate_text[1]);
    EXPECT_EQ(0, form.flow[1]);
    EXPECT_EQ(0, form.alive[1]);
    EXPECT_EQ(-1, form.SlotsToSave().com[1]);
    EXPECT_EQ(1, form.flow[2]);
}

TEST(LinkscoutDlgForm, SaveAndExitQuestion) {
    LinkscoutDlgForm automatic(true);
    automatic.ShowSlots(PortSlots{});
    automatic.slot_text[1] = "COM3";
    automatic.rate_text[1] = "4800";
    for (int i = 2; i <= 4; ++i) automatic.RemovePort(i);
    EXPECT_EQ("Port 1 - COM3:4800\nPort 2 - ADD\nPort 3 - ADD\nPort 4 - ADD\n",
              automatic.SaveAndExitMessage());

    LinkscoutDlgForm manual(false);
    EXPECT_EQ("If KVO is running, it must be \nclosed before pressing OK ...",
              manual.SaveAndExitMessage());
}

}  // namespace
}  // namespace linkscout
