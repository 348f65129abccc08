// The page's commands on the selected category and link: removing and renaming categories, removing,
// replacing, copying, cutting and pasting links, Copy To and Move To.
#include "store/LinkLibraryPage.h"

#include "platform/Dialogs.h"
#include "platform/LinkOrder.h"
#include "store/LinkEdits.h"
#include "store/LinkGridModel.h"
#include "ui_LinkLibraryPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalBlocker>

#include <exception>

namespace {

const QString kCopyTo = QStringLiteral("Copy To");
const QString kMoveTo = QStringLiteral("Move To");

} // namespace

// Category commands -----------------------------------------------------------------------------------

void LinkLibraryPage::btnRemoveClick()
{
    const auto finish = [this] {
        showLinkCount();
        CheckSel();
    };
    const int index = categoryIndex();
    if (index < 0 || !Dialogs::confirm(LinkEdits::removeCategoryQuestion(library().at(index)))) {
        finish();
        return;
    }
    // Its links go to the trash from the file: a read of it still under way ends first.
    m_links->waitForLoad();
    {
        const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
        library().removeCategory(index);
    }
    selectCategory(-1);
    m_links->clear();
    m_currentRow = 0;
    finish();
}

void LinkLibraryPage::btnReplace2Click()
{
    const int index = categoryIndex();
    if (index < 0) {
        Dialogs::information(QStringLiteral("There is no Category selected !"));
        return;
    }
    const QString name = m_ui->txtCat->text();
    // A category must have a name: the empty one would be a hidden ".dat" file that nothing can write.
    if (name.isEmpty() || refuseName(name, index))
        return;
    // A read of the file still under way ends before the file takes its new name.
    m_links->waitForLoad();
    const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
    // The entry is selected under its new name even when the settings file then fails, and under its old
    // one when the rename was undone.
    const auto reselect = qScopeGuard([this, name, oldName = library().at(index)] {
        int renamed = findCategory(name);
        if (renamed < 0)
            renamed = findCategory(oldName);
        if (renamed >= 0)
            selectCategory(renamed);
    });
    library().renameCategory(index, name);
}

// Link commands ---------------------------------------------------------------------------------------

bool LinkLibraryPage::askRemoveLink()
{
    if (!m_ui->CD->isChecked())
        return true;
    const QString name = LinkLine::name(m_links->line(m_currentRow));
    return Dialogs::confirm(QStringLiteral("Aro you sure to Remove \"%1\" ?").arg(name));
}

void LinkLibraryPage::btnRemove2Click()
{
    const int index = categoryIndex();
    if (index >= 0 && hasLinkRow() && askRemoveLink()) {
        const QString category = library().at(index);
        library().trashLinks(category, {rebuiltLine()});
        takeOutRow(m_currentRow);
        library().writeLinks(category, m_links->lines());
        CheckSel();
    }
    showLinkCount();
}

void LinkLibraryPage::DeleteClick()
{
    btnRemove2Click();
}

void LinkLibraryPage::btnReplaceClick()
{
    if (library().count() == 0) {
        Dialogs::information(QStringLiteral("Category List is Empty. Add a New Category Please!"));
        return;
    }
    const int index = categoryIndex();
    const QString name = LinkLine::oneLine(m_ui->txtName->text());
    const QString url = LinkLine::oneLine(m_ui->txtLink->text());
    if (index < 0 || name.isEmpty() || url.isEmpty() || !hasLinkRow())
        return;
    const QString line = LinkLine::make(name, url);
    {
        const QSignalBlocker blocker(m_ui->lstLink->selectionModel());
        m_links->removeLine(m_currentRow);
        m_links->appendLine(line);
    }
    library().writeLinks(library().at(index), m_links->lines());
    SortedLL();
    selectLine(line);
}

void LinkLibraryPage::btnCopyClick()
{
    QGuiApplication::clipboard()->setText(hasLinkRow() ? LinkLine::url(m_links->line(m_currentRow))
                                                       : QString());
}

void LinkLibraryPage::enablePaste()
{
    m_ui->Paste->setEnabled(true);
    m_ui->btnPaste->setEnabled(m_ui->Paste->isEnabled());
}

void LinkLibraryPage::CopyClick()
{
    if (!hasLinkRow())
        return;
    m_context.clipboard->CopiedLink = m_links->line(m_currentRow);
    enablePaste();
}

void LinkLibraryPage::Cut1Click()
{
    if (!hasLinkRow())
        return;
    m_context.clipboard->CopiedLink = m_links->line(m_currentRow);
    enablePaste();
    takeOutRow(m_currentRow);
    const int index = categoryIndex();
    if (index >= 0)
        library().writeLinks(library().at(index), m_links->lines());
}

void LinkLibraryPage::PasteClick()
{
    if (categoryIndex() < 0)
        return;
    const QString line = m_context.clipboard->CopiedLink;
    m_links->appendLine(line);
    SortedLL();
    selectLine(line);
}

// Copy To and Move To ---------------------------------------------------------------------------------

void LinkLibraryPage::MoveTo1Click(QObject* Sender)
{
    // Nothing to copy or move: the panel is not offered.
    if (!hasLinkRow() || categoryIndex() < 0)
        return;
    const bool copy = Sender->property("Tag").toInt() == 1;
    m_ui->lblCM->setText(copy ? kCopyTo : kMoveTo);
    m_ui->CMTo->clear();
    const LinkClipboard& remembered = clipboard();
    m_ui->CMTo->addItems(library().categories());
    m_ui->CMTo->setCurrentIndex(LinkEdits::preselectTarget(
        library().categories(), copy ? remembered.LastCopyTo : remembered.LastMoveTo));
    m_ui->Panel2->setEnabled(false);
    const QRect grid = m_ui->lstLink->geometry();
    const QPoint center = m_ui->lstLink->parentWidget()->mapTo(this, grid.center());
    m_ui->Panel1->move(center - QPoint(m_ui->Panel1->width() / 2, m_ui->Panel1->height() / 2));
    m_ui->Panel1->show();
    m_ui->Panel1->raise();
    m_ui->CMTo->setFocus();
}

void LinkLibraryPage::Button7Click()
{
    const bool copy = m_ui->lblCM->text() == kCopyTo;
    const bool chosen = m_ui->CMTo->currentIndex() >= 0;
    std::exception_ptr failure;
    try {
        if (chosen) {
            const int source = categoryIndex();
            if (source >= 0 && hasLinkRow()) {
                const QString stored = m_links->line(m_currentRow);
                library().appendLink(m_ui->CMTo->currentText(), rebuiltLine());
                if (!copy) {
                    // The source gives up the line as stored: for a line without "=" the rebuilt one ("=" in
                    // front) is in no file, and looking for it would leave a copy instead of a move.
                    library().removeLink(library().at(source), stored);
                    const qsizetype row = LinkOrder::indexOfSame(m_links->lines(), stored);
                    if (row >= 0)
                        takeOutRow(static_cast<int>(row));
                }
            }
            m_ui->Panel1->hide();
        }
        m_ui->Panel2->setEnabled(true);
    } catch (...) {
        failure = std::current_exception();
    }
    LinkClipboard& targets = *m_context.clipboard;
    (copy ? targets.LastCopyTo : targets.LastMoveTo) = chosen ? m_ui->CMTo->currentText() : QString();
    library().writeTargets(targets.LastCopyTo, targets.LastMoveTo);
    if (failure)
        std::rethrow_exception(failure);
    if (m_ui->Panel2->isEnabled())
        m_ui->lstLink->setFocus();
}

void LinkLibraryPage::Button8Click()
{
    m_ui->Panel1->hide();
    m_ui->Panel2->setEnabled(true);
    m_ui->lstLink->setFocus();
}
