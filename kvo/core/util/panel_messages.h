#pragma once
// The Messages panel as the core sees it. Core code reports events to the
// user with PostMessagesPanel; the window layer installs the real panel as the
// sink. Until then (and in tests without one) lines go to standard error.
// UI thread only, as the panel is.

#include <cstdint>
#include <string>

// A colour as the drawing code keeps it: 0x00BBGGRR.
using Colour = uint32_t;

class PanelMessageSink {
  public:
    virtual ~PanelMessageSink() = default;
    // text (may hold several lines), size in points, colour, bold.
    virtual void Post(const std::string& text, int size, Colour colour, bool bold) = 0;
    // Brings the panel into view; a sink without a window has nothing to show.
    virtual void Show() {}
    // The sink writes each line to standard error itself (a stand-in for
    // the panel), so notices need no line of their own there.
    virtual bool EchoesToStandardError() const { return false; }
};

// nullptr restores the standard-error sink.
void SetMessagesPanelSink(PanelMessageSink* sink);
void PostMessagesPanel(const std::string& text, int size = 10, Colour colour = 0,
                       bool bold = false);
// Shows the Messages panel (after an alarm, say); nothing without a panel.
void ShowMessagesPanel();
// The date-and-time line that opens an event report, in red bold at 8 pt:
// "UTC:\t05-Mar-2024 04:30", or the local time with the zone's offset and
// name ("LOCAL:\t(GMT+10:00)\n\tAEST\n\t05-Mar-2024 14:30"). Returns the
// line without its final line break (panel_time_stamp.cpp).
std::string PostMessagesTimeStamp(bool utc);

// True the first time `key` is asked in this run, false ever after: for
// notices that a timer or every received line would otherwise repeat.
// Any thread.
bool OncePerRun(const std::string& key);
// Forgets every key asked so far, as if the run began again. For tests.
void ForgetOncePerRunForTests();

// The one notice for a part of the program that is not built yet. The first
// call for a `service` in a run writes "Not built yet: <service>." as one red
// line in the Messages panel and one line on standard error (only the one
// line when no panel sink, or one that echoes to standard error, is
// installed, since the panel's line then goes there);
// later calls for the same service stay silent, so a timer or every
// received line may call it. `service` names what is missing in the user's
// words ("the chart scale controller", "Zoom In [ I ]"). True the first
// time. UI thread, as the Messages panel.
bool NotBuilt(const std::string& service);
inline constexpr Colour kNotBuiltColour = 0x0000FF;  // red

// A diagnostic trace line ("Class::Method: what happened") for the developer,
// on standard error; never shown to the user.
void KvoTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
