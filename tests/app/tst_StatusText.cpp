/*
 * Checks StatusText's formatting of the status panels without any window: the uptime text from an
 * unsigned millisecond count, and the memory, power and uptime panel lines.
 */
#include "app/StatusText.h"
#include "common/TestSupport.h"

class TestStatusText : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void formatUptime_data()
    {
        QTest::addColumn<quint32>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0u << "0 Day(s) 0 Hour(s) 0 Minute(s) 0 Second(s)";
        // Milliseconds are cut, not rounded: 59,999 ms shows 59 seconds.
        QTest::newRow("59,999 ms") << 59999u << "0 Day(s) 0 Hour(s) 0 Minute(s) 59 Second(s)";
        // 90,061,000 ms is 90,061 s: one day of 86,400, one hour of 3,600, one minute of 60 and
        // one second.
        QTest::newRow("90,061,000 ms") << 90061000u << "1 Day(s) 1 Hour(s) 1 Minute(s) 1 Second(s)";
        // Counts above 2^31 stay unsigned: 3,000,000 s is 34 days (2,937,600) plus 62,400 s, that
        // is 17 hours and 20 minutes.
        QTest::newRow("past 2^31") << 3000000000u << "34 Day(s) 17 Hour(s) 20 Minute(s) 0 Second(s)";
        QTest::newRow("largest count") << 4294967295u << "49 Day(s) 17 Hour(s) 2 Minute(s) 47 Second(s)";
    }
    // clang-format on
    void formatUptime()
    {
        QFETCH(quint32, ms);
        QFETCH(QString, text);
        QCOMPARE(StatusText::FormatUptime(ms), text);
    }

    void panels()
    {
        QCOMPARE(StatusText::memory(42), QStringLiteral("Memory Usage : 42%"));
        QCOMPARE(StatusText::power(87), QStringLiteral("Power : 87%"));
        // A power value above 100, such as 255, shows as 100%.
        QCOMPARE(StatusText::power(255), QStringLiteral("Power : 100%"));
        QCOMPARE(StatusText::uptime(1000),
                 QStringLiteral("System Uptime : 0 Day(s) 0 Hour(s) 0 Minute(s) 1 Second(s)"));
    }
};

// No widgets are made, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStatusText)
#include "tst_StatusText.moc"
