#pragma once
// "Create Search Routes" without its window: the pattern's figures, the
// centre worked out from the last known position and the current, and the
// check that refuses a search without a track separation.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class CDlgSearchRoutesForm : public DialogForm {
  public:
    std::string Name() const override { return "Create Search Routes"; }
    std::string Check() const override;

    // 1327 and 1328: the figures the user sees while choosing (estimates,
    // not the counts of the route made).
    std::string TracksText() const;
    std::string TurnMarksText() const;
    // "Calculate Centre" (1204): the last known position carried by the
    // current's drift over the elapsed time.
    void CalculateCentre();
    // The route list's pattern flags of `m_Pattern`.
    int Circular() const { return m_Pattern >= 2 ? 1 : 0; }
    int Variant() const { return m_Pattern % 2; }

    double m_Area = 10.0;         // square nautical miles
    double m_Separation = 200.0;  // metres
    double m_CentreLat = 0, m_CentreLon = 0;
    int m_Pattern = 0;  // 0 grid N/S, 1 grid E/W, 2 circular CW, 3 circular CCW
    double m_CurrentSet = 0, m_CurrentDrift = 0;  // degrees true, knots
    int m_Days = 0, m_Hours = 0, m_Minutes = 0;
    double m_LastLat = 0, m_LastLon = 0;
    float m_Alignment = 0;

  private:
    double SideNm() const;
    double SeparationNm() const;
};
