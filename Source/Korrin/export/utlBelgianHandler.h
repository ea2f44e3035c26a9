// Writes one chart in the outside XML chart format ("Belgian format"): the
// prechart's and the main chart's instances as sequences of locations, each
// in a coregion of its own, with the send and receive events at message
// locations; the messages with their sending and receiving locations; and a
// copy of every event, in writing order, under RestrictedEvents.
//
// The only file of the program whose values stand in attributes; the text
// has no declaration and no whitespace, attributes in a fixed order, and an
// empty prechart is written as <BasicChart/>.
#pragma once

#include <QString>

namespace korrin {

class repLSC;

class utlBelgianHandler {
public:
    // The file's text.
    static QString BelgianText(const repLSC& lsc);
    // Writes the text to `fileName` (replacing the file only once the new
    // text is complete); returns an error text naming the file, empty on
    // success. The caller reports the outcome.
    QString SaveLSCInBelgianFormat(const repLSC& lsc, const QString& fileName);
};

} // namespace korrin
