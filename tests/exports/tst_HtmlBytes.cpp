#include "common/TestSupport.h"
#include "exports/HtmlBytes.h"

class TestHtmlBytes : public QObject
{
    Q_OBJECT

private slots:
    // The big exports escape as the small ones do (QString::toHtmlEscaped), whichever form the text
    // comes in.
    // clang-format off
    void escapesAsQtDoes_data()
    {
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("nothing to escape") << "plain text, 100% sure";
        QTest::newRow("the four") << "a&b<c>d\"e";
        QTest::newRow("apostrophe stays") << "it's";
        QTest::newRow("entities escaped again") << "&amp;&#39;";
        QTest::newRow("non-ASCII beside markup") << QString::fromUtf8("Caf\xc3\xa9 <\xe2\x82\xac> \xf0\x9f\x98\x80&");
        QTest::newRow("empty") << "";
        // clang-format on
    }
    // clang-format on

    void escapesAsQtDoes()
    {
        QFETCH(QString, text);
        const QByteArray expected = text.toHtmlEscaped().toUtf8();
        HtmlBytes fromText;
        fromText.appendEscaped(QStringView(text));
        QCOMPARE(fromText.bytes(), expected);
        HtmlBytes fromUtf8;
        fromUtf8.appendEscaped(QByteArrayView(text.toUtf8()));
        QCOMPARE(fromUtf8.bytes(), expected);
    }
};

QTEST_GUILESS_MAIN(TestHtmlBytes)
#include "tst_HtmlBytes.moc"
