#pragma once
// The PastTrack Settings window of the frame's chart view: bound to the
// program's settings form (g_DlgPastTrack) and linked to the view's
// recorder and route list, it becomes the settings-window part of the
// recorder's host.

class wxWindow;

// Null while the frame has no view that has started its track.
wxWindow* MakePastTrackWindow(wxWindow* frame);
