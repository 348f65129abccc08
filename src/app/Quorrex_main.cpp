/*
 * Builds and runs a main window. The constructor settles the data folder, starts reading the
 * category list, builds the pages and status bar, wires the buttons and a one-second status timer,
 * and then runs FormCreate, which reads the copy and move targets from the settings and loads the
 * category list. FormActivate runs on the first showing, on a return from another visible main
 * window (judged from the focus history that trackFocus keeps), and when a modal window this one
 * owns comes to an end. The first window built is published as Qrel and as the host's first window
 * for as long as it exists. Most remaining methods forward to the library page or the page
 * control.
 */
#include "app/Quorrex_main.h"

#include "app/PageWiring.h"
#include "app/StatusText.h"
#include "exports/MyLinksPage.h"
#include "platform/FileDrop.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/IniFile.h"
#include "platform/Modal.h"
#include "platform/PageControl.h"
#include "platform/Shell.h"
#include "platform/SystemInfo.h"
#include "platform/UserRegistry.h"
#include "platform/WidgetEvents.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibrary.h"
#include "store/LinkLibraryPage.h"
#include "store/Settings.h"
#include "support/ContributorPage.h"
#include "support/MoreSoftwarePage.h"
#include "support/SupportCommands.h"
#include "support/SupportPage.h"
#include "support/SupportPrompt.h"
#include "support/SupportUi.h"
#include "tools/EncoderPage.h"
#include "tools/ImageLinkPage.h"
#include "tools/LinkExtractorPage.h"
#include "tools/LinkReferencePage.h"
#include "tools/LinkSearcherPage.h"
#include "tools/LinkShortenerPage.h"
#include "tools/MassLauncherPage.h"
#include "tools/OtherServicesPage.h"
#include "tools/SynchronizerPage.h"
#include "ui_Quorrex_main.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <exception>

// The first main window built, or null. Windows opened later by IconDblClick never replace it
// while it exists.
TQrel* Qrel = nullptr;

namespace {

// Shown in the cpr label by FormCreate.
const QString kOwnerLine = QStringLiteral("Bookmark manager - free software");

// The window that had the focus before the one that has it now (null focus changes skipped), so that
// activation can tell the user coming back from another main window from coming back from another program.
QPointer<QWindow> g_lastFocus;
QPointer<QWindow> g_previousFocus;

// Runs on every focusWindowChanged. A null window or a repeat of the current one is skipped, so
// after focus goes A, B, null, B the history still reads previous A, last B.
void trackFocus(QWindow* window)
{
    if (!window || window == g_lastFocus)
        return;
    g_previousFocus = g_lastFocus;
    g_lastFocus = window;
}

} // namespace

// An empty dataFolder falls back to the executable's folder. The path is cleaned and always ends
// in one slash, so "/data/x/./" becomes "/data/x/" and file names can be appended directly.
TQrel::TQrel(QWidget* parent, const QString& dataFolder)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TQrel>()), m_linkLibrary(new LinkLibrary(this))
{
    // Only the first window registers itself here, and the destructor undoes it only for that
    // window.
    if (!Qrel) {
        Qrel = this;
        MainWindowHost::setFirst(this);
    }
    // A window given a parent would otherwise be a child widget inside that parent; this flag
    // keeps it a separate top-level window.
    if (parent)
        setWindowFlag(Qt::Window);
    m_programFolder = dataFolder.isEmpty() ? QCoreApplication::applicationDirPath() : dataFolder;
    m_programFolder = QDir::cleanPath(m_programFolder) + QLatin1Char('/');
    // A long category list is read and sorted while the window is built.
    m_linkLibrary->prefetchCategoryList(m_programFolder);

    // The pictures and the skin live in the static library's resources.
    Q_INIT_RESOURCE(quorrel);
    // Must run before any m_ui widget is touched below.
    m_ui->setupUi(this);
    // Keeps minimize and drops maximize; together with the fixed size, the window cannot be
    // resized.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    setFixedSize(906, 651);
    // Centres the window on the primary screen's usable area; with no screen, Qt's own placement
    // stands.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Icons::showPicture(m_ui->Icon, Icons::logo(), m_ui->Icon->maximumSize());
    setWindowIcon(Icons::logo());
    m_ui->btnHome->setIcon(Icons::get(Icon::Home));
    m_ui->btnAbout->setIcon(Icons::get(Icon::About));
    m_ui->btnUpdate->setIcon(Icons::get(Icon::Update));
    m_ui->btnDonate->setIcon(Icons::get(Icon::Donate));
    m_ui->SpeedButton1->setIcon(Icons::get(Icon::Donate));
    m_ui->sbMore->setIcon(Icons::get(Icon::More));

    // The maker's home page (maker.ini): the last panel of the status bar and the My Links page's header
    // show it, and nothing where none is set.
    const QString homePage = SupportUi::maker().homePage;
    // Must come before setHomePage and connectHandlers, because it sets m_myLinks, m_launcher and
    // m_extractor, which they use.
    createPages();
    m_myLinks->setHomePage(homePage);
    createStatusBar(homePage);
    connectHandlers();

    // Every second, Timer1Timer refreshes the first three status panels.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded(this, &TQrel::Timer1Timer));
    Timer1->start();

    // A function-local static initialises once per process, so trackFocus is connected a single
    // time however many main windows are built.
    static const bool tracking = [] {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &trackFocus);
        return true;
    }();
    Q_UNUSED(tracking);

    // Runs last, once the pages, status bar and handlers all exist; anything FormCreate throws,
    // including a rethrown settings failure, goes to runGuarded.
    runGuarded([this] { FormCreate(); });
}

// Sets the names used for application identity and applies the stylesheet from resources; if the
// resource cannot be opened, the default style stays.
void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Quorrel"));
    QApplication::setOrganizationName(QStringLiteral("Dorvex"));
    Q_INIT_RESOURCE(quorrel);
    QFile skin(QStringLiteral(":/skin.qss"));
    if (skin.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(skin.readAll()));
}

// Destroying a later window leaves Qrel and the host's first window untouched.
TQrel::~TQrel()
{
    if (Qrel == this) {
        Qrel = nullptr;
        MainWindowHost::setFirst(nullptr);
    }
}

// Wraps content in a margin-free sheet whose object name is what sheet() looks up, then appends it
// to the page control. Null content gives an empty sheet, as ShoterSht has.
QWidget* TQrel::addSheet(const QString& name, const QString& caption, QWidget* content)
{
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    m_ui->PageControl1->addPage(sheet, caption);
    return sheet;
}

// The fifteen pages in page order. Each tool fills its own sheet.
void TQrel::createPages()
{
    // Every page built here shares the same library, clipboard targets and host (this window).
    const PageContext context{m_linkLibrary, &m_clipboard, this};
    m_library = new LinkLibraryPage(context);
    wireLibraryPage(*m_library, context);
    addSheet(QStringLiteral("KVSht"), QStringLiteral("Quorrel"), m_library);
    addSheet(QStringLiteral("LSSht"), QStringLiteral("Link Searcher"),
             m_searcher = new LinkSearcherPage(context));
    addSheet(QStringLiteral("LESht"), QStringLiteral("Link Extractor"),
             m_extractor = new LinkExtractorPage(context));
    addSheet(QStringLiteral("shtGILE"), QStringLiteral("Google Image Link Extractor"),
             m_imageLinks = new ImageLinkPage);
    addSheet(QStringLiteral("LSyncSht"), QStringLiteral("Link Synchronizer"), new SynchronizerPage(context));
    addSheet(QStringLiteral("shtML"), QStringLiteral("My Links"), m_myLinks = new MyLinksPage(context));
    addSheet(QStringLiteral("T1Sht"), QStringLiteral("Link Shortener"), new LinkShortenerPage);
    addSheet(QStringLiteral("T3Sht"), QStringLiteral("Link Encoder && Decoder"), m_encoder = new EncoderPage);
    addSheet(QStringLiteral("T2Sht"), QStringLiteral("Mass Link Launcher"),
             m_launcher = new MassLauncherPage);
    addSheet(QStringLiteral("ShoterSht"), QStringLiteral("Link Shoter"), nullptr);
    addSheet(QStringLiteral("LRSht"), QStringLiteral("Link Reference"),
             m_linkRef = new LinkReferencePage(m_programFolder));
    addSheet(QStringLiteral("SupSht"), QStringLiteral("Support Us!"), new SupportPage);
    addSheet(QStringLiteral("shtMore"), QStringLiteral("More Software"), m_more = new MoreSoftwarePage);
    addSheet(QStringLiteral("shtContrib"), QStringLiteral("Contributor List"), new ContributorPage);
    auto* other = new OtherServicesPage;
    wireOtherServicesPage(*other);
    addSheet(QStringLiteral("shtOther"), QStringLiteral("OTHER"), other);
}

void TQrel::createStatusBar(const QString& homePage)
{
    // The panels are memory, power, uptime and home page, in that order; Timer1Timer writes to
    // indices 0 to 2.
    static const int widths[4] = {150, 90, 450, 50};
    const QString texts[4] = {QStringLiteral("Memory Usage : 100%"), QStringLiteral("Power : 100%"),
                              QStringLiteral("System Uptime : -"), homePage};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(m_ui->SB);
        // The home page comes from a file the user may replace: shown as written, never as markup.
        panel->setTextFormat(Qt::PlainText);
        panel->setText(texts[i]);
        panel->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Only the home-page panel gets stretch 1, so it takes up the space left in the bar.
        m_ui->SB->addWidget(panel, i == 3 ? 1 : 0);
        m_panels[i] = panel;
    }
    // setFixedWidth pinned its maximum at 50; lifting the maximum lets the stretch widen it, while
    // 50 stays the minimum.
    m_panels[3]->setMinimumWidth(widths[3]);
    m_panels[3]->setMaximumWidth(QWIDGETSIZE_MAX);
}

void TQrel::connectHandlers()
{
    // The eight speed buttons form one exclusive group, so one stays checked. Each click passes
    // the button to spdKVClick, which reads its Tag property to choose the page group.
    QToolButton* const pageButtons[] = {m_ui->SpeedButton1, m_ui->spdKV,      m_ui->spdLS,    m_ui->spdLE,
                                        m_ui->spdLSync,     m_ui->spdLinkRef, m_ui->spdTools, m_ui->sbMore};
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QToolButton* button : pageButtons) {
        group->addButton(button);
        connect(button, &QToolButton::clicked, this, guarded([this, button] { spdKVClick(button); }));
    }
    connect(m_ui->btnUpdate, &QAbstractButton::clicked, this,
            guarded([this] { SupportCommands::btnUpdateClick(this, m_ui->lu->text()); }));
    connect(m_ui->btnAbout, &QAbstractButton::clicked, this,
            guarded([this] { SupportCommands::btnAboutClick(this); }));
    connect(m_ui->btnDonate, &QAbstractButton::clicked, this,
            guarded([this] { SupportCommands::Button1Click22(this); }));
    connect(m_ui->btnHome, &QAbstractButton::clicked, this,
            guarded([this] { SupportCommands::btnHomeClick(m_ui->btnHome); }));
    SupportCommands::setUpHomeButton(m_ui->btnHome);
    // Double-clicking lu opens the data folder; double-clicking the logo opens another main
    // window.
    WidgetEvents::onEvent(m_ui->lu, QEvent::MouseButtonDblClick, [this] { luDblClick(); });
    WidgetEvents::onEvent(m_ui->Icon, QEvent::MouseButtonDblClick, [this] { IconDblClick(); });
    // A click in the launcher's list recomputes the extractor page's enabling.
    connect(m_launcher, &MassLauncherPage::linkListClicked, this,
            guarded([this] { m_extractor->RadioButton1Click(); }));
    // A modal window or box opened over this window (or over none, for the first window) has closed.
    connect(ModalEvents::instance(), &ModalEvents::ended, this, [this](QWidget* owner) {
        // Only the window that owned the modal, or the first window when the modal had no owner,
        // runs FormActivate. Modal endings are handled here, not in event().
        if (owner == this || (!owner && Qrel == this))
            runGuarded([this] { FormActivate(); });
    });
}

void TQrel::FormCreate()
{
    m_ui->SpeedButton1->setToolTip(QStringLiteral("We need your Support to\n         \"Stay Alive\""));
    // Both the launcher's link list and the encoder's drop target accept file drops through the
    // launcher's dropMLL.
    m_launcher->dropMLL()->registerControl(m_launcher->linkList());
    m_launcher->dropMLL()->registerControl(m_encoder->dropTarget());

    PageControl* pc = m_ui->PageControl1;
    // Hides every tab so that pages are chosen through the speed buttons; showPageGroup reveals
    // tabs only for groups with more than one page.
    for (QWidget* page : pc->pages())
        pc->setTabVisible(page, false);
    pc->setActivePage(sheet(QStringLiteral("KVSht")));

    // Two-line captions: Qt breaks a caption at a line feed.
    m_ui->spdKV->setText(QStringLiteral("Quorrel"));
    m_ui->spdLS->setText(QStringLiteral("Link \nSearcher"));
    m_ui->spdLE->setText(QStringLiteral("Link \nExtractor"));
    m_ui->spdLSync->setText(QStringLiteral("Link \nSynchronizer"));
    m_ui->spdLinkRef->setText(QStringLiteral("Link \nReference"));

    // Cleared first, so a failed settings read leaves both targets empty rather than stale.
    m_clipboard.LastCopyTo.clear();
    m_clipboard.LastMoveTo.clear();

    // Without this entry creation stops: the window opens with no data folder.
    UserRegistry::writeString(QStringLiteral("Software\\Dorvex"), QStringLiteral("28"),
                              QCoreApplication::applicationFilePath());

    // An exception from the settings read or the category load is held so the title, owner line
    // and support window are still set up. It is rethrown at the end to runGuarded.
    std::exception_ptr failure;
    try {
        const LinkStore store(m_programFolder);
        IniFile settings(store.settingsPath());
        m_clipboard.LastCopyTo = settings.readString(Settings::kCM2, Settings::kCopy);
        m_clipboard.LastMoveTo = settings.readString(Settings::kCM2, Settings::kMove);
        // DataPath is set only after both settings reads have succeeded, and it is set before the
        // library and image-links page are given it.
        DataPath = m_programFolder;
        m_linkLibrary->setDataFolder(DataPath);
        m_imageLinks->setDataPath(DataPath);
        m_library->loadCategoryList();
    } catch (...) {
        failure = std::current_exception();
    }

    m_ui->title->setText(QStringLiteral("Quorrel"));
    m_ui->cpr->setText(kOwnerLine);
    // The support window opens even after a failed read; the read's error is shown after it.
    if (SupportPrompt::shouldShowSupportAtStart())
        SupportCommands::Button1Click22(this);
    if (failure)
        std::rethrow_exception(failure);
}

bool TQrel::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Modal windows announce their end themselves; here the first showing and a return from another
        // main window of the program.
        QWindow* previous = g_lastFocus == windowHandle() ? g_previousFocus.data() : g_lastFocus.data();
        bool fromOtherMainWindow = false;
        if (previous && previous != windowHandle()) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // Only a visible TQrel counts; a dialog or a hidden main window leaves
                // fromOtherMainWindow false.
                if (top->windowHandle() == previous && qobject_cast<TQrel*>(top) && top->isVisible())
                    fromOtherMainWindow = true;
            }
        }
        // m_shownOnce guarantees that the very first activation always runs FormActivate.
        const bool first = !m_shownOnce;
        m_shownOnce = true;
        if (first || fromOtherMainWindow)
            runGuarded([this] { FormActivate(); });
    }
    return QMainWindow::event(event);
}

void TQrel::FormActivate()
{
    // FormActivate refills the My Links categories, reloads the image-links help and rebuilds the
    // More Software list from the current title text.
    ++m_activations;
    m_myLinks->refillCategories();
    m_imageLinks->loadHelp();
    m_more->FillMore(m_ui->title->text());
}

void TQrel::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base class accepts the close, so the My Links export ends before
    // the window goes.
    runGuarded([this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

// A running My Links export is cancelled and waited for before the window goes.
void TQrel::FormClose()
{
    m_myLinks->FormClose();
}

void TQrel::spdKVClick(QObject* Sender)
{
    // A null sender is ignored. The Tag value is cast to a PageGroup; a value that matches no case
    // hides all tabs and changes no page.
    if (Sender)
        showPageGroup(static_cast<PageGroup>(Sender->property("Tag").toInt()));
}

// Hides every tab, checks the speed button whose Tag equals the group, then shows the group's
// sheets. Single-page groups only switch the active page; Extractors shows two tabs and opens the
// first; Tools shows five tabs but leaves the active page as it was.
void TQrel::showPageGroup(PageGroup group)
{
    PageControl* pc = m_ui->PageControl1;
    for (QWidget* page : pc->pages())
        pc->setTabVisible(page, false);
    const auto show = [this, pc](const char* name) { pc->setActivePage(sheet(QLatin1String(name))); };
    const auto showTab = [this, pc](const char* name) {
        pc->setTabVisible(sheet(QLatin1String(name)), true);
    };
    QToolButton* const buttons[] = {m_ui->SpeedButton1, m_ui->spdKV,      m_ui->spdLS,    m_ui->spdLE,
                                    m_ui->spdLSync,     m_ui->spdLinkRef, m_ui->spdTools, m_ui->sbMore};
    for (QToolButton* button : buttons) {
        if (button->property("Tag").toInt() == static_cast<int>(group))
            button->setChecked(true);
    }
    switch (group) {
    case PageGroup::Library:
        show("KVSht");
        break;
    case PageGroup::Searcher:
        show("LSSht");
        break;
    case PageGroup::Extractors:
        showTab("LESht");
        showTab("shtGILE");
        show("LESht");
        break;
    case PageGroup::Synchronizer:
        show("LSyncSht");
        break;
    case PageGroup::Tools:
        for (const char* name : {"shtML", "T1Sht", "T2Sht", "T3Sht", "shtOther"})
            showTab(name);
        break;
    case PageGroup::LinkReference:
        show("LRSht");
        // The reference page is told to open only after its sheet has become active.
        m_linkRef->openPage();
        break;
    case PageGroup::Support:
        show("SupSht");
        break;
    case PageGroup::MoreSoftware:
        show("shtMore");
        break;
    }
}

void TQrel::Timer1Timer()
{
    // Only panels 0 to 2 change here; the home-page panel keeps the text createStatusBar gave it.
    const int charge = SystemInfo::batteryCharge();
    const int load = SystemInfo::memoryLoad();
    m_panels[0]->setText(StatusText::memory(load));
    m_panels[1]->setText(StatusText::power(charge));
    m_panels[2]->setText(StatusText::uptime(SystemInfo::tickCount()));
}

void TQrel::luDblClick()
{
    Shell::open(m_programFolder, 5);
}

void TQrel::IconDblClick()
{
    // The new window gets this window as its Qt parent, so it is destroyed with it, and it uses
    // the same data folder. As a later window it does not become Qrel.
    auto* window = new TQrel(this, m_programFolder);
    window->show();
}

bool TQrel::showCategory(const QString& name)
{
    // This and the methods below forward to the library page, which owns the category list and the
    // grid model.
    return m_library->showCategory(name);
}

bool TQrel::showCategoryAt(int index)
{
    return m_library->showCategoryAt(index);
}

void TQrel::reshowCategory()
{
    // Repeats the category-list click handler, reloading the current category's lines.
    m_library->lstCatClick();
}

void TQrel::refreshCategories()
{
    m_library->refreshKeepingSelection();
}

QString TQrel::currentCategory() const
{
    return m_library->currentCategory();
}

QStringList TQrel::shownLines() const
{
    return m_library->links()->lines();
}

bool TQrel::selectShownLine(const QString& line)
{
    return m_library->selectShownLine(line);
}

std::optional<QString> TQrel::currentLine() const
{
    return m_library->currentLine();
}

PageControl* TQrel::pages() const
{
    return m_ui->PageControl1;
}

QWidget* TQrel::sheet(const QString& name) const
{
    return m_ui->PageControl1->page(name);
}

// panel indexes the four labels built by createStatusBar, so it runs from 0 to 3.
QString TQrel::statusText(int panel) const
{
    return m_panels[panel]->text();
}
