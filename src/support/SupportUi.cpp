/*
 * Gathers the helpers the support windows share: data files read from the bundled resources, the
 * address a control carries in its HelpKeyword property, switching sheets of a page control, and
 * colours packed into one number. Each reader of bundled data registers the resources first, so
 * any of them can be called before the others. setAddress stores an address, and helpKeyword and
 * openKeyword read it back, so a control with an empty address is switched off and opens nothing.
 */
#include "support/SupportUi.h"

#include "platform/PageControl.h"
#include "platform/SettingsFiles.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

static void initSupportResources()
{
    Q_INIT_RESOURCE(support);
}

namespace SupportUi {

namespace {

QStringList resourceLines(const QString& path)
{
    // Registering here too means a list read before maker() still finds its resource file.
    initSupportResources();
    return TextFile::readLines(path);
}

QColor fromWindowsColor(unsigned value)
{
    // The low byte is red: 0xFF0000 gives (0, 0, 255), pure blue, and 0x0000FF gives red.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace

MakerSettings maker()
{
    initSupportResources();
    return MakerSettings::read(SettingsFiles::path(QStringLiteral(":/support/maker.ini")));
}

QStringList moreSoftwareList()
{
    return resourceLines(QStringLiteral(":/support/more.txt"));
}

QStringList contributorList()
{
    return resourceLines(QStringLiteral(":/support/contributors.txt"));
}

void setAddress(QWidget* control, const QString& address, const QString& what)
{
    control->setProperty("HelpKeyword", address);
    // The property is set even when empty, so helpKeyword reads empty afterwards rather than an
    // older address.
    if (address.isEmpty()) {
        control->setEnabled(false);
        control->setCursor(Qt::ArrowCursor);
        control->setToolTip(QStringLiteral("%1 is not set").arg(what));
    }
}

QString helpKeyword(const QObject* control)
{
    return control ? control->property("HelpKeyword").toString() : QString();
}

void openKeyword(const QObject* control, int showMode)
{
    const QString address = helpKeyword(control);
    if (!address.isEmpty())
        Shell::open(address, showMode);
}

QWidget* showSheet(QWidget* from, const QString& name)
{
    // Only the nearest page control up the parent chain is searched; when it has no sheet of that
    // name, null comes back without trying an outer one.
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* pages = qobject_cast<PageControl*>(w)) {
            QWidget* sheet = pages->page(name);
            if (sheet)
                pages->setActivePage(sheet);
            return sheet;
        }
    }
    return nullptr;
}

void setTextColor(QWidget* widget, unsigned value)
{
    // A switched-off control keeps the greyed text that tells it is off.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, fromWindowsColor(value));
        palette.setColor(group, QPalette::ButtonText, fromWindowsColor(value));
    }
    widget->setPalette(palette);
}

void setBackground(QWidget* widget, unsigned value)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, fromWindowsColor(value));
    widget->setPalette(palette);
    // Without auto-fill a plain widget does not paint its Window colour, so the new background
    // would not show.
    widget->setAutoFillBackground(true);
}

} // namespace SupportUi
