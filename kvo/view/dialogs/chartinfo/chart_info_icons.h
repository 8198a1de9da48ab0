#pragma once
// Icons drawn on our raster for the chart-information dialogs, added to the
// icon table (kvo/res/icons.h). Calling an adder again changes nothing.

#include "kvo/res/icons.h"
#include "platform/raster/raster.h"

// An icon drawn on a 32 x 32 raster; pixels of this colour stay transparent.
inline constexpr uint32_t kIconTransparent = kvo::raster::Rgb(255, 0, 255);
IconImage IconFromRaster(const kvo::raster::Raster& raster);

// The object tree's two images: a chart object (402) and a ready text (301).
void AddChartObjectIcons();
