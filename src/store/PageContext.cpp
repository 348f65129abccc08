/*
 * Stores the host that setFirst sets and first returns; null until set.
 */
#include "store/PageContext.h"

namespace {
MainWindowHost* g_first = nullptr;
}

MainWindowHost* MainWindowHost::first()
{
    return g_first;
}

void MainWindowHost::setFirst(MainWindowHost* host)
{
    g_first = host;
}
