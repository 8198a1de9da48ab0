#pragma once
// The Targets panel as the core sees it: the chart view's second message
// panel, beside the Messages panel, where new targets are announced. The
// window layer installs the real panel (which keeps texts back while the
// user holds its output); until then, and in tests without one, the texts go
// to the Messages panel. UI thread only.

#include <cstdint>
#include <string>

class TargetsPanelSink {
  public:
    virtual ~TargetsPanelSink() = default;
    // `colour` 0x00BBGGRR; the panel writes its lines in size 8, not bold.
    virtual void Post(const std::string& text, uint32_t colour) = 0;
};

// nullptr restores the Messages-panel fallback.
void SetTargetsPanelSink(TargetsPanelSink* sink);
void PostTargetsPanel(const std::string& text, uint32_t colour);
