#include "app/Quorrex_main.h"
#include "platform/BackgroundJob.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The embedded browser needs a shared GL context set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setUpApplication(app);

    int code = 0;
    {
        TQrel window;
        window.show();
        code = app.exec();
    }
    // Work the closed windows dropped ends on its own within moments; the program waits for it.
    BackgroundJob::waitForAll();
    return code;
}
