#include "kvo/view/dialogs/routes/user_card_form.h"

#include "kvo/usercard/user_card_io.h"

CDlgUserCardForm::CDlgUserCardForm(CUserCardIO& card, std::string cardName, int type)
    : m_Card(card), m_CardName(std::move(cardName)), m_Type(type) {}

void CDlgUserCardForm::Init() {
    const bool both = m_Card.IsCardInA() && m_Card.IsCardInB();
    m_OtherEnabled = false;
    if (!both) return;
    const int slot = m_Card.GetSlot();
    if (slot == 2 || slot == 1) {
        m_OtherCaption = std::string("Other UserCard") + "\n" + " >> " +
                         (slot == 2 ? "Left Slot" : "Right Slot");
        m_OtherEnabled = true;
    } else {
        m_OtherCaption = std::string("Other UserCard") + "\n" + "(not available)";
    }
}

bool CDlgUserCardForm::Enabled(int id) const {
    const int t = m_Type;
    const bool marks = t == 1 || t == 2 || t == 3 || t == 5 || t == 6 || t == 7;
    const bool routes = t == 4 || t == 8;
    const bool lists = t >= 9 && t <= 12;
    switch (id) {
        case kIdRouteFile:
        case kIdTrack:
            return routes;
        case kIdWaypointFile:
            return marks || !(routes || lists);
        case kIdTextFile:
            return marks || lists;
        case kIdOtherUserCard:
            return m_OtherEnabled;
        case kIdBackup:
            return true;
        // The GPX form goes with the waypoint file.
        case kIdWaypointXml:
            return marks || !(routes || lists);
        default:
            return true;
    }
}

std::string CDlgUserCardForm::Caption(int id) const {
    if (id == kIdGroup) return std::string("Copy") + " \"" + m_CardName + "\" ...";
    if (id == kIdOtherUserCard) return m_OtherCaption;
    return {};
}

int CDlgUserCardForm::ResultOf(int id) {
    switch (id) {
        case kIdTrack:
            return kTrack;
        case kIdRouteFile:
            return kRouteFile;
        case kIdWaypointFile:
            return kWaypointFile;
        case kIdTextFile:
            return kTextFile;
        case kIdOtherUserCard:
            return kOtherUserCard;
        case kIdBackup:
            return kBackup;
        case kIdWaypointXml:
            return kWaypointXml;
        default:
            return 0;
    }
}
