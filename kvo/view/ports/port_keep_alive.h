#pragma once
// The serial ports' share of the chart view's 4800 ms tick: a port whose
// device no longer answers (unplugged, hung up) is closed and said lost (a
// port on automatic search then searches again, without a word, each tick
// until a receiver answers, never on another port's COM number); a closed port
// with keep-alive on is re-opened, tick after tick, until it opens or has
// failed five times, which is said once and ends the tries; a port given
// up is then watched without a word and opened again when its device comes
// back (a USB receiver plugged in again); and the status bar's port pane is
// built ("COM3,5", "NoCOM", "WAN|...").
// Nothing is re-opened while the ports are lent to the port configurator.

#include <string>

class kvoNMEA;
class ViewSerialPorts;

// Runs the tick's port work and returns the text of the port pane.
std::string KeepSerialPortsAlive(ViewSerialPorts& ports, kvoNMEA& hub);
