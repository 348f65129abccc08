#include "platform/Icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

// The pictures live in the static library's resources, which a program or test must register once.
static void registerResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(quorrel);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

struct Entry
{
    Icon icon;
    const char* file;
};

constexpr Entry kIcons[] = {
    {Icon::About, "about"},
    {Icon::Bookmark, "bookmark"},
    {Icon::Capture, "capture"},
    {Icon::Copy, "copy"},
    {Icon::CopyTo, "copy-to"},
    {Icon::Count, "count"},
    {Icon::Cut, "cut"},
    {Icon::Delete, "delete"},
    {Icon::Donate, "donate"},
    {Icon::Folder, "folder"},
    {Icon::Go, "go"},
    {Icon::Home, "home"},
    {Icon::Image, "image"},
    {Icon::More, "more"},
    {Icon::MoveTo, "move-to"},
    {Icon::Paste, "paste"},
    {Icon::Pdf, "pdf"},
    {Icon::Qr, "qr"},
    {Icon::Refresh, "refresh"},
    {Icon::Search, "search"},
    {Icon::Share, "share"},
    {Icon::Shorten, "shorten"},
    {Icon::Translate, "translate"},
    {Icon::Update, "update"},
    {Icon::Url, "url"},
    {Icon::View, "view"},
};

// A disabled picture is grey and faint, so that no enabled one is taken for it.
QPixmap faded(const QPixmap& grey)
{
    QPixmap faint(grey.size());
    faint.setDevicePixelRatio(grey.devicePixelRatio());
    faint.fill(Qt::transparent);
    QPainter painter(&faint);
    painter.setOpacity(0.4);
    painter.drawPixmap(0, 0, grey);
    return faint;
}

// The bitmap at its own size, the drawing at every other; each picture is drawn once per size, and the
// disabled (and any other) look is made from the normal picture. A button that becomes enabled then shows a
// picture already drawn, where the drawing would otherwise be read and drawn again for each look.
class PictureEngine final : public QIconEngine
{
public:
    explicit PictureEngine(const QString& base) : m_base(base), m_drawing(base + QStringLiteral(".svg")) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap normal = m_pictures.value({size, QIcon::Normal});
        if (normal.isNull()) {
            normal = size == QSize(kBitmapSize, kBitmapSize)
                         ? QPixmap(m_base + QStringLiteral(".png"))
                         : m_drawing.pixmap(size, 1.0, QIcon::Normal, state);
            m_pictures.insert({size, QIcon::Normal}, normal);
        }
        if (mode == QIcon::Normal || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return normal;
        QPixmap look = m_pictures.value({size, mode});
        if (look.isNull()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            look = QApplication::style()->generatedIconPixmap(mode, normal, &option);
            if (mode == QIcon::Disabled)
                look = faded(look);
            m_pictures.insert({size, mode}, look);
        }
        return look;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QIconEngine* clone() const override { return new PictureEngine(*this); }
    QString key() const override { return QStringLiteral("QuorrelPicture"); }

private:
    static constexpr int kBitmapSize = 22;
    struct Look
    {
        QSize size;
        QIcon::Mode mode;
        friend bool operator==(const Look& a, const Look& b) { return a.size == b.size && a.mode == b.mode; }
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.size.width(), look.size.height(), static_cast<int>(look.mode));
        }
    };

    QString m_base;
    QIcon m_drawing;
    QHash<Look, QPixmap> m_pictures;
};

// Keeps a label's picture drawn for the screen the label is on.
class PictureKeeper final : public QObject
{
public:
    explicit PictureKeeper(QLabel* label) : QObject(label), m_label(label)
    {
        label->installEventFilter(this);
    }

    void show(const QIcon& picture, QSize size)
    {
        m_picture = picture;
        m_size = size;
        draw();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::ScreenChangeInternal)
            draw();
        return QObject::eventFilter(watched, event);
    }

private:
    void draw() { m_label->setPixmap(m_picture.pixmap(m_size, m_label->devicePixelRatioF())); }

    QLabel* m_label;
    QIcon m_picture;
    QSize m_size;
};

} // namespace

namespace Icons {

QList<Icon> all()
{
    QList<Icon> icons;
    for (const Entry& entry : kIcons)
        icons.append(entry.icon);
    return icons;
}

QString fileName(Icon icon)
{
    for (const Entry& entry : kIcons)
        if (entry.icon == icon)
            return QLatin1String(entry.file);
    return {};
}

QIcon get(Icon icon)
{
    registerResources();
    return QIcon(new PictureEngine(QStringLiteral(":/icons/") + fileName(icon)));
}

QIcon logo()
{
    registerResources();
    return QIcon(QStringLiteral(":/logo.svg"));
}

void showPicture(QLabel* label, const QIcon& picture, QSize size)
{
    PictureKeeper* keeper = nullptr;
    for (QObject* child : label->children())
        keeper = keeper ? keeper : dynamic_cast<PictureKeeper*>(child);
    if (!keeper)
        keeper = new PictureKeeper(label);
    keeper->show(picture, size);
}

void apply(QAbstractButton* button, Icon icon)
{
    if (!button)
        return;
    button->setIcon(get(icon));
    if (button->toolTip().isEmpty())
        button->setToolTip(button->text());
    // A narrow tool button has room for its picture only; a squeezed caption would be cut to a stub.
    if (auto* tool = qobject_cast<QToolButton*>(button))
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace Icons
