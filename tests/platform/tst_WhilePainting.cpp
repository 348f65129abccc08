#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/WhilePainting.h"

#include <QThread>
#include <QTimer>

class TestWhilePainting : public QObject
{
    Q_OBJECT
private slots:
    // A big step runs on another thread while this one answers its timers; a small one runs in place.
    // clang-format off
    void runsBesideTheEventLoop_data()
    {
        QTest::addColumn<qsizetype>("lines");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("big list") << WhilePainting::kFromLines << true;
        QTest::newRow("small list") << WhilePainting::kFromLines - 1 << false;
    }
    // clang-format on
    void runsBesideTheEventLoop()
    {
        QFETCH(qsizetype, lines);
        QFETCH(bool, elsewhere);
        int ticks = 0;
        QTimer tick;
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        tick.start();
        QThread* ranOn = nullptr;
        bool done = false;
        WhilePainting::run(lines, [&] {
            ranOn = QThread::currentThread();
            QThread::msleep(100);
            done = true;
        });
        QVERIFY(done);
        QCOMPARE(ranOn != QThread::currentThread(), elsewhere);
        QCOMPARE(ticks > 10, elsewhere);
    }

    // The command's error reaches its handler as if the step had run in place.
    void errorsReachTheCaller()
    {
        try {
            WhilePainting::run(WhilePainting::kFromLines,
                               [] { throw AppError(QStringLiteral("Cannot create file \"x\".")); });
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file \"x\"."));
        }
    }
};

QTEST_GUILESS_MAIN(TestWhilePainting)
#include "tst_WhilePainting.moc"
