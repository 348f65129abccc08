/*
 * Shows each dialog with Qt's message boxes, input box and file pickers, parented to the active
 * window, unless a Responder is installed; then the call is only recorded and answered from that
 * Responder's queues. Responders nest: each one installs itself and keeps the one before it, and
 * its destructor puts that one back, so they must end in the reverse order of their creation.
 * Every function holds an EndNotice for its whole call, so Modal::notifyEnded runs on the recorded
 * path as well as the real one.
 */
#include "platform/Dialogs.h"

#include "platform/Modal.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace Dialogs {

namespace {

// The most recent Responder, or null when none is installed.
Responder* g_responder = nullptr;

QWidget* owner()
{
    return QApplication::activeWindow();
}

// Announces the end of the box when the call returns, as every modal window does.
class EndNotice final
{
public:
    // The owner is taken before the box opens. The QPointer turns null if that window is destroyed
    // while the box shows.
    EndNotice() : m_owner(owner()) {}
    ~EndNotice() { Modal::notifyEnded(m_owner.data()); }
    EndNotice(const EndNotice&) = delete;
    EndNotice& operator=(const EndNotice&) = delete;

private:
    QPointer<QWidget> m_owner;
};

QString appTitle()
{
    return QApplication::applicationName();
}

} // namespace

Responder::Responder() : m_previous(g_responder)
{
    g_responder = this;
}

Responder::~Responder()
{
    g_responder = m_previous;
}

// The texts come in the order the dialogs were shown.
QStringList Responder::texts(Kind kind) const
{
    QStringList result;
    for (const Shown& s : m_shown) {
        if (s.kind == kind)
            result.append(s.text);
    }
    return result;
}

void information(const QString& text)
{
    const EndNotice notice;
    if (g_responder) {
        g_responder->record(Kind::Information, appTitle(), text);
        return;
    }
    QMessageBox::information(owner(), appTitle(), text, QMessageBox::Ok);
}

void plain(const QString& text)
{
    const EndNotice notice;
    if (g_responder) {
        g_responder->record(Kind::Plain, appTitle(), text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, appTitle(), text, QMessageBox::Ok, owner());
    box.exec();
}

bool confirm(const QString& text)
{
    const EndNotice notice;
    if (g_responder) {
        g_responder->record(Kind::Confirm, appTitle(), text);
        // An empty queue answers No.
        return g_responder->takeConfirm();
    }
    return QMessageBox::question(owner(), appTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void error(const QString& text)
{
    const EndNotice notice;
    if (g_responder) {
        g_responder->record(Kind::Error, appTitle(), text);
        return;
    }
    QMessageBox::critical(owner(), appTitle(), text, QMessageBox::Ok);
}

std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value)
{
    const EndNotice notice;
    if (g_responder) {
        // The prompt is recorded as the text. A Responder always answers an input box as
        // cancelled.
        g_responder->record(Kind::Input, caption, prompt);
        return std::nullopt;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString openFile(const QString& caption, const QString& filter, const QString& folder)
{
    const EndNotice notice;
    if (g_responder) {
        // The filter is recorded as the text; the answer is the next queued path, or empty
        // (cancelled) when none is queued.
        g_responder->record(Kind::OpenFile, caption, filter);
        return g_responder->takePath();
    }
    return QFileDialog::getOpenFileName(owner(), caption, folder, filter);
}

QString saveFile(const QString& caption, const QString& filter, const QString& folder,
                 const QString& fileName, bool confirmOverwrite)
{
    const EndNotice notice;
    if (g_responder) {
        g_responder->record(Kind::SaveFile, caption, filter);
        return g_responder->takePath();
    }
    // With folder "/tmp" and file name "a.txt", the picker starts at "/tmp/a.txt"; without a file
    // name it starts at the folder.
    const QString start = fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
    return QFileDialog::getSaveFileName(owner(), caption, start, filter, nullptr,
                                        confirmOverwrite ? QFileDialog::Options()
                                                         : QFileDialog::DontConfirmOverwrite);
}

QString pickFolder(const QString& caption, const QString& folder)
{
    const EndNotice notice;
    if (g_responder) {
        // Here the start folder is recorded as the text.
        g_responder->record(Kind::PickFolder, caption, folder);
        return g_responder->takePath();
    }
    return QFileDialog::getExistingDirectory(owner(), caption, folder);
}

} // namespace Dialogs
