#pragma once

#include "store/PageContext.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class MyLinksPage;
}
class MyLinksWorker;
class QKeyEvent;
class QTimer;

// The My Links page (sheet shtML): the chosen categories exported into one self-contained HTML page on a
// background worker.
class MyLinksPage final : public QWidget
{
    Q_OBJECT
public:
    explicit MyLinksPage(const PageContext& context, QWidget* parent = nullptr);
    ~MyLinksPage() override;

    // The category names and the data folder come from the window's library (context.library). Without
    // one (a page on its own) they are given here; given ones take precedence.
    void setCategorySource(std::function<QStringList()> names) { m_names = std::move(names); }
    void setDataPath(const QString& dataPath) { m_dataPath = dataPath; }
    // The maker's home page, which the page's header links to (none: no link).
    void setHomePage(const QString& homePage) { m_homePage = homePage; }
    QString homePage() const { return m_homePage; }

    // Activation of the main window: MLCat holds exactly the window's categories, in their order, each
    // once. Check marks stay with the names that stay. A running export is not disturbed: it works on the
    // names it took when it started. Beyond a few thousand names the rest are added while the program
    // waits for input, and at once when the page is shown or one of its commands uses the list.
    void refillCategories();
    // Adds every name still to be listed.
    void finishFill();
    // The main window closing: a running export is cancelled and waited for; its completion message shows
    // before this returns.
    void FormClose();

    bool isExporting() const;

    // Handlers.
    void sBitBtn20Click();
    void trdMLWorkComplete(bool cancelled, const QString& error);
    void sBitBtn21Click();
    void sBitBtn22Click();
    void sBitBtn23Click();
    void sBitBtn24Click();
    void mlLocalClick();

    // For tests: the temporary folder of the working copy and a hook run by the worker at each category
    // step (see MyLinksExport::setStepHook).
    void setTempFolder(const QString& folder) { m_tempFolder = folder; }
    void setStepHook(std::function<void(int)> hook) { m_stepHook = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fillPending() const;
    void fillSome(qsizetype rows);
    void setAllChecks(const std::function<bool(bool)>& mark);
    // The stored item that carries the page template, inflated.
    QByteArray mxStorage1() const;
    // The system's temporary folder, where each export leaves its working copy of the template.
    static QString TempFolder2();
    // Keys typed into the check list and the ID box; true when the key is discarded.
    bool MLCatKeyPress(const QKeyEvent* key);
    bool txtIDKeyPress(const QKeyEvent* key);
    QStringList categoryNames() const;
    QString dataPath() const;

    std::unique_ptr<Ui::MyLinksPage> m_ui;
    PageContext m_context;
    // The background worker of the export.
    MyLinksWorker* trdML = nullptr;
    std::function<QStringList()> m_names;
    // The names MLCat was last filled from, and how many rows that gave once complete.
    QStringList m_filledFrom;
    int m_filledCount = -1;
    // A fill under way: the names to list (each once), how many are listed, their marks and the current.
    QStringList m_fillNames;
    qsizetype m_fillAt = 0;
    QSet<QString> m_fillChecked;
    QString m_fillCurrent;
    QTimer* m_fillTimer = nullptr;
    QString m_dataPath;
    QString m_homePage;
    QString m_tempFolder;
    std::function<void(int)> m_stepHook;
};
