#include "kvo/view/ports/serial_sentence_assembly.h"

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/ports/view_serial_ports.h"
#include "platform/serial/port_inbox.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kInBufferOverflow = 35549,
};

// Keeps the Messages panel's last colour.
constexpr Colour kPreviousColour = 0xFFFFFFFF;

}  // namespace

void SerialSentenceAssembly::ReportOverflow(int port) {
    PostMessagesTimeStamp(true);
    PostMessagesPanel(
        StrPrintf("   OnSerialMsg error: Port%i ", port) + ResString(kInBufferOverflow) + "\n", 8,
        kPreviousColour, false);
}

void SerialSentenceAssembly::OnSerialMsg(uint32_t wparam, int lparam, ViewSerialPorts& ports) {
    const uint32_t events = wparam & 0xFFFF;
    const uint32_t error = wparam >> 16;
    const int port = lparam;
    if (error == kvo::serial::kErrorOverflow && !m_OverflowReported) {
        ReportOverflow(port);
        m_OverflowReported = true;
    }
    if (!(events & kvo::serial::kEventReceived)) return;
    if (port < 1 || port > 4) return;

    char bytes[kReadDuz];
    const int count = ports.Port(port).Read(bytes, kReadDuz);
    if (count <= 0) return;
    m_OverflowReported = false;
    Collect(port, bytes, count);
}

void SerialSentenceAssembly::Collect(int port, const char* bytes, int count) {
    char* line = m_Line[port];
    int& index = m_LineIndex[port];
    for (int i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '$' || c == '!') {
            line[0] = c;
            index = 1;
        } else if (c == '\n') {
            // With no sentence in progress the hub gets an empty text.
            if (index > 0) line[index++] = c;
            m_Sentence.assign(line, static_cast<size_t>(index));
            index = 0;
            m_Hub.ReceiveText(m_Sentence, port);
        } else if (index > 0 && c != '\0') {
            // Room is kept for the line feed and the terminator.
            if (index >= kLineDuz - 2) {
                index = 0;
                continue;
            }
            line[index] = c;
            index += 1;
        }
    }
}
