#pragma once

#include <QtGlobal>

// Asks the system to back a big buffer that is about to be written with huge pages: on a virtual
// machine the first touch of each small page is costly, and a text of hundreds of megabytes has many.
// Does nothing for small buffers or where the system has no such pages.
void adviseHugePages(void* data, qsizetype bytes);

// The size of a huge page where the system has them; a buffer that starts on such a boundary can be backed
// by huge pages from its first byte.
constexpr qsizetype kHugePageBytes = qsizetype{1} << 21;
