/*
 * Keeps one list of event texts for the whole program, which AddEvent appends to, Lines hands out
 * as a copy and Clear empties.
 */
#include "frmEventTracer.h"

namespace korrin {

namespace {

QStringList& eventLines()
{
    static QStringList lines;
    return lines;
}

} // namespace

void frmEventTracer::AddEvent(const QString& from, const QString& to, const QString& text)
{
    eventLines() << from + QStringLiteral("-- ") + text + QStringLiteral(" -->") + to;
}

QStringList frmEventTracer::Lines()
{
    return eventLines();
}

void frmEventTracer::Clear()
{
    eventLines().clear();
}

} // namespace korrin
