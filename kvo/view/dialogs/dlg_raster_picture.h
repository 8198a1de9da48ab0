#pragma once
// Our raster's pixels (platform/raster) as a bitmap of the toolkit, for the
// windows that show what was drawn on a raster DC.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include "platform/raster/raster.h"

// The part `box` of `raster` (which must lie inside it).
wxBitmap RasterBitmap(const kvo::raster::Raster& raster, const wxRect& box);
