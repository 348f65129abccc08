#pragma once

#include <QString>

// The texts of the status bar.
namespace StatusText {

// "<d> Day(s) <h> Hour(s) <m> Minute(s) <s> Second(s)" of a 32-bit millisecond count.
QString FormatUptime(quint32 milliseconds);

QString memory(int load);
// A charge above 100 (255: unknown) shows as 100.
QString power(int charge);
QString uptime(quint32 milliseconds);

} // namespace StatusText
