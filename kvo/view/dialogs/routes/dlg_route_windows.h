#pragma once
// The route and waypoint windows by their forms, for the chart view's
// modal runs (and the route list's file chooser).

#include <optional>

class DialogForm;
class wxWindow;

// The result of the window of `form`; nullopt for a form that is none of
// these windows'.
std::optional<int> RunRouteWindow(wxWindow* parent, DialogForm& form);
