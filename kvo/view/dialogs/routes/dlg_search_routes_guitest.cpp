// The Create Search Routes window on its form: each pattern has its own
// picture, and a click on a picture chooses that pattern as its radio
// button does, with the figures of the pattern and the fields as typed.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <set>
#include <string>

#include "kvo/view/dialogs/routes/dlg_search_routes.h"
#include "kvo/view/dialogs/routes/search_routes_form.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;

class SearchRoutesWindow : public kvo::testing::GuiTest {};

// The picture's pixels as text, to tell pictures apart.
std::string PixelsOf(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    return std::string(reinterpret_cast<const char*>(image.GetData()),
                       size_t(image.GetWidth() * image.GetHeight() * 3));
}

TEST_F(SearchRoutesWindow, APictureClickChoosesItsPattern) {
    CDlgSearchRoutesForm form;
    CDlgSearchRoutes dialog(nullptr, form);
    Answer("Create Search Routes", kResultOk, [&](DialogForm&) {
        std::set<std::string> pictures;
        const std::string blank = PixelsOf([] {
            wxImage white(48, 48);
            white.SetRGB(wxRect(0, 0, 48, 48), 255, 255, 255);
            return wxBitmap(white);
        }());
        for (int id : CDlgSearchRoutes::kPictureIds) {
            auto* picture = dynamic_cast<wxStaticBitmap*>(dialog.FindWindow(id));
            ASSERT_NE(picture, nullptr) << id;
            EXPECT_TRUE(picture->IsShown());
            const std::string pixels = PixelsOf(picture->GetBitmap());
            EXPECT_NE(pixels, blank) << id;
            pictures.insert(pixels);
        }
        EXPECT_EQ(pictures.size(), 4u) << "four different pictures";

        // A new separation typed, then the pictures clicked in turn.
        auto* separation =
            dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CDlgSearchRoutes::kIdSeparation));
        ASSERT_NE(separation, nullptr);
        separation->ChangeValue("400");
        for (int pattern : {2, 1, 3, 0}) {
            wxWindow* picture = dialog.FindWindow(CDlgSearchRoutes::kPictureIds[pattern]);
            wxMouseEvent click(wxEVT_LEFT_DOWN);
            click.SetEventObject(picture);
            picture->GetEventHandler()->ProcessEvent(click);
            EXPECT_EQ(form.m_Pattern, pattern);
            EXPECT_DOUBLE_EQ(form.m_Separation, 400.0) << "the typed field was read";
            EXPECT_TRUE(dynamic_cast<wxRadioButton*>(
                            dialog.FindWindow(CDlgSearchRoutes::kIdGridNS + pattern))
                            ->GetValue())
                << pattern;
            EXPECT_EQ(dialog.FindWindow(CDlgSearchRoutes::kIdTracks)->GetLabel().utf8_string(),
                      form.TracksText());
            EXPECT_EQ(dialog.FindWindow(CDlgSearchRoutes::kIdTurnMarks)->GetLabel().utf8_string(),
                      form.TurnMarksText());
        }
        EXPECT_EQ(separation->GetValue().utf8_string(), "400");
        EXPECT_NE(form.TracksText().find("Rows"), std::string::npos);
    });
    dialog.RunModal();
    form.m_Pattern = 2;
    EXPECT_NE(form.TracksText().find("Loops"), std::string::npos);
}

}  // namespace
