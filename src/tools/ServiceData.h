#pragma once

#include "tools/OnlineServices.h"
#include "tools/Shortener.h"

#include <QList>
#include <QString>

// The service tables: the share table, the shortener buttons and the online services' endpoints, each
// from the file of its name in the program's folder when one is there, else from the built-in copy. The
// last two are read once per file; a damaged file throws AppError at each use.
namespace ServiceData {

QString shareTablePath();
const QList<TemplateButton>& shortenerButtons();
const ServiceEndpoints& endpoints();

} // namespace ServiceData
