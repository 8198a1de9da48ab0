#pragma once
// The one road from worker threads (serial listeners, sound, speech, network)
// to the user-interface thread, which owns all program state. Workers post
// closures; the UI thread runs them in order. The window layer installs a
// wake-up hook that makes its event loop drain the queue; tests drain it by hand.

#include <functional>

namespace kvo::uiqueue {

using Task = std::function<void()>;

// Any thread: appends a task and calls the wake-up hook.
void PostToUi(Task task);
// UI thread: runs every task posted so far; returns how many ran.
int DrainUiQueue();
// Called after each post, on the posting thread; must be cheap and thread-safe.
void SetWakeHook(std::function<void()> wake);

}  // namespace kvo::uiqueue
