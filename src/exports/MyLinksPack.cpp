// Packs the My Links page template into the item the program carries: mylinks_pack <page> <item>.
#include "exports/MyLinksExport.h"
#include "platform/AppError.h"
#include "platform/TextFile.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mylinks_pack <page.html> <item.bin>\n");
        return 2;
    }
    try {
        QFile page(QFile::decodeName(argv[1]));
        if (!page.open(QIODevice::ReadOnly))
            throw AppError::cannotOpen(page.fileName(), page.errorString());
        TextFile::writeBytes(QFile::decodeName(argv[2]), MyLinks::pack(page.readAll()));
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
