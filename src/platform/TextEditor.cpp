#include "platform/TextEditor.h"

#include "platform/AppError.h"
#include "platform/SWSystem.h"
#include "platform/WhilePainting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <optional>
#include <unistd.h>

namespace {

// Editors that draw on the terminal they were started from. A program not named here is taken to open
// a window of its own: an unknown name is far more often a graphical editor or a wrapper script than a
// terminal one, and if it is not, it still gets the file. emacs and emacsclient open a window unless
// told not to (-nw, -t, --tty, --no-window-system).
const QStringList& terminalEditors()
{
    static const QStringList names = {
        QStringLiteral("vi"),
        QStringLiteral("vim"),
        QStringLiteral("vim.tiny"),
        QStringLiteral("vim.basic"),
        QStringLiteral("vim.nox"),
        QStringLiteral("nvim"),
        QStringLiteral("nvi"),
        QStringLiteral("elvis"),
        QStringLiteral("view"),
        QStringLiteral("ex"),
        QStringLiteral("ed"),
        QStringLiteral("red"),
        QStringLiteral("nano"),
        QStringLiteral("rnano"),
        QStringLiteral("pico"),
        QStringLiteral("micro"),
        QStringLiteral("joe"),
        QStringLiteral("jed"),
        QStringLiteral("jmacs"),
        QStringLiteral("jpico"),
        QStringLiteral("jstar"),
        QStringLiteral("mcedit"),
        QStringLiteral("ne"),
        QStringLiteral("kak"),
        QStringLiteral("hx"),
        QStringLiteral("helix"),
        QStringLiteral("mg"),
        QStringLiteral("jove"),
        QStringLiteral("zile"),
        QStringLiteral("vis"),
        QStringLiteral("tilde"),
        QStringLiteral("dte"),
        QStringLiteral("le"),
        // Debian's alternatives, which name one of the above.
        QStringLiteral("editor"),
        QStringLiteral("sensible-editor"),
    };
    return names;
}

// Graphical editors that hand a file to an instance already running and return at once unless asked to
// wait; the option that makes them wait until the file is closed.
std::optional<QString> waitOption(const QString& program)
{
    const QString name = QFileInfo(program).fileName();
    if (name == QLatin1String("gedit") || name == QLatin1String("code") || name == QLatin1String("codium") ||
        name == QLatin1String("subl"))
        return QStringLiteral("--wait");
    if (name == QLatin1String("kate"))
        return QStringLiteral("--block");
    if (name == QLatin1String("gvim"))
        return QStringLiteral("--nofork");
    if (name == QLatin1String("gnome-text-editor"))
        return QStringLiteral("--standalone");
    return std::nullopt;
}

void addWaitOption(TextEditor::Command& command)
{
    const std::optional<QString> option = waitOption(command.program);
    if (option && !command.arguments.contains(*option))
        command.arguments.prepend(*option);
}

bool hasTerminal()
{
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// The editor named by $VISUAL, else $EDITOR; no words when neither is set.
QStringList variableEditor()
{
    QString editor = qEnvironmentVariable("VISUAL").trimmed();
    if (editor.isEmpty())
        editor = qEnvironmentVariable("EDITOR").trimmed();
    // Only the variable is split into words; the path never passes through a command line.
    return QProcess::splitCommand(editor);
}

// The general escapes of a desktop entry's string values.
QString unescapeValue(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        case '\\':
            result += next;
            break;
        default:
            // The escapes of the Exec quoting ("\"", "\$", "\`") stay for the word splitting.
            result += c;
            result += next;
        }
    }
    return result;
}

// The words of an Exec value: blanks separate them, double quotes group them, and inside the quotes a
// backslash makes the next '"', '`', '$' or '\' plain. No words for an unclosed quote.
QStringList execWords(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                QStringLiteral("\"`$\\").contains(exec.at(i + 1)))
                word += exec.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            if (c == QLatin1Char('"'))
                quoted = true;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                word += exec.at(++i);
            else
                word += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        words.append(word);
    return words;
}

struct DesktopEntry
{
    QString exec;
    QString tryExec;
    bool terminal = false;
    bool hidden = false;
};

// The keys of the [Desktop Entry] group that starting an editor needs.
std::optional<DesktopEntry> readDesktopEntry(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    DesktopEntry entry;
    bool inGroup = false;
    bool found = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            found = found || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec"))
            entry.exec = unescapeValue(value);
        else if (key == QLatin1String("TryExec"))
            entry.tryExec = unescapeValue(value);
        else if (key == QLatin1String("Terminal"))
            entry.terminal = value == QLatin1String("true");
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
    }
    if (!found)
        return std::nullopt;
    return entry;
}

QStringList dataFolders()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{home};
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(dir);
    return folders;
}

} // namespace

namespace TextEditor {

namespace {

// $VISUAL or $EDITOR on the file, when it can work here.
std::optional<Command> variableCommand(const QString& filePath, bool terminalAttached)
{
    QStringList words = variableEditor();
    if (words.isEmpty() || (!terminalAttached && needsTerminal(words)))
        return std::nullopt;
    Command command{words.takeFirst(), words};
    addWaitOption(command);
    command.arguments.append(QDir::toNativeSeparators(filePath));
    return command;
}

// The desktop's default application for plain text on the file, when there is one that can work here.
std::optional<Command> defaultCommand(const QString& filePath, bool terminalAttached)
{
    Command command = desktopCommand(defaultDesktopId(), filePath, terminalAttached);
    if (command.program.isEmpty())
        return std::nullopt;
    addWaitOption(command);
    return command;
}

} // namespace

bool needsTerminal(const QStringList& words)
{
    if (words.isEmpty())
        return false;
    const QString name = QFileInfo(words.first()).fileName();
    if (name == QLatin1String("emacs") || name == QLatin1String("emacsclient")) {
        for (const QString& word : words.mid(1)) {
            if (word == QLatin1String("-nw") || word == QLatin1String("-t") ||
                word == QLatin1String("-tty") || word == QLatin1String("--tty") ||
                word == QLatin1String("--no-window-system"))
                return true;
        }
        return false;
    }
    return terminalEditors().contains(name);
}

Command fromExec(const QString& exec, const QString& filePath)
{
    const QStringList words = execWords(exec);
    if (words.isEmpty())
        return {};
    const QString path = QDir::toNativeSeparators(filePath);
    QStringList result;
    bool fileGiven = false;
    for (const QString& word : words) {
        QString expanded;
        bool hadCode = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word.at(i) != QLatin1Char('%') || i + 1 == word.size()) {
                expanded += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            if (code == QLatin1Char('%')) {
                expanded += code;
                continue;
            }
            hadCode = true;
            if (QStringLiteral("fFuU").contains(code)) {
                // A local path is a valid URL argument for %u and %U too; one file, one argument.
                expanded += path;
                fileGiven = true;
            }
        }
        // A word that held only codes for things we do not pass (%i, %c, %k) goes away altogether.
        if (hadCode && expanded.isEmpty())
            continue;
        result.append(expanded);
    }
    if (result.isEmpty())
        return {};
    if (!fileGiven)
        result.append(path);
    return Command{result.takeFirst(), result};
}

QString desktopEntryFile(const QString& desktopId)
{
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')) ||
        !desktopId.endsWith(QLatin1String(".desktop")))
        return {};
    // An id "a-b-c.desktop" may stand for applications/a-b-c.desktop, a/b-c.desktop or a/b/c.desktop.
    QStringList relative{desktopId};
    QString name = desktopId;
    for (qsizetype dash = name.indexOf(QLatin1Char('-')); dash > 0;
         dash = name.indexOf(QLatin1Char('-'), dash + 1)) {
        name[dash] = QLatin1Char('/');
        relative.append(name);
    }
    for (const QString& folder : dataFolders()) {
        for (const QString& candidate : relative) {
            const QString path = folder + QStringLiteral("/applications/") + candidate;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

Command desktopCommand(const QString& desktopId, const QString& filePath, bool terminalAttached)
{
    const QString path = desktopEntryFile(desktopId);
    if (path.isEmpty())
        return {};
    const std::optional<DesktopEntry> entry = readDesktopEntry(path);
    if (!entry || entry->hidden || entry->exec.isEmpty())
        return {};
    if (entry->terminal && !terminalAttached)
        return {};
    if (!entry->tryExec.isEmpty()) {
        const bool present = entry->tryExec.contains(QLatin1Char('/'))
                                 ? QFileInfo(entry->tryExec).isExecutable()
                                 : !QStandardPaths::findExecutable(entry->tryExec).isEmpty();
        if (!present)
            return {};
    }
    return fromExec(entry->exec, filePath);
}

QString defaultDesktopId()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        return {};
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // The windows paint while the desktop is asked.
    const auto over = [&query] { return query.state() == QProcess::NotRunning; };
    if (!WhilePainting::waitUntil(&query, &QProcess::stateChanged, over, 5000)) {
        query.kill();
        WhilePainting::waitUntil(&query, &QProcess::stateChanged, over, 1000);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // Some desktops answer with a list; the first is the default.
    const QString answer = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    return answer.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('\n'), 0, 0).trimmed();
}

QList<Command> commands(const QString& filePath, bool terminalAttached)
{
    QList<Command> result;
    if (const std::optional<Command> variable = variableCommand(filePath, terminalAttached))
        result.append(*variable);
    if (const std::optional<Command> desktop = defaultCommand(filePath, terminalAttached);
        desktop && !result.contains(*desktop))
        result.append(*desktop);
    return result;
}

void edit(const QString& filePath)
{
    const bool terminal = hasTerminal();
    std::optional<AppError> firstFailure;
    const auto started = [&firstFailure](const std::optional<Command>& command) {
        if (!command)
            return false;
        try {
            SWSystem::RunProcess(command->program, command->arguments, true);
            return true;
        } catch (const AppError& e) {
            if (!firstFailure)
                firstFailure = e;
            return false;
        }
    };
    // The desktop is asked only when the user's own editor did not start.
    const std::optional<Command> variable = variableCommand(filePath, terminal);
    if (started(variable))
        return;
    const std::optional<Command> desktop = defaultCommand(filePath, terminal);
    if (desktop != variable && started(desktop))
        return;
    if (firstFailure)
        throw *firstFailure;
    // No editor at all: the start of no program, which fails as a program that is not found.
    SWSystem::RunProcess(QString(), QStringList(), true);
}

} // namespace TextEditor
