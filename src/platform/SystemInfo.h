#pragma once

#include <QtGlobal>

// What the status bar shows about the machine.
namespace SystemInfo {

// Memory in use, 0 to 100 percent.
int memoryLoad();

// Battery charge in percent; 255 when the system cannot tell (no battery).
int batteryCharge();

// Milliseconds since the system started, as an unsigned 32-bit count that wraps after 49.7 days.
quint32 tickCount();

} // namespace SystemInfo
