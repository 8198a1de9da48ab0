#pragma once
// The GRIB Viewer's three lists as the overlay reads them: which data types,
// issue date and forecast are selected, and the list operations that the
// file management and the animation use. The lists show sorted (as the
// viewer's sorted list boxes do); an index here counts in that order.
//
// Wind and current arrive as two components (U and V, parameters 33/34 and
// 49/50) under one Data Types entry: a selected entry covers both.

#include <cstdint>
#include <vector>

#include "kvo/weather/grib.h"

// Sorts the entries by their text, as a sorted list box shows them (letter
// case not counted); equal texts keep their order.
void SortGribList(std::vector<GribListEntry>& list);
// Index of the first selected entry (sorted order), -1 when none.
int GribListSelection(std::vector<GribListEntry>& list);
// Selects the entry at `index` (sorted order) alone; -1 or an index past the
// end clears the selection.
void SelectGribListEntry(std::vector<GribListEntry>& list, int index);

// 1 when a selected Data Types entry carries the parameter (or its other
// component); 0 for an empty list.
int IsGribKindSelected(int parameter);
// 1 when an Issue Dates entry (a selected one when `selectedOnly`) holds the
// reference time (entries may carry it negated as a mark).
int IsGribIssueSelected(int64_t time, int selectedOnly);
// 1 when the selected Forecasts entry's text starts with the number of hours.
int IsGribForecastSelected(int hours);

// Empties the Forecasts, Data Types and Issue Dates lists, in that order.
void ClearGribLists();
// 1 when the Issue Dates entry with the issue text of `time` exists; it
// becomes the selection.
int SelectGribIssueText(int64_t time);
// Selects every Data Types entry; returns 1.
int SelectAllGribKinds();
// Selects the first Forecasts entry; 1 when there was one.
int SelectFirstGribForecast();
