#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every message box, question and picker of the program. Tests install a Responder, which records what
// was shown and answers from queued replies, so no dialog ever blocks a test.
namespace Dialogs {

enum class Kind
{
    Information,
    Confirm,
    Error,
    Input,
    OpenFile,
    SaveFile,
    PickFolder,
    Plain
};

void information(const QString& text);
// A message box without an icon, with an OK button.
void plain(const QString& text);
// Yes/No question with the confirmation icon; true for Yes.
bool confirm(const QString& text);
void error(const QString& text);
// Input box with OK and Cancel; nullopt when cancelled.
std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& value);
// File and folder pickers; an empty text when cancelled. filter as in QFileDialog ("Text (*.txt)").
QString openFile(const QString& caption, const QString& filter, const QString& folder = {});
// confirmOverwrite false: the caller writes another name than the one picked, so asking about the
// picked one would be wrong.
QString saveFile(const QString& caption, const QString& filter, const QString& folder = {},
                 const QString& fileName = {}, bool confirmOverwrite = true);
QString pickFolder(const QString& caption, const QString& folder = {});

struct Shown
{
    Kind kind;
    QString caption;
    QString text;
};

class Responder final
{
public:
    Responder();
    ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // Answers are taken in order; a question without a queued answer gets No / Cancel / nothing.
    void queueConfirm(bool yes) { m_confirms.append(yes); }
    void queuePath(const QString& path) { m_paths.append(path); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts(Kind kind) const;
    QStringList errors() const { return texts(Kind::Error); }
    QStringList informations() const { return texts(Kind::Information); }
    QStringList plains() const { return texts(Kind::Plain); }
    void clear() { m_shown.clear(); }

    // Used by the Dialogs functions.
    void record(Kind kind, const QString& caption, const QString& text)
    {
        m_shown.append({kind, caption, text});
    }
    bool takeConfirm() { return m_confirms.isEmpty() ? false : m_confirms.takeFirst(); }
    QString takePath() { return m_paths.isEmpty() ? QString() : m_paths.takeFirst(); }

private:
    QList<Shown> m_shown;
    QList<bool> m_confirms;
    QStringList m_paths;
    Responder* m_previous = nullptr;
};

} // namespace Dialogs
