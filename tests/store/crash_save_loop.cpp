// Saves in a loop as the library's commands do, until it is killed: each round adds a link (saved as
// added, then sorted and saved again), every third round moves the first link to the trash (the trash
// first), and the category list and a settings value are rewritten. Started again on the same folder, it
// goes on after the highest link it finds.
#include "platform/IniFile.h"
#include "platform/LinkOrder.h"
#include "store/LinkEdits.h"
#include "store/LinkStore.h"

#include <QRegularExpression>
#include <QString>

#include <cstdio>

namespace {

QString linkLine(int index)
{
    const QString number = QStringLiteral("%1").arg(index, 6, 10, QLatin1Char('0'));
    return QStringLiteral("L%1=http://example.com/%1/").arg(number) + QString(60, QLatin1Char('x'));
}

int highestLink(const QStringList& lines)
{
    static const QRegularExpression form(QStringLiteral("^L(\\d{6})="));
    int highest = -1;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = form.match(line);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    return highest;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const LinkStore store(QString::fromLocal8Bit(argv[1]) + QLatin1Char('/'));
    const QString category = QStringLiteral("News");
    QStringList lines = store.readLinks(category);
    int next = 1 + std::max(highestLink(lines), highestLink(store.readTrash(category)));
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (;; ++next) {
        lines.append(linkLine(next));
        store.writeLinks(category, lines);
        LinkOrder::sort(lines);
        store.writeLinks(category, lines);
        if (next % 3 == 0) {
            LinkEdits::addToTrash(store, category, {lines.first()});
            lines.removeFirst();
            store.writeLinks(category, lines);
        }
        store.writeCategoryList({category, QStringLiteral("Round %1").arg(next)});
        IniFile(store.settingsPath())
            .writeString(QStringLiteral("Profile"), QStringLiteral("P"), QString::number(next));
    }
}
