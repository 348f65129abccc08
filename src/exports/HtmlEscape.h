#pragma once

#include <QString>

// Text and attribute values of the pages the program writes: "&", "<", ">" and '"' become entities, so a
// name or address read from outside can neither break the markup nor add to it. Browsers decode the
// entities again, so what they show and import is the text as stored.
QString HtmlEscape(const QString& text);
