#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QMimeData;
class QWidget;

// Files dragged from the desktop onto registered controls. A drag that carries local files is taken
// with the copy effect and reported as one drop, files in the order the desktop gave them; any other
// drag (plain text, a web address) reaches the control as before.
class FileDropTarget final : public QObject
{
    Q_OBJECT
public:
    explicit FileDropTarget(QObject* parent = nullptr);

    // A scroll area (a memo) receives drags through its viewport; both are watched.
    void registerControl(QWidget* control);
    bool isRegistered(const QWidget* control) const;

    // The local files a drag carries, empty when it carries none.
    static QStringList localFiles(const QMimeData* data);

signals:
    // control: the registered control under the pointer; pos in its coordinates.
    void dropped(QWidget* control, const QStringList& files, const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* controlOf(QObject* watched) const;

    QList<QPointer<QWidget>> m_controls;
};
