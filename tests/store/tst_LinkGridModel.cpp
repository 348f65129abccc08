#include "common/TestSupport.h"
#include "store/LinkGridModel.h"

class TestLinkGridModel : public QObject
{
    Q_OBJECT
private slots:
    // A cell shows at most kShownChars characters, so that a line of megabytes paints at once; the line
    // itself, which copying and opening use, stays whole.
    // clang-format off
    void hugeCellsShowShortened_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        const QString longUrl(10 * 1024 * 1024, QLatin1Char('u'));
        const QString cut = QString(kShownChars, QLatin1Char('u')) + QChar(0x2026);
        QTest::newRow("10 MB URL") << "News=" + longUrl << 1 << cut;
        QTest::newRow("its short name whole") << "News=" + longUrl << 0 << "News";
        QTest::newRow("10 MB line without a name") << longUrl << 1 << cut;
        QTest::newRow("long name") << longUrl + "=x" << 0 << cut;
        QTest::newRow("exactly the limit")
            << "=" + QString(kShownChars, QLatin1Char('u')) << 1 << QString(kShownChars, QLatin1Char('u'));
    }
    // clang-format on
    void hugeCellsShowShortened()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, shown);
        LinkGridModel model;
        model.setLines({line});
        QCOMPARE(model.index(0, column).data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(model.index(0, column).data(Qt::ToolTipRole).toString(), shown);
        QCOMPARE(model.line(0), line);
    }
};

QTEST_GUILESS_MAIN(TestLinkGridModel)
#include "tst_LinkGridModel.moc"
