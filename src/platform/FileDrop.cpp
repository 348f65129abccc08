/*
 * Makes registered widgets take drags of local files. Registering turns on drops and installs this
 * object as event filter on the widget and, for a scroll area, on its viewport too. The filter
 * takes enter, move and drop events that carry a local file and belong to a registered control,
 * accepts them as copies, and on a drop emits dropped with the position in the control's
 * coordinates. Every other event goes on as usual.
 */
#include "platform/FileDrop.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

FileDropTarget::FileDropTarget(QObject* parent) : QObject(parent) {}

void FileDropTarget::registerControl(QWidget* control)
{
    // A null control or a second registration is ignored, so the filter is never installed twice.
    if (!control || isRegistered(control))
        return;
    m_controls.append(control);
    control->setAcceptDrops(true);
    control->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        area->viewport()->setAcceptDrops(true);
        area->viewport()->installEventFilter(this);
    }
}

bool FileDropTarget::isRegistered(const QWidget* control) const
{
    for (const QPointer<QWidget>& c : m_controls)
        if (c == control)
            return true;
    return false;
}

QStringList FileDropTarget::localFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // URLs that are not local files are left out, so a drag of web addresses alone gives an empty
    // list.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

QWidget* FileDropTarget::controlOf(QObject* watched) const
{
    for (const QPointer<QWidget>& c : m_controls) {
        // A control destroyed since its registration reads as null here and is skipped.
        if (!c)
            continue;
        if (c == watched)
            return c;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(c.data()); area && area->viewport() == watched)
            return c;
    }
    return nullptr;
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    QWidget* control = controlOf(watched);
    const QStringList files = localFiles(drop->mimeData());
    // A drag with no local file, or one on an object that is not watched, is left to the control.
    if (!control || files.isEmpty())
        return QObject::eventFilter(watched, event);

    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        auto* source = static_cast<QWidget*>(watched);
        // A drop on the viewport is mapped into the scroll area's coordinates, which the signal
        // promises.
        const QPoint pos = source == control ? drop->position().toPoint()
                                             : source->mapTo(control, drop->position().toPoint());
        emit dropped(control, files, pos);
    }
    // Enter and move are consumed as well, so the control's own drag handling never sees a file
    // drag.
    return true;
}
