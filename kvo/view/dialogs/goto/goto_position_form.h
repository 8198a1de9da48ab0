#pragma once
// "Goto Absolute Position" without its window: a position typed as degrees,
// minutes and seconds with hemisphere letters, a chart level and a display
// scale. The go-to command fills it from the chart (PreFill), runs it and,
// after OK, moves the chart to Latitude/Longitude, ChosenLevel and
// ChosenScale. The fields are kept as the controls show them, so Check can
// name the field a typed text fails in.

#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

// One coordinate as the dialog shows it: whole degrees, whole minutes and
// seconds with their fraction, of the absolute value. Seconds above 59.49
// carry into the minutes, and minutes that reach 60 into the degrees, so a
// split never shows 60.
struct DmsSplit {
    int degrees = 0;
    int minutes = 0;
    double seconds = 0;
};
DmsSplit SplitForGoto(double value);

class GotoPositionForm : public DialogForm {
  public:
    GotoPositionForm();
    std::string Name() const override { return "Goto Absolute Position"; }

    // The chart's centre (degrees), its zoomed display scale and its level.
    // A level without an entry in the list (11 and above) selects none.
    void PreFill(double lat, double lon, long scale, int level);

    // The fields in control order, then the hemisphere letters (each field
    // on its own, either case), a minus sign beside a south or west letter
    // (refused: the two would cancel), then the level. Empty when OK may close.
    std::string Check() const override;

    // After a passing Check. A negative degree value makes the whole
    // coordinate negative (-10 degrees 30 minutes is -10.5); a south or west
    // letter makes a positive one negative; any other letter counts as north
    // or east.
    double Latitude() const;
    double Longitude() const;
    // The chart level of the chosen entry: "LEVEL W" to "LEVEL Z" are
    // levels 0 to 3, "LEVEL A" to "LEVEL G" levels 4 to 10.
    int ChosenLevel() const { return m_Level; }
    long ChosenScale() const;

    // The level list's entries, one per chart level, in level order.
    static const std::vector<std::string>& LevelEntries();

    // "&Keyboard": the on-screen keyboard; one that cannot start is ignored.
    void OnKeyboard();

    // The controls' texts: 1106 N/S, 1107-1109 latitude, 1121-1123
    // longitude, 1120 E/W, 1136 display scale; 1117 the level entry (-1 none).
    std::string m_NS, m_LatDeg, m_LatMin, m_LatSec;
    std::string m_EW, m_LonDeg, m_LonMin, m_LonSec;
    std::string m_Scale;
    int m_Level = -1;

  private:
    double Coordinate(const std::string& deg, const std::string& min, const std::string& sec,
                      bool negate) const;
    // The letter field says south (west), in English or the local letter.
    bool IsSouth() const;
    bool IsWest() const;
    bool IsLetter(const std::string& text, const std::string& a, const std::string& b,
                  const std::string& local_a, const std::string& local_b) const;

    // The localised hemisphere letters, upper case.
    std::string m_North, m_South, m_East, m_West;
    bool m_LocalLettersDiffer = false;
};
