// Bench-only helper: starts as the program does, opens the main window on the data folder given as its
// argument, and exits once the window is exposed and has been painted. Timing this whole process from the
// outside is start-up as a user meets it (loading the libraries included).
// With `--open CATEGORY` it then opens that category for the first time in the process, waits for the
// grid to be painted, and prints "open_ms rss_before_kB rss_after_kB peak_kB" before it exits.
#include "app/Quorrex_main.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// Quits the application after the first paint of the watched window has been delivered.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint event is done, the frame is complete.
            QTimer::singleShot(0, qApp, m_then);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--open") == 0)) {
        std::fprintf(stderr, "usage: startup_window DATA_FOLDER [--open CATEGORY]\n");
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setUpApplication(app);

    TQrel window(nullptr, QString::fromLocal8Bit(argv[1]));
    std::function<void()> then = &QCoreApplication::quit;
    if (argc == 4) {
        const QString category = QString::fromLocal8Bit(argv[3]);
        then = [&window, category] {
            const long before = statusKb("VmRSS");
            QElapsedTimer timer;
            timer.start();
            if (!window.showCategory(category)) {
                QCoreApplication::exit(4);
                return;
            }
            // Until the grid with the new rows has been painted.
            window.repaint();
            QCoreApplication::processEvents();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            std::printf("%.3f %ld %ld %ld\n", ms, before, statusKb("VmRSS"), statusKb("VmHWM"));
            std::fflush(stdout);
            QCoreApplication::quit();
        };
    }
    FirstPaint painted(then);
    window.installEventFilter(&painted);
    window.show();
    // Never hang a benchmark run: a window that never paints is a failure.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
