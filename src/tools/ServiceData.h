#pragma once

#include "tools/OnlineServices.h"
#include "tools/Shortener.h"

#include <QList>
#include <QString>

// The service tables the program carries in its resources: the share table, the shortener buttons and
// the online services' endpoints. The last two are read once; a damaged file throws AppError at each use.
namespace ServiceData {

QString shareTablePath();
const QList<TemplateButton>& shortenerButtons();
const ServiceEndpoints& endpoints();

} // namespace ServiceData
