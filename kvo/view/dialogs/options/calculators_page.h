#pragma once
// The plain half of the options sheet's "Calculators" page
// (CDlgOptions_Calc): distance to the horizon from the height of eye,
// theoretical hull speeds from the waterline length, and wind chill. Each
// of the eight number edits converts its partner and recomputes on every
// change; the page's own writes to the edits (which a window may report as
// changes) never start another conversion. Nothing is saved. UI thread only.

#include <functional>
#include <string>

class CDlgOptions_CalcForm {
  public:
    // The number edits.
    enum Field {
        kAirC,
        kAirF,
        kWindKnots,
        kWindMph,
        kHeightFeet,
        kHeightMetres,
        kWaterlineFeet,
        kWaterlineMetres,
    };

    // The window's write of the members to its controls.
    std::function<void()> m_WriteControls;

    // The first activation in a program run presets 25 °C, 77 °F and an eye
    // height of 9 ft (3 m) with their results; every activation writes the
    // controls.
    void OnSetActive();
    // An edit changed, after the window read the controls into the
    // members. Ignored while the page writes the controls itself.
    void OnChange(Field field);

    // The presets happen again in the next test.
    static void ForgetPresetsForTests();

    int m_AirC = 0, m_AirF = 0;
    int m_WindKnots = 0, m_WindMph = 0;
    std::string m_ChillC, m_ChillF;
    int m_HeightFeet = 0, m_HeightMetres = 0;
    int m_WaterlineFeet = 0, m_WaterlineMetres = 0;
    std::string m_HullLight, m_HullLarge, m_HullMulti;
    std::string m_HorizonFeet, m_HorizonKm, m_HorizonMetres, m_HorizonMiles, m_HorizonNm;

  private:
    void Horizon();
    void HullSpeed();
    void WindChill();
    void Write();

    bool m_Busy = false;
};
