#pragma once

#include "store/PageContext.h"
#include "tools/OnlineServices.h"

#include <QList>
#include <QObject>
#include <optional>

class QAbstractButton;

// The link library page's service buttons (shorten, PDF, image, translate, search, view, QR code, share
// count): each hands the current link of the window's grid to its service. The share button only gets
// its hint: the page asks for the share window itself, as Ctrl+D in the grid does.
class LinkServiceButtons final : public QObject
{
    Q_OBJECT
public:
    // Connects the buttons it knows by their object names and gives them their hints; others are left alone.
    LinkServiceButtons(const PageContext& context, const QList<QAbstractButton*>& buttons, QObject* parent);

    void btnConvertClick();
    void btnWTIClick();
    void btnTranslateClick();
    void btnSearchClick();
    void btnViewClick();
    void btnQRClick();
    void btnSTLClick();
    // LaunchHK with the current link and the settings of usBitly.
    void btnshortenClick();

private:
    // The current link line, none while the grid's current row is not a link row.
    std::optional<QString> currentLine() const;
    void open(LinkService service);

    PageContext m_context;
};
