#pragma once
// One frame of the raw-data window's "Satellites" page as a window: the
// signal bars (kCtlSatelliteBars) or the sky plot (kCtlSkyPlot), drawn on
// our raster from the hub's satellite table at each paint and copied to the
// screen. A hidden page is not painted, so nothing is drawn on another page.

#include <wx/window.h>

#include "kvo/hub/hub.h"
#include "platform/raster/raster.h"

class CSatelliteFrame : public wxWindow {
  public:
    // `id` is kCtlSatelliteBars or kCtlSkyPlot and says which frame this is.
    // The table is the hub's; it outlives the window.
    CSatelliteFrame(wxWindow* parent, int id, const SatelliteRecord (&table)[kMaxSatellites]);

    // The picture of the last paint, as drawn before it reached the screen.
    const kvo::raster::Raster& Picture() const { return m_Picture; }

  private:
    void OnPaint(wxPaintEvent&);

    const SatelliteRecord (&m_Table)[kMaxSatellites];
    kvo::raster::Raster m_Picture;
};
