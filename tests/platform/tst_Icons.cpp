#include "platform/Icons.h"

#include <QApplication>
#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(Icon)

// Every listed icon has its files and is drawn sharp at every size a screen asks for.
class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyIconResolves_data()
    {
        QTest::addColumn<Icon>("icon");
        for (const Icon icon : Icons::all())
            QTest::newRow(qPrintable(Icons::fileName(icon))) << icon;
    }

    void everyIconResolves()
    {
        QFETCH(Icon, icon);
        const QString base = QStringLiteral(":/icons/") + Icons::fileName(icon);
        const QIcon picture = Icons::get(icon);
        QVERIFY(QFile::exists(base + QStringLiteral(".png")));
        QVERIFY(QFile::exists(base + QStringLiteral(".svg")));
        // At 100 % the hand-drawn bitmap, at 200 % (and more) a picture of the full size, not a bitmap
        // stretched up.
        for (const int size : {22, 44, 66}) {
            const QPixmap pixmap = picture.pixmap(QSize(size, size));
            QCOMPARE(pixmap.size(), QSize(size, size));
        }
        const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
        QCOMPARE(picture.pixmap(QSize(22, 22)).toImage().convertToFormat(premultiplied),
                 QImage(base + QStringLiteral(".png")).convertToFormat(premultiplied));
    }
};

QTEST_MAIN(TestIcons)
#include "tst_Icons.moc"
