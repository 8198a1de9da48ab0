#pragma once
// Fitting the chart to a geographic rectangle: the scale comes from the
// rectangle's width in longitude, the centre from its middle. The route
// list, the anchor-zone zoom and the middle-button drag use it.

// Corners (lat1, lon1) and (lat2, lon2) in degrees; `screenWidth` the
// full-screen client width in pixels, `clientHeight` the chart view's.
// Returns 1.
int ZoomToArea(double lon1, double lon2, double lat1, double lat2, int screenWidth,
               int clientHeight);
