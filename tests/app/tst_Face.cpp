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
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>

namespace {

QString where(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QLatin1String(widget->metaObject()->className()) + QStringLiteral(" in ") +
           where(widget->parentWidget());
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

// How far apart two colours are: the sum of the differences of red, green, blue and opacity.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
           std::abs(qAlpha(a) - qAlpha(b));
}

// A change the eye cannot miss: about a third of the way from white to black.
constexpr int kClearChange = 200;

// The bounding box, in device pixels, of the pixels where two pictures of one size differ clearly.
QRect changedArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (distance(a.pixel(x, y), b.pixel(x, y)) >= kClearChange)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The drop-down as its style paints it (QComboBox::paintEvent), with the given caption.
QImage paintedDropDown(const QComboBox* combo, const QString& caption)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.currentText = caption;
    option.subControls = QStyle::SC_All;
    const qreal ratio = combo->devicePixelRatioF();
    QImage image(combo->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(combo->palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setPen(combo->palette().color(QPalette::Text));
    combo->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, combo);
    combo->style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, combo);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// What the style paints: the caption's pixels (where the picture with the caption differs from the one
// without) must hold the whole caption, and stay left of the arrow (whatever the empty drop-down paints
// inside its frame on the right half). An editable drop-down's typing box must stay left of the arrow.
void checkDropDown(const QComboBox* combo, QStringList& faults)
{
    const QImage bare = paintedDropDown(combo, QString());
    const qreal ratio = bare.devicePixelRatio();
    const int inset = qCeil(3 * ratio);
    const QRgb ground = bare.pixel(inset, bare.height() / 2);
    int arrow = bare.width() - inset;
    for (int x = bare.width() / 2; x < bare.width() - inset && arrow == bare.width() - inset; ++x)
        for (int y = inset; y < bare.height() - inset; ++y)
            if (distance(bare.pixel(x, y), ground) >= kClearChange / 4) {
                arrow = x;
                break;
            }
    if (combo->isEditable()) {
        const int box = qRound((combo->lineEdit()->geometry().right() + 1) * ratio);
        if (box > arrow)
            faults << QStringLiteral("%1: the typing box runs %2 px under the arrow")
                          .arg(where(combo))
                          .arg((box - arrow) / ratio);
        return;
    }
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const QRect painted = changedArea(bare, paintedDropDown(combo, text));
        const int whole = qFloor(combo->fontMetrics().boundingRect(text).width() * ratio) - qCeil(2 * ratio);
        if (painted.width() < whole || painted.right() >= arrow)
            faults << QStringLiteral("%1: \"%2\" is painted %3 px wide up to %4, needs %5 px left of %6")
                          .arg(where(combo), text)
                          .arg(painted.width() / ratio)
                          .arg((painted.right() + 1) / ratio)
                          .arg(whole / ratio)
                          .arg(arrow / ratio);
    }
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
    // A drop-down must show each entry whole, clear of its arrow.
    for (const QComboBox* combo : top->findChildren<QComboBox*>()) {
        if (shown(combo))
            checkDropDown(combo, faults);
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
    // A box of several lines takes no tab character: Tab goes on to the next control.
    for (QPlainTextEdit* box : top->findChildren<QPlainTextEdit*>()) {
        if (!shown(box) || !box->isEnabled())
            continue;
        const QString text = box->toPlainText();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
        if (QApplication::focusWidget() == box || box->toPlainText() != text)
            faults << where(box) + QStringLiteral(": Tab stays in the box");
        box->setPlainText(text);
    }
}

// The controls that take the focus by Tab, each with the part of it that a focus mark surrounds (device
// pixels of its own picture): the current tab of a tab bar, the whole of any other control. A web view
// draws the marks of its page itself.
QList<std::pair<QWidget*, QRect>> focusable(QWidget* top)
{
    QList<std::pair<QWidget*, QRect>> found;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->window() != top->window() || !shown(w) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
            qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        bool web = false;
        for (const QWidget* p = w; p && p != top; p = p->parentWidget())
            web = web || p->inherits("QWebEngineView") || p->inherits("QQuickWidget");
        if (web)
            continue;
        const qreal ratio = w->devicePixelRatioF();
        QRect part = w->rect();
        if (const auto* bar = qobject_cast<const QTabBar*>(w))
            part = bar->tabRect(bar->currentIndex());
        found.append({w, QRect(part.topLeft() * ratio, part.size() * ratio)});
    }
    return found;
}

// The control as the window shows it, on what lies behind it.
QImage picture(QWidget* w)
{
    QWidget* window = w->window();
    return window->grab(QRect(w->mapTo(window, QPoint()), w->size()))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Pixels that change clearly between two pictures of a control, inside its marked part.
int clearChanges(const QImage& a, const QImage& b, const QRect& part)
{
    int changed = 0;
    const QRect inside = part & a.rect() & b.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (distance(a.pixel(x, y), b.pixel(x, y)) >= kClearChange)
                ++changed;
    return changed;
}

// A mark the eye finds at once: about a line all round the marked part changes clearly (its corners may
// be rounded off).
bool marked(const QImage& without, const QImage& with, const QRect& part)
{
    return clearChanges(without, with, part) * 10 >= 19 * (part.width() + part.height());
}

// Moving by keyboard, the user sees which control takes the keys: its focus mark is not its look without
// the focus, and on a button that stays down, not the look of being down either.
void checkFocusMarks(QWidget* top, QStringList& faults)
{
    QWidget* const window = top->window();
    for (const auto& [w, part] : focusable(top)) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        const bool checkable = button && button->isCheckable() && !qobject_cast<QCheckBox*>(w) &&
                               !qobject_cast<QRadioButton*>(w);
        const bool wasDown = checkable && button->isChecked();
        // One button of a group that keeps one down is put up and down on its own for the pictures.
        QButtonGroup* const group = checkable ? button->group() : nullptr;
        const bool groupExclusive = group && group->exclusive();
        const bool autoExclusive = checkable && button->autoExclusive();
        if (group)
            group->setExclusive(false);
        if (checkable)
            button->setAutoExclusive(false);
        for (const bool down : checkable ? QList<bool>{false, true} : QList<bool>{false}) {
            if (checkable)
                button->setChecked(down);
            w->clearFocus();
            const QImage without = picture(w);
            w->setFocus(Qt::TabFocusReason);
            window->setAttribute(Qt::WA_KeyboardFocusChange);
            const QImage with = picture(w);
            w->clearFocus();
            if (!marked(without, with, part))
                faults << QStringLiteral("%1%2: no focus mark").arg(where(w), down ? " (down)" : "");
            if (checkable && down) {
                // The look of being down, against the focus mark of the button when it is up.
                button->setChecked(false);
                w->setFocus(Qt::TabFocusReason);
                const QImage focusedUp = picture(w);
                w->clearFocus();
                if (!marked(without, focusedUp, part))
                    faults << where(w) + QStringLiteral(": its focus mark looks like being down");
            }
        }
        if (checkable) {
            button->setChecked(wasDown);
            button->setAutoExclusive(autoExclusive);
        }
        if (group)
            group->setExclusive(groupExclusive);
    }
}

// An enabled picture has colour and full strength, as a disabled one has neither: its pixels are clearly
// coloured on average (saturation times value), and the two looks differ clearly on average.
void checkPictureLooks(const QWidget* top, QStringList& faults)
{
    for (const QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
        if (!shown(button) || button->icon().isNull())
            continue;
        const qreal ratio = button->devicePixelRatioF();
        const auto look = [&](QIcon::Mode mode) {
            return button->icon()
                .pixmap(button->iconSize(), ratio, mode)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32);
        };
        const QImage normal = look(QIcon::Normal);
        const QImage disabled = look(QIcon::Disabled);
        int drawn = 0;
        qreal colour = 0;
        qint64 apart = 0;
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x) {
                const QColor c = normal.pixelColor(x, y);
                if (c.alpha() < 128)
                    continue;
                ++drawn;
                colour += c.hsvSaturationF() * c.valueF();
                apart += distance(normal.pixel(x, y), disabled.pixel(x, y));
            }
        if (drawn == 0 || colour < drawn * 0.12 || apart < drawn * 160)
            faults << QStringLiteral("%1: its picture reads as disabled (colour %2, %3 apart)")
                          .arg(where(button))
                          .arg(drawn ? colour / drawn : 0, 0, 'f', 3)
                          .arg(drawn ? apart / drawn : 0);
    }
}

// A picture is drawn for the screen it is on, never blown up from a smaller one.
void checkSharpPictures(const QWidget* top, QStringList& faults)
{
    for (const QLabel* label : top->findChildren<QLabel*>()) {
        if (!shown(label) || label->pixmap().isNull())
            continue;
        const QSize room = label->hasScaledContents() ? label->contentsRect().size()
                                                      : label->pixmap().deviceIndependentSize().toSize();
        const QSize needed = room * label->devicePixelRatioF();
        const QSize has = label->pixmap().size();
        if (has.width() < needed.width() || has.height() < needed.height())
            faults << QStringLiteral("%1: a picture of %2x%3 shown on %4x%5 pixels")
                          .arg(where(label))
                          .arg(has.width())
                          .arg(has.height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
}

// A box for typing shows a fair part of what is typed: ten average letters at least.
void checkTypingRoom(const QWidget* top, QStringList& faults)
{
    for (const QLineEdit* box : top->findChildren<QLineEdit*>()) {
        if (!shown(box) || box->isReadOnly() || qobject_cast<QComboBox*>(box->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            continue;
        const int needed = 10 * box->fontMetrics().averageCharWidth();
        if (box->width() < needed)
            faults
                << QStringLiteral("%1: %2 px wide, needs %3").arg(where(box)).arg(box->width()).arg(needed);
    }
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
    // The keyboard's checks need the window active. Taking the focus runs what a user's Tab would run
    // (a grid chooses its first row); boxes that may raise are answered.
    Dialogs::Responder responder;
    top->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(top->window()))
        return {where(top->window()) + QStringLiteral(": never became active")};
    checkCaptions(top, faults);
    checkTab(top, faults);
    checkIcons(top, faults);
    checkPictureLooks(top, faults);
    checkSharpPictures(top, faults);
    checkTypingRoom(top, faults);
    checkDisabledBoxes(top, faults);
    checkFocusMarks(top, faults);
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    // QUORREL_FACE_SHOTS=<folder> keeps a picture of each page and window there, to look at.
    if (!qEnvironmentVariableIsEmpty("QUORREL_FACE_SHOTS"))
        top->grab().save(qEnvironmentVariable("QUORREL_FACE_SHOTS") + QLatin1Char('/') + top->objectName() +
                         QStringLiteral(".png"));
    return faults;
}

} // namespace

// Every page and window at its own size: captions have their room, Tab leaves the grids and the boxes of
// several lines, every picture is there at twice its size and reads as enabled when it is, and a box
// that cannot be used looks so. The keyboard's focus shows on every control that takes it.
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
        // The link reference page has no database in the test folder and says so in a box.
        Dialogs::Responder responder;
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
        for (QToolButton* button :
             child<QWidget>(window.get(), QStringLiteral("Panel3"))->findChildren<QToolButton*>()) {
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

    // The version stands apart from the title beside it.
    void versionApartFromTheTitle()
    {
        const auto* title = child<QLabel>(window.get(), QStringLiteral("title"));
        const auto* version = child<QLabel>(window.get(), QStringLiteral("lu"));
        const int titleEnd =
            title->x() + title->contentsRect().left() + title->fontMetrics().horizontalAdvance(title->text());
        const int versionStart = version->x() + version->contentsRect().left();
        QVERIFY2(versionStart - titleEnd >= version->fontMetrics().averageCharWidth(),
                 qPrintable(QStringLiteral("%1 px apart").arg(versionStart - titleEnd)));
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
