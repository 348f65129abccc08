#include "app/Quorrex_main.h"

#include <QApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    // The embedded browser needs a shared GL context set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorrel"));
    QApplication::setOrganizationName(QStringLiteral("Dorvex"));

    Q_INIT_RESOURCE(quorrel);
    QFile skin(QStringLiteral(":/skin.qss"));
    if (skin.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(skin.readAll()));

    TQrel window;
    window.show();
    return app.exec();
}
