// The waypoint window: a position typed into its edits and taken by Apply.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/routes/dlg_waypoint.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;

class WaypointWindow : public kvo::testing::GuiTest {};

// The two accepted rows mix notations: 32 07.404S is 32 + 7.404/60 = 32.1234 degrees, negative for
// south, and 151 12 36E is 151 + 12/60 + 36/3600 = 151.21. In the other rows both edits are out of
// range or unreadable, so the starting position has to survive.
TEST_F(WaypointWindow, ApplyTakesATypedPositionInAnyFormatAndNeverOneOffTheGlobe) {
    const struct {
        const char* lat;
        const char* lon;
        double want_lat, want_lon;  // the waypoint starts at 50.5, -1.25
    } cases[] = {
        {"-32.5", "151.25", -32.5, 151.25}, {"32 07.404S", "151 12 36E", -32.1234, 151.21},
        {"95", "200", 50.5, -1.25},         {"-90.5", "-180.5", 50.5, -1.25},
        {"no idea", "", 50.5, -1.25},
    };
    for (const auto& c : cases) {
        CWaypoint wp;
        wp.lat = 50.5;
        wp.lon = -1.25;
        WaypointForm form(wp);
        CDlgWaypoint dialog(nullptr, form);
        // The answer is registered before RunModal, and it closes the window with Cancel, so a
        // changed position can only come from Apply and not from an OK.
        Answer("Waypoint", kResultCancel, [&](DialogForm&) {
            auto* lat = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CDlgWaypoint::kIdLatitude));
            auto* lon = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CDlgWaypoint::kIdLongitude));
            ASSERT_NE(lat, nullptr);
            ASSERT_NE(lon, nullptr);
            // ChangeValue sends no text event, so the typed text reaches the waypoint through the
            // Apply press alone.
            lat->ChangeValue(wxString::FromUTF8(c.lat));
            lon->ChangeValue(wxString::FromUTF8(c.lon));
            wxCommandEvent apply(wxEVT_BUTTON, CDlgWaypoint::kIdApply);
            apply.SetEventObject(&dialog);
            dialog.ProcessWindowEvent(apply);
        });
        dialog.RunModal();
        EXPECT_NEAR(wp.lat, c.want_lat, 1e-4) << c.lat;
        EXPECT_NEAR(wp.lon, c.want_lon, 1e-4) << c.lon;
    }
}

}  // namespace
