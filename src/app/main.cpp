#include "app/Quorrex_main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The embedded browser needs a shared GL context set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setUpApplication(app);

    TQrel window;
    window.show();
    return app.exec();
}
