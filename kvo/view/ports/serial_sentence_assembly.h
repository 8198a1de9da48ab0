#pragma once
// The serial ports' handler of their notifications, fed by ViewSerialPorts
// (CTesselView::OnSerialMsg): on the UI thread it reads what a port holds,
// at most 500 bytes a time, cuts the bytes into NMEA 0183 and AIS sentences
// from "$" or "!" up to and including the line feed, and hands each to the
// hub's ReceiveText with the port number. Nothing is parsed or drawn here.
//
// A sentence in progress is carried from one read to the next, per port,
// for the whole run: closing and re-opening a port does not reset it, so the
// first "$" or "!" after the re-open abandons or continues it. Bytes between
// a line feed and the next "$" or "!" are dropped, NUL bytes too. A sentence
// holds at most 999 bytes with its line feed; a longer one is dropped and
// the bytes up to the next "$" or "!" with it, so no flood of garbage or
// endless line can grow a buffer or hold up the sentences after it.

#include <cstdint>
#include <string>

class kvoNMEA;
class ViewSerialPorts;

class SerialSentenceAssembly {
  public:
    static constexpr int kReadDuz = 500;   // bytes read per notification
    static constexpr int kLineDuz = 1000;  // a sentence and its terminator

    explicit SerialSentenceAssembly(kvoNMEA& hub) : m_Hub(hub) {}

    // One notification: wparam's low word the event bits (bit 0: data
    // received), its high word the error code (1: the input queue
    // overflowed), lparam the port number 1-4.
    void OnSerialMsg(uint32_t wparam, int lparam, ViewSerialPorts& ports);

  private:
    void Collect(int port, const char* bytes, int count);
    void ReportOverflow(int port);

    kvoNMEA& m_Hub;
    // Per port 1-4 (index 0 unused): the sentence in progress and the
    // number of its bytes, 0 while none is in progress.
    char m_Line[5][kLineDuz] = {};
    int m_LineIndex[5] = {};
    // Set once the overflow line is in the Messages panel; cleared by the
    // next read that returns data on any port.
    bool m_OverflowReported = false;
    std::string m_Sentence;  // reused, so a sentence costs no allocation
};
