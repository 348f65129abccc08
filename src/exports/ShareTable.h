#pragma once

#include "platform/SWSystem.h"

#include <QList>
#include <QString>

// One share service: its name in the share window's list and its address template, in which "%s" marks
// the URL and "%t" the title.
struct TBNS
{
    QString name;
    QString url;
};

constexpr int kShareServiceCount = 188;

TBNS MakeBNS(const QString& name, const QString& url);

// The share table from its data file: one service a line, the name, a tab and the template, in list
// order. Throws AppError naming the file, and the line when one is malformed, so that the window never
// shows a part of the list.
QList<TBNS> LoadShareTable(const QString& path);

// The text without the blanks and control characters around it.

// The title a service gets: with " (Via Dorvex Quorrel)" appended unless it holds one of the words the
// credit should not stand beside.
QString ShareTitle(const QString& title);

// The address ShareTo opens for one service; empty when the URL is empty or blank and nothing opens.
QString ShareAddress(const TBNS& service, const QString& title, const QString& url);
