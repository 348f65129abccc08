#pragma once

#include "store/PageContext.h"

class LinkLibraryPage;
class OtherServicesPage;

// The pages of src/store and src/tools know nothing of the windows and commands that live beside them;
// these connect them, for a main window and for a page tested on its own alike.

// The library page's service buttons, its share requests and its category export buttons.
void wireLibraryPage(LinkLibraryPage& page, const PageContext& context);
// The OTHER page's share button opens the share window.
void wireOtherServicesPage(OtherServicesPage& page);
