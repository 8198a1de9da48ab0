#pragma once
// The "ORVANE UserCard" dialog without its window: where a card file is to
// be copied. Which targets a file of a type offers, the group box text, the
// other-slot button and the code each button ends the dialog with.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class CUserCardIO;

class CDlgUserCardForm : public DialogForm {
  public:
    std::string Name() const override { return "ORVANE UserCard"; }

    // Buttons and the codes they end the dialog with (Cancel: the usual one).
    enum Target {
        kTrack = -1,
        kRouteFile = -2,
        kWaypointFile = -3,
        kTextFile = -4,
        kOtherUserCard = -5,
        kBackup = -6,
        kWaypointXml = -7,
    };
    enum Control {
        kIdWaypointFile = 1336,
        kIdRouteFile = 1337,
        kIdTrack = 1338,
        kIdTextFile = 1339,
        kIdWaypointXml = 1340,
        kIdOtherUserCard = 1341,
        kIdGroup = 1343,
        kIdBackup = 1344,
    };

    // `cardName` is the listed name with its extension.
    CDlgUserCardForm(CUserCardIO& card, std::string cardName, int type);

    // The dialog opens. The presence tests change the card's current
    // device: the caller selects its slot again before using the file.
    void Init();

    bool Enabled(int id) const;
    // The text of 1341 and 1343 after Init; empty for the others.
    std::string Caption(int id) const;
    // The code a button ends the dialog with.
    static int ResultOf(int id);

  private:
    CUserCardIO& m_Card;
    std::string m_CardName;
    int m_Type;
    std::string m_OtherCaption = "Other UserCard\n(Right-Side Slot)";
    bool m_OtherEnabled = false;
};
