#pragma once
// The one road to the voice. Only one utterance is spoken at a time: a
// request that finds the voice (or its own flag) taken is dropped, never
// queued, so alarms and announcements can never pile up behind each other.
// Each flag is 0 or 1 and is claimed in one atomic exchange.

#include <atomic>
#include <string>

// An announcement worker is running (claimed by the announcement workers).
extern std::atomic<int> g_bAnnouncing;
// SpeakText is using the voice.
extern std::atomic<int> g_bVoiceBusy;
// SpeakTextNow is running.
extern std::atomic<int> g_bSpeakNowBusy;
// A time report is being composed and spoken.
extern std::atomic<int> g_bTimeReportBusy;

// Speaks `text` `repeat` times as one utterance (copies joined by "), ") and
// returns when it has been spoken; returns at once when the voice is busy.
// `pause` is accepted for the callers' sake and has no effect.
void SpeakText(const std::string& text, int repeat, int pause);
// The same under its own flag; this form takes a string-table number.
void SpeakTextNow(int string_id, int repeat, int pause);
void SpeakTextNow(const std::string& text, int repeat, int pause);
// The worker body: claims g_bAnnouncing, speaks once, releases it. Returns 0.
// A null text, or the flag already taken, returns at once.
int SpeakTextThread(const char* text);
// Starts SpeakTextThread on a worker of its own with a copy of `text`; the
// caller never waits for it.
void StartSpeakTextThread(const std::string& text);

// The utterance SpeakText speaks for `text` and `repeat`.
std::string RepeatedUtterance(const std::string& text, int repeat);
