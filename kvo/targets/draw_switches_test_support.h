#pragma once
// The program-wide switches target drawing reads, kept and put back by
// tests that change them (the settings record itself cannot be copied).

#include "kvo/core/settings/nav_tools.h"

namespace targettest {

class SavedDrawSwitches {
  public:
    SavedDrawSwitches() {
        for (size_t i = 0; i < kCount; ++i) values_[i] = *Fields()[i];
    }
    ~SavedDrawSwitches() {
        for (size_t i = 0; i < kCount; ++i) *Fields()[i] = values_[i];
    }
    SavedDrawSwitches(const SavedDrawSwitches&) = delete;
    SavedDrawSwitches& operator=(const SavedDrawSwitches&) = delete;

  private:
    static constexpr size_t kCount = 13;
    static int* const* Fields() {
        static int* const fields[kCount] = {
            &g_NavTools.Declutter,         &g_NavTools.TRGTSpointer,
            &g_NavTools.TRGTSusecog,       &g_NavTools.TRGTSdrawlabel,
            &g_NavTools.TRGTSshowmmsi,     &g_NavTools.TRGTSshowname,
            &g_NavTools.TRGTSshowcallsign, &g_NavTools.Vector,
            &g_NavTools.ShipShapeScale,    &g_NavTools.BaseStationMode,
            &g_NavTools.TrackJoin,         &g_NavTools.NewCollisionThreat,
            &g_NavTools.Distances};
        return fields;
    }
    int values_[kCount];
};

}  // namespace targettest
