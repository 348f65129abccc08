#include "app/Quorrex_main.h"
#include "common/TestSupport.h"
#include "exports/Quorrex_BE.h"
#include "exports/Quorrex_BNS.h"
#include "exports/Quorrex_GS.h"
#include "platform/Dialogs.h"
#include "platform/PageControl.h"
#include "store/LinkStore.h"
#include "store/Quorrex_Rec.h"
#include "support/Donate_Main.h"
#include "support/Quorrex_About.h"
#include "support/UpdateChecker_Main.h"
#include "tools/ServiceAccounts.h"
#include "tools/ServiceAccountsDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>

namespace {

QString where(const QWidget* widget)
{
    return widget->objectName();
}

bool shown(const QWidget* widget)
{
    return widget->isVisibleTo(widget->window()) && widget->width() > 0;
}

// A tool button without a picture shows its caption instead.
bool pictureOnly(const QAbstractButton* button)
{
    const auto* tool = qobject_cast<const QToolButton*>(button);
    return tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull();
}

// A push button draws its caption centred over its whole face; it is cut when wider than the face
// inside the frame. Other buttons measure what they need themselves.
int neededWidth(const QAbstractButton* button)
{
    if (!qobject_cast<const QPushButton*>(button))
        return button->sizeHint().width();
    const QRect text = button->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, button->text());
    const int picture = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return text.width() + picture + 4;
}

void checkCaptions(const QWidget* top, QStringList& faults)
{
    for (const QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
        if (!shown(button) || button->text().isEmpty() || pictureOnly(button))
            continue;
        const QSize needed(neededWidth(button), button->sizeHint().height());
        if (needed.width() > button->width() || needed.height() > button->height())
            faults << QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                          .arg(where(button), button->text())
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(button->width())
                          .arg(button->height());
    }
    for (const QLabel* label : top->findChildren<QLabel*>()) {
        if (!shown(label) || label->wordWrap() || label->text().isEmpty())
            continue;
        if (label->sizeHint().width() > label->width())
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                          .arg(where(label), label->text())
                          .arg(label->sizeHint().width())
                          .arg(label->width());
    }
    // A drop-down cuts an entry wider than its field to "…".
    for (const QComboBox* combo : top->findChildren<QComboBox*>()) {
        if (!shown(combo))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int field =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i) {
            const int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (needed > field)
                faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                              .arg(where(combo), combo->itemText(i))
                              .arg(needed)
                              .arg(field);
        }
    }
    for (const QHeaderView* header : top->findChildren<QHeaderView*>()) {
        if (!shown(header) || header->orientation() != Qt::Horizontal)
            continue;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const int needed = header->sectionSizeHint(i);
            const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
            if (needed > header->sectionSize(i))
                faults << QStringLiteral("%1: column \"%2\" needs %3 px, has %4")
                              .arg(where(header->parentWidget()), title)
                              .arg(needed)
                              .arg(header->sectionSize(i));
        }
    }
}

void checkTab(const QWidget* top, QStringList& faults)
{
    for (const QAbstractItemView* view : top->findChildren<QAbstractItemView*>())
        if (view->tabKeyNavigation())
            faults << where(view) + QStringLiteral(": Tab moves inside the grid");
}

void checkIcons(const QWidget* top, QStringList& faults)
{
    for (const QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
        if (!shown(button) || (button->icon().isNull() && !button->text().isEmpty()))
            continue;
        if (button->icon().pixmap(button->iconSize()).isNull())
            faults << where(button) + QStringLiteral(": no picture");
    }
}

// The background just inside the frame, where no text is drawn.
QRgb innerPixel(QWidget* box)
{
    const QImage image = box->grab().toImage();
    return image.pixel(image.width() / 2, 3);
}

void checkDisabledBoxes(QWidget* top, QStringList& faults)
{
    QList<QWidget*> boxes;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            boxes << w;
    for (QWidget* box : boxes) {
        if (!shown(box) || box->isEnabled() || !box->parentWidget()->isEnabled() || box->height() < 8)
            continue;
        const QRgb disabled = innerPixel(box);
        box->setEnabled(true);
        const QRgb enabled = innerPixel(box);
        box->setEnabled(false);
        if (disabled == enabled)
            faults << where(box) + QStringLiteral(": looks the same disabled and enabled");
    }
}

QStringList faultsOf(QWidget* top)
{
    QStringList faults;
    checkCaptions(top, faults);
    checkTab(top, faults);
    checkIcons(top, faults);
    checkDisabledBoxes(top, faults);
    // QUORREL_FACE_SHOTS=<folder> keeps a picture of each page and window there, to look at.
    if (!qEnvironmentVariableIsEmpty("QUORREL_FACE_SHOTS"))
        top->grab().save(qEnvironmentVariable("QUORREL_FACE_SHOTS") + QLatin1Char('/') + top->objectName() +
                         QStringLiteral(".png"));
    return faults;
}

} // namespace

// Every page and window at its own size: captions have their room, Tab leaves the grids, every picture
// is there at twice its size, and a box that cannot be used looks so.
class TestFace : public QObject
{
    Q_OBJECT

    TestFolder folder;
    std::unique_ptr<TQrel> window;

private slots:
    void initTestCase()
    {
        setUpApplication(*qApp);
        folder.writeLines(QStringLiteral("Category.dat"), {QStringLiteral("News"), QStringLiteral("Work")});
        folder.writeLines(QStringLiteral("Link/News.dat"), {QStringLiteral("Example=http://example.org/")});
        window = std::make_unique<TQrel>(nullptr, folder.path());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void pages_data()
    {
        QTest::addColumn<QString>("sheet");
        for (QWidget* page : window->pages()->pages())
            QTest::newRow(qPrintable(page->objectName())) << page->objectName();
    }

    void pages()
    {
        QFETCH(QString, sheet);
        QWidget* page = window->sheet(sheet);
        window->pages()->setActivePage(page);
        QCoreApplication::processEvents();
        const QStringList faults = faultsOf(page);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The window's frame with each page button down in turn.
    void mainWindow()
    {
        // The link reference page has no database in the test folder and says so in a box.
        Dialogs::Responder responder;
        for (QToolButton* button : window->findChildren<QToolButton*>()) {
            if (!button->property("Tag").isValid())
                continue;
            button->click();
            QCoreApplication::processEvents();
            const QStringList faults = faultsOf(window.get());
            QVERIFY2(faults.isEmpty(), qPrintable(button->objectName() + QLatin1String(" down:\n") +
                                                  faults.join(QLatin1Char('\n'))));
        }
    }

    void windows_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"TfrmRec", "TfrmBNS", "TfrmQuorrexBE", "TfrmGS", "TfrmKVAbout", "TfrmDonate",
                                 "TfrmUCheck", "ServiceAccountsDialog"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void windows()
    {
        QFETCH(QString, name);
        MemoryAccountStore accounts;
        const QStringList categories{QStringLiteral("News"), QStringLiteral("Work")};
        const std::map<QString, std::function<QWidget*()>> open{
            {QStringLiteral("TfrmRec"), [&] { return new TfrmRec(LinkStore(folder.path()), window.get()); }},
            {QStringLiteral("TfrmBNS"), [] { return new TfrmBNS; }},
            {QStringLiteral("TfrmQuorrexBE"),
             [&] { return new TfrmQuorrexBE(categories, categories.front(), window.get()); }},
            {QStringLiteral("TfrmGS"),
             [] { return new TfrmGS({QStringLiteral("Example=http://example.org/")}); }},
            {QStringLiteral("TfrmKVAbout"), [] { return new TfrmKVAbout(nullptr, MakerSettings{}); }},
            {QStringLiteral("TfrmDonate"), [] { return new TfrmDonate(nullptr, MakerSettings{}); }},
            {QStringLiteral("TfrmUCheck"), [] { return new TfrmUCheck(nullptr, MakerSettings{}); }},
            {QStringLiteral("ServiceAccountsDialog"), [&] { return new ServiceAccountsDialog(accounts); }},
        };
        std::unique_ptr<QWidget> top(open.at(name)());
        top->show();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
        top->setObjectName(name);
        const QStringList faults = faultsOf(top.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Tab goes from the URL box to the grid past the text buttons only, and on out of the grid.
    void tabPassesThePictureButtons()
    {
        window->pages()->setActivePage(window->sheet(QStringLiteral("KVSht")));
        // With a link current, so that the picture buttons are enabled.
        QVERIFY(window->showCategory(QStringLiteral("News")));
        QVERIFY(window->selectShownLine(QStringLiteral("Example=http://example.org/")));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QWidget* const grid = child<QWidget>(window.get(), QStringLiteral("lstLink"));
        child<QWidget>(window.get(), QStringLiteral("txtLink"))->setFocus();
        QStringList path;
        for (int press = 0; press < 30 && QApplication::focusWidget() != grid; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            path << QApplication::focusWidget()->objectName();
            QVERIFY2(!qobject_cast<QToolButton*>(QApplication::focusWidget()), qPrintable(path.join(u' ')));
        }
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);
    }

    // The service buttons of the library page stand in the order the services are known by.
    void libraryServiceButtonsInOrder()
    {
        QWidget* page = window->sheet(QStringLiteral("KVSht"));
        window->pages()->setActivePage(page);
        int left = -1;
        for (const char* name : {"btnConvert", "btnWTI", "btnTranslate", "btnSearch", "btnView", "btnQR",
                                 "btnshorten", "btnBnS", "btnSTL"}) {
            const QWidget* button = child<QWidget>(page, QLatin1String(name));
            QVERIFY2(button->x() > left, name);
            left = button->x();
        }
    }
};

QTEST_MAIN(TestFace)
#include "tst_Face.moc"
