/*
 * Each listed column gets the larger of its given width and its header's size hint; any column
 * past the list keeps its width.
 */
#include "platform/ColumnWidths.h"

#include <QHeaderView>
#include <algorithm>

void setColumnWidths(QHeaderView* header, const QList<int>& widths)
{
    for (int column = 0; column < widths.size(); ++column)
        header->resizeSection(column, std::max(widths.at(column), header->sectionSizeHint(column)));
}
