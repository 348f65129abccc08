#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/TextFile.h"
#include "store/LinkGridModel.h"

#include <QDateTime>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>

class TestLinkGridModel : public QObject
{
    Q_OBJECT

    // Over nine megabytes of links, with a byte-order mark, `breaks` ("|" between kinds) in turn, `extra`
    // on every thousandth line, and a last line without a break.
    static QByteArray bigText(const QByteArray& breaks, const QByteArray& extra)
    {
        const QList<QByteArray> kinds = breaks.split('|');
        QByteArray bytes = "\xEF\xBB\xBF";
        for (int i = 0; bytes.size() < (qsizetype{9} << 20); ++i) {
            bytes += "Name " + QByteArray::number(i) + "=http://example.com/" + QByteArray(i % 37, 'x');
            if (i % 1000 == 0)
                bytes += extra;
            bytes += kinds.at(i % kinds.size());
        }
        return bytes + "last=line";
    }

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
        // Characters of two, three and four bytes: the cut counts characters, not bytes.
        const QString wide = QString(kShownChars, QChar(0x20AC));
        QTest::newRow("three-byte characters at the limit") << "=" + wide << 1 << wide;
        QTest::newRow("three-byte characters past the limit") << "=" + wide + "x" << 1 << wide + QChar(0x2026);
        const QString accents = QString(kShownChars + 1, QChar(0xE9));
        QTest::newRow("two-byte characters past the limit")
            << "=" + accents << 1 << accents.first(kShownChars) + QChar(0x2026);
        QString smileys;
        for (int i = 0; i < kShownChars; ++i)
            smileys += QString::fromUcs4(U"\U0001F600");
        QTest::newRow("four-byte characters") << smileys + "=x" << 0 << shownCell(smileys);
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

    // A file's bytes give the lines a text read gives: every line break, the final break and the 8-bit
    // lines of an older program read alike, and the columns are cut from them.
    // clang-format off
    void fileBytesGiveTheReadLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("LF") << QByteArray("A=a\nB=b\n");
        QTest::newRow("CR LF, no final break") << QByteArray("A=a\r\nB=b");
        QTest::newRow("lone CR") << QByteArray("A=a\rB=b\r");
        QTest::newRow("mixed breaks") << QByteArray("A=a\r\n\rB=b\n\r\nC\r");
        QTest::newRow("empty lines") << QByteArray("\n\nA=a\n\n");
        QTest::newRow("a single break") << QByteArray("\r\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFName=url\n");
        QTest::newRow("mark on a later line") << QByteArray("A=a\n\xEF\xBB\xBF" "B=b\n");
        QTest::newRow("Windows-1252 line") << QByteArray("M\xFCnchen=http://m\xFC/\r\nK\xC3\xB6ln=k\r\n");
        QTest::newRow("Windows-1252 after a mark")
            << QByteArray("\xEF\xBB\xBF\x80=x\rcaf\xC3\xA9=y");
        QTest::newRow("no name, several =") << QByteArray("http://a/?x=1=2\n=\n");
    }
    // clang-format on
    void fileBytesGiveTheReadLines()
    {
        QFETCH(QByteArray, bytes);
        const QStringList expected = TextFile::splitLines(TextFile::decode(bytes));
        LinkGridModel model;
        model.setLines({QStringLiteral("old=line")});
        model.setFileBytes(bytes);
        QCOMPARE(model.lines(), expected);
        QCOMPARE(model.rowCount(), expected.size());
        for (qsizetype row = 0; row < expected.size(); ++row) {
            const QString& line = expected.at(row);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            QCOMPARE(model.line(row), line);
            QCOMPARE(model.index(row, 0).data().toString(), eq < 0 ? QString() : line.first(eq));
            QCOMPARE(model.index(row, 1).data().toString(), eq < 0 ? line : line.sliced(eq + 1));
        }
    }

    // The whole file decides its encoding: the 8-bit lines of a Windows file that happen to be valid
    // UTF-8 show as the Windows program shows them.
    // clang-format off
    void theFileDecidesTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Windows-1252, lines that look like UTF-8")
            << QByteArray("CAF\xC9\x85=a\r\n\xC3\xA9=b\r\nCr\xE8me=c\r\n")
            << QStringList{QStringLiteral("CAF\u00C9\u2026=a"), QStringLiteral("\u00C3\u00A9=b"), QStringLiteral("Cr\u00E8me=c")};
        QTest::newRow("UTF-8 with a mark")
            << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9=x\r\n\xE6\x97\xA5\xE6\x9C\xAC=y")
            << QStringList{QStringLiteral("caf\u00E9=x"), QStringLiteral("\u65E5\u672C=y")};
        QTest::newRow("a mark claims UTF-8 for a damaged file")
            << QByteArray("\xEF\xBB\xBF\x80=x\r\n") << QStringList{QStringLiteral("\uFFFD=x")};
    }
    // clang-format on
    void theFileDecidesTheEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TestFolder folder;
        folder.write(QStringLiteral("Link/a.dat"), bytes);
        LinkGridModel model;
        model.open(folder.file(QStringLiteral("Link/a.dat")));
        model.waitForLoad();
        QCOMPARE(model.lines(), lines);
        QCOMPARE(model.index(0, 0).data().toString(), lines.first().section(QLatin1Char('='), 0, 0));
    }

    // A text of many megabytes is split on several threads, in parts that meet at line breaks: the lines
    // are those of the read rules wherever a break falls, whether the text comes as bytes or from a file.
    // clang-format off
    void bigTextsSplitAsTheReadRules_data()
    {
        QTest::addColumn<QByteArray>("breaks");
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("LF") << QByteArray("\n") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray();
        QTest::newRow("mixed, empty lines") << QByteArray("\r\n|\r|\n|\r\r\n|\n\n") << QByteArray();
        QTest::newRow("UTF-8 characters") << QByteArray("\r\n|\n") << QByteArray("\xC3\xBC\xE2\x82\xAC");
        QTest::newRow("a Windows-1252 byte") << QByteArray("\r\n|\r") << QByteArray("\xFC");
    }
    // clang-format on
    void bigTextsSplitAsTheReadRules()
    {
        QFETCH(QByteArray, breaks);
        QFETCH(QByteArray, extra);
        const LinkGridModel::LoadHook hook(LinkGridModel::backgroundBytes());
        const QByteArray bytes = bigText(breaks, extra);
        const QStringList expected = TextFile::splitLines(TextFile::decode(bytes));
        LinkGridModel model;
        model.setFileBytes(bytes);
        QCOMPARE(model.lineCount(), expected.size());
        QCOMPARE(model.lines(), expected);
        TestFolder folder;
        folder.write(QStringLiteral("big.dat"), bytes);
        const LinkText read = readLinkText(folder.file(QStringLiteral("big.dat")));
        model.clear();
        model.open(folder.file(QStringLiteral("big.dat")));
        model.waitForLoad();
        QCOMPARE(static_cast<qsizetype>(read.rows.size()), expected.size());
        QCOMPARE(model.lines(), expected);
        QCOMPARE(LinkGridModel::LoadHook::recounts(), 0);
        // The view is told of the rows in steps while the program waits.
        QTRY_COMPARE(model.rowCount(), expected.size());
        QCOMPARE(model.index(static_cast<int>(expected.size() - 1), 1).data().toString(),
                 QStringLiteral("line"));
    }

    // A big file's first lines are on show while the rest is read, then every row, empty until its line is
    // in place; the first rows stay as the view has them when the lines come, also when the whole file turns
    // out to be 8-bit text, whose lines are the same lines in other bytes. The line count comes before the
    // read and the breaks are counted piece by piece during it: with pieces of a few kilobytes, thousands of
    // pieces end on a CR, an LF or between the two, and the counts still fit.
    // clang-format off
    void firstLinesShowWhileTheRestIsRead_data()
    {
        QTest::addColumn<QByteArray>("breaks");
        QTest::addColumn<qsizetype>("piece");
        QTest::addColumn<QByteArray>("late");
        const QByteArray utf8("caf\xC3\xA9=http://late/");
        QTest::newRow("UTF-8 throughout") << QByteArray("\r\n") << qsizetype{0} << utf8;
        QTest::newRow("a Windows-1252 byte near the end")
            << QByteArray("\r\n") << qsizetype{0} << QByteArray("caf\xE9=http://late/");
        QTest::newRow("CR LF, small pieces") << QByteArray("\r\n") << qsizetype{4099} << utf8;
        QTest::newRow("lone CR, small pieces") << QByteArray("\r") << qsizetype{4097} << utf8;
        QTest::newRow("mixed, small pieces") << QByteArray("\r\n|\r|\n|\r\r\n|\n\n") << qsizetype{4093} << utf8;
    }
    // clang-format on
    void firstLinesShowWhileTheRestIsRead()
    {
        QFETCH(QByteArray, breaks);
        QFETCH(qsizetype, piece);
        QFETCH(QByteArray, late);
        // No byte-order mark: the late byte decides the encoding of the whole file.
        const QByteArray bytes = bigText(breaks, QByteArray("\xC3\xBC")).sliced(3) + "\r\n" + late;
        const QStringList expected = TextFile::splitLines(TextFile::decode(bytes));
        TestFolder folder;
        folder.write(QStringLiteral("big.dat"), bytes);
        QSemaphore firstLinesShown;
        // Never waits for ever: a failed check would else leave the reader stopped here.
        const LinkGridModel::LoadHook hook(
            0, [&] { firstLinesShown.tryAcquire(1, 10000); }, piece);
        LinkGridModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.open(folder.file(QStringLiteral("big.dat")));
        QCOMPARE(model.rowCount(), 0);
        QTRY_VERIFY(model.rowCount() > 100);
        QVERIFY(model.isLoading());
        const int first = model.rowCount();
        QVERIFY(first < expected.size());
        for (const int row : {0, 1, first - 1})
            QCOMPARE(model.index(row, 0).data().toString(), expected.at(row).section(QLatin1Char('='), 0, 0));
        const qsizetype resetsBefore = resets.size();
        firstLinesShown.release();
        // Every row, before the lines are in place.
        QTRY_COMPARE(model.rowCount(), expected.size());
        QVERIFY(model.isLoading());
        QVERIFY(!model.index(first, 0).data().isValid());
        model.waitForLoad();
        QCOMPARE(model.lines(), expected);
        QCOMPARE(LinkGridModel::LoadHook::recounts(), 0);
        QCOMPARE(resets.size(), resetsBefore);
        QTRY_COMPARE(model.rowCount(), expected.size());
        const int last = static_cast<int>(expected.size()) - 1;
        for (const int row : {0, first, last})
            QCOMPARE(model.index(row, 1).data().toString(), expected.at(row).section(QLatin1Char('='), 1));
    }

    // A category opened while another is still being read shows only its own lines: what the first read
    // hands over after it was dropped never reaches the grid.
    void twoBigCategoriesOpenedBackToBack()
    {
        TestFolder folder;
        const QByteArray first = bigText("\r\n", "");
        QByteArray second = first;
        second.replace("Name ", "Item ");
        folder.write(QStringLiteral("first.dat"), first);
        folder.write(QStringLiteral("second.dat"), second);
        QSemaphore handedOver;
        QSemaphore goOn;
        const LinkGridModel::LoadHook hook(0, [&] {
            handedOver.release();
            goOn.tryAcquire(1, 10000);
        });
        LinkGridModel model;
        model.open(folder.file(QStringLiteral("first.dat")));
        // The first read's first lines are on their way to the grid when the second category is opened.
        QVERIFY(handedOver.tryAcquire(1, 10000));
        model.open(folder.file(QStringLiteral("second.dat")));
        QVERIFY(handedOver.tryAcquire(1, 10000));
        goOn.release(2);
        QTRY_VERIFY(model.rowCount() > 0);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Item 0"));
        model.waitForLoad();
        QCOMPARE(model.lines(), TextFile::splitLines(TextFile::decode(second)));
    }

    // A command that needs the lines of a category still being read waits for them while the window goes
    // on answering its timers (and painting): the reader here goes on only once the window has answered.
    void aCommandWaitsForTheReadWhileTheWindowAnswers()
    {
        TestFolder folder;
        const QByteArray bytes = bigText("\r\n", "");
        folder.write(QStringLiteral("big.dat"), bytes);
        QSemaphore answered;
        const LinkGridModel::LoadHook hook(0, [&] { answered.tryAcquire(1, 10000); });
        LinkGridModel model;
        model.open(folder.file(QStringLiteral("big.dat")));
        int ticks = 0;
        QTimer tick;
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, this, [&] {
            if (ticks++ == 0)
                answered.release();
        });
        tick.start();
        QCOMPARE(model.lineCount(), TextFile::splitLines(TextFile::decode(bytes)).size());
        QVERIFY(ticks > 0);
    }

    // A file written while it is read is read again: the grid never shows half of the old file and half of
    // the new one. A file gone from its path meanwhile is an error, never an empty category.
    // clang-format off
    void aFileChangedDuringTheReadIsReadAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("rewritten in place, same size") << QStringLiteral("in place");
        QTest::newRow("replaced by another file") << QStringLiteral("replaced");
        QTest::newRow("removed") << QStringLiteral("removed");
    }
    // clang-format on
    void aFileChangedDuringTheReadIsReadAgain()
    {
        QFETCH(QString, change);
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("big.dat"));
        const QByteArray before = bigText("\r\n", "");
        QByteArray after = before;
        after.replace("Name ", "Item ");
        folder.write(QStringLiteral("big.dat"), before);
        {
            // Written a while ago, as a category being opened usually is.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
        }
        bool changed = false;
        const LinkGridModel::LoadHook hook(0, [&] {
            if (std::exchange(changed, true))
                return;
            if (change == QLatin1String("in place")) {
                QFile file(path);
                if (file.open(QIODevice::ReadWrite))
                    file.write(after);
            } else if (change == QLatin1String("replaced")) {
                TextFile::writeBytes(path, after);
            } else {
                QFile::remove(path);
            }
        });
        LinkGridModel model;
        model.open(path);
        if (change == QLatin1String("removed")) {
            try {
                model.waitForLoad();
                QFAIL("no error");
            } catch (const AppError& e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\"").arg(path)),
                         qPrintable(e.message()));
            }
            QCOMPARE(model.rowCount(), 0);
            return;
        }
        model.waitForLoad();
        QVERIFY(changed);
        QCOMPARE(model.lines(), TextFile::splitLines(TextFile::decode(after)));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Item 0"));
    }

    // Edits after a load keep every other line as it was, and the rows the view is told about.
    void editsAfterALoad()
    {
        LinkGridModel model;
        model.setFileBytes("A=a\r\nB=b\r\nC=c");
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.removeLine(1);
        model.appendLine(QStringLiteral("D=d\u00FC"));
        model.replaceLine(0, QStringLiteral("E=e"));
        QCOMPARE(model.lines(), (QStringList{"E=e", "C=c", QStringLiteral("D=d\u00FC")}));
        QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("d\u00FC"));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(changed.size(), 1);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.lines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkGridModel)
#include "tst_LinkGridModel.moc"
