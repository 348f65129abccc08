#pragma once

#include "tools/OnlineServices.h"

#include <QObject>
#include <optional>

class LinkLibraryPage;

// The link library page's service buttons (shorten, share, PDF, image, translate, search, view, QR code,
// share count): each hands the grid's current link to its service. Kept apart from the page, which only
// creates one of these and calls btnBnSClick from its own share button and Ctrl+D.
class LinkServiceButtons final : public QObject
{
    Q_OBJECT
public:
    // Connects the page's buttons (btnBnS aside) found by their object names and gives them their hints.
    explicit LinkServiceButtons(LinkLibraryPage& page);

    void btnConvertClick();
    void btnWTIClick();
    void btnTranslateClick();
    void btnSearchClick();
    void btnViewClick();
    void btnQRClick();
    void btnSTLClick();
    // LaunchHK with the current link and the settings of usBitly.
    void btnshortenClick();
    // The share window with the current link's name and URL.
    void btnBnSClick();

private:
    // The current link line, none while the grid's current row is not a link row.
    std::optional<QString> currentLine() const;
    void open(LinkService service);

    LinkLibraryPage& m_page;
};
