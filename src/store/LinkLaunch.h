#pragma once

#include <QString>

// The address a link's URL opens as: a scheme is put in front where the URL has none that the
// browser would understand. Empty when there is nothing to open.
QString LaunchAddress(const QString& url);
