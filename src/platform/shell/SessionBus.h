#pragma once

#include <thread>

namespace platform {

// Starts connecting to the desktop's session bus on a thread of its own. Every window
// with text makes the toolkit's accessibility bridge ask for that connection before
// the window shows; made on the window's thread, its wait is the start-up's (a round
// trip or two with a bus, and without one the start of `dbus-launch`, tens of
// milliseconds). Started first thing in main, it runs while the application connects
// to the display, and the bridge finds the connection made: the toolkit keeps one
// connection per bus for the process, whichever thread asks first. No bus is no
// error: the bridge then finds the failed connection, as it would have made it.
//
// Call it on the program's main thread before any other thread uses Qt: it makes the
// calling thread the toolkit's main thread first. Join the thread before the first
// window is built.
std::jthread connectSessionBusAhead();

}  // namespace platform
