/*
 * Tests the encoder page through the Controls helper, which finds child widgets and clicks buttons
 * by object name. Each case fills the input memo txtED, clicks a button and reads the result memo
 * txtEDRes. The rows show btnEncode percent-encoding each line on its own and Button2 decoding
 * each line on its own, with every output line ending in a newline. Paste (BitBtn6) and copy
 * (button18) go through the application clipboard, so those tests set or overwrite it first.
 */
#include "common/PageDriver.h"
#include "platform/MemoLines.h"
#include "tools/EncoderPage.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>

class TestEncoderPage : public QObject
{
    Q_OBJECT

    struct Page : Controls
    {
        Page() : Controls(&page) {}
        // The input memo; txtEDRes below is the result memo that both buttons write to.
        QPlainTextEdit* txtED() { return control<QPlainTextEdit>(QStringLiteral("txtED")); }
        QPlainTextEdit* txtEDRes() { return control<QPlainTextEdit>(QStringLiteral("txtEDRes")); }
        EncoderPage page;
    };

private slots:
    // clang-format off
    void encodeDecode_data()
    {
        // The object name of the button to click, the text put in the input memo, and the expected
        // result memo text as read back by memoText.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        // Worked: the blank becomes %20 and the dot becomes %2E, the empty middle line stays
        // empty, and a newline follows the last line too.
        QTest::newRow("encode, empty middle line") << "btnEncode"
                                                   << "a b\n\nc.d"
                                                   << "a%20b\n\nc%2Ed\n";
        // %41 decodes to a capital A; the empty line between survives decoding just as it does
        // encoding.
        QTest::newRow("decode, empty middle line") << "Button2"
                                                   << "a%20b\n\n%41"
                                                   << "a b\n\nA\n";
        // Unlike any non-empty input, an empty memo gives an empty result with no trailing
        // newline.
        QTest::newRow("encode, empty memo") << "btnEncode"
                                            << ""
                                            << "";
        QTest::newRow("decode, empty memo") << "Button2"
                                            << ""
                                            << "";
        // The result equals the input here: the trailing empty line is kept as its own line, not
        // folded into the final newline.
        QTest::newRow("empty last line kept") << "btnEncode"
                                              << "x\n\n"
                                              << "x\n\n";
        QTest::newRow("lines encoded one by one") << "btnEncode"
                                                  << "a\nb"
                                                  << "a\nb\n";
        // A lone % at the end of a line is dropped and does not join the next line, which shows
        // each line is decoded separately.
        QTest::newRow("escape at a line end stays on its line") << "Button2"
                                                                << "ab%\ncd"
                                                                << "ab\ncd\n";
        // The character is encoded as its two UTF-8 bytes, each as its own escape.
        QTest::newRow("non-ASCII") << "btnEncode" << QStringLiteral("é") << "%C3%A9\n";
        QTest::newRow("non-breaking space is not a blank")
            << "btnEncode" << QStringLiteral("a\u00A0b") << "a%C2%A0b\n";
        // %E9 on its own is not valid UTF-8 yet still decodes to é, while %C3%A9 decodes as UTF-8;
        // the two lines give the same letter.
        QTest::newRow("decode of an 8-bit escape") << "Button2"
                                                   << "caf%E9\n%C3%A9" << QStringLiteral("café\né\n");
    }
    // clang-format on
    void encodeDecode()
    {
        QFETCH(QString, button);
        QFETCH(QString, input);
        QFETCH(QString, result);
        Page p;
        p.txtED()->setPlainText(input);
        // The result memo is filled beforehand so the compare proves a click replaces its content
        // rather than appending to it.
        p.txtEDRes()->setPlainText(QStringLiteral("old result\nlines"));
        p.click(button);
        QCOMPARE(memoText(p.txtEDRes()), result);
        // Neither button may touch the input memo.
        QCOMPARE(memoText(p.txtED()), input);
    }

    // A round trip: the encoded result is put back as input and decoded. The input mixes blanks,
    // non-ASCII letters, a character outside the basic plane, %, +, a tab and an empty line, and
    // the expected text gains one newline because each output line ends in one.
    void encodeThenDecodeGivesTheInputBack()
    {
        const QString input = QStringLiteral("https://example.org/a b?q=1&r=ü\n\n  Привет 😀 ~%+\ttab");
        Page p;
        p.txtED()->setPlainText(input);
        p.click(QStringLiteral("btnEncode"));
        p.txtED()->setPlainText(p.txtEDRes()->toPlainText());
        p.click(QStringLiteral("Button2"));
        QCOMPARE(p.txtEDRes()->toPlainText(), input + QLatin1Char('\n'));
    }

    // clang-format off
    void pasteReplacesTheInput_data()
    {
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("expected");
        // The expected text is both what goes on the clipboard and what the input memo must hold
        // after pasting; a cleared clipboard must leave the memo empty.
        QTest::newRow("text on the clipboard") << true << "http://a\nhttp://b";
        QTest::newRow("no text on the clipboard") << false << "";
    }
    // clang-format on
    void pasteReplacesTheInput()
    {
        QFETCH(bool, hasText);
        QFETCH(QString, expected);
        QClipboard* clipboard = QApplication::clipboard();
        if (hasText)
            clipboard->setText(expected);
        else
            clipboard->clear();
        Page p;
        p.txtED()->setPlainText(QStringLiteral("typed before"));
        // With the cursor at the start, a paste that merely inserted text would leave the earlier
        // text behind; the compare shows the whole input is replaced.
        p.txtED()->moveCursor(QTextCursor::Start);
        p.click(QStringLiteral("BitBtn6"));
        QCOMPARE(p.txtED()->toPlainText(), expected);
    }

    // clang-format off
    void copyPutsTheWholeResultOnTheClipboard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("copied");
        QTest::newRow("encoded lines") << "btnEncode"
                                       << "a b\nc"
                                       << "a%20b\nc\n";
        QTest::newRow("decoded non-breaking space")
            << "Button2" << "a%C2%A0b" << QStringLiteral("a\u00A0b\n");
    }
    // clang-format on
    void copyPutsTheWholeResultOnTheClipboard()
    {
        QFETCH(QString, button);
        QFETCH(QString, input);
        QFETCH(QString, copied);
        Page p;
        p.txtED()->setPlainText(input);
        p.click(button);
        // The clipboard is overwritten after the click so the compare proves button18 itself wrote
        // the result there.
        QApplication::clipboard()->setText(QStringLiteral("something else"));
        p.click(QStringLiteral("button18"));
        QCOMPARE(QApplication::clipboard()->text(), copied);
        // Copying also selects the whole result memo: the selection is as long as the memo's text.
        QCOMPARE(p.txtEDRes()->textCursor().selectedText().size(), p.txtEDRes()->toPlainText().size());
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestEncoderPage)
#include "tst_EncoderPage.moc"
