#pragma once

#include <QList>

class QHeaderView;

// Gives the first columns of a grid their widths, each widened where its title needs more room in the
// font the grid is drawn with (the widths were chosen for a narrower font).
void setColumnWidths(QHeaderView* header, const QList<int>& widths);
