#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Hands an address, file or folder to the desktop's default handler. The result is not reported:
// the desktop shows its own message when it cannot open something.
namespace Shell {

// showMode is the window state asked for (1 normal, 5 show); the desktop decides the rest.
void open(const QString& address, int showMode);

struct Opened
{
    QString address;
    int showMode = 0;
};

// While a Recorder lives, open() records instead of reaching the desktop (for tests).
class Recorder final
{
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const QList<Opened>& opened() const { return m_opened; }
    QStringList addresses() const;
    void clear() { m_opened.clear(); }

private:
    friend void open(const QString&, int);
    QList<Opened> m_opened;
    Recorder* m_previous = nullptr;
};

} // namespace Shell
