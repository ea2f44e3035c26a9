// Paste LSC: a chart from the explorer's clipboard becomes a chart of the
// work it is pasted into, as if the loader had read it there.
//
// The chart is written as a specification of its own would hold it (its
// variables, the chart with every construct play-in still records written
// closed, the default assumption it links) and read back with the
// loader's own readers and check, binding what it names to the work's
// items by their IDs. The copy is a chart of its own: its OrigID is its ID,
// as after a load or a merge, so play-out, the trace and the LSC Search
// Order tell it from its source. As a copy it does not keep its source's
// trace, and it takes part in play-out when it is universal.
//
// When another application was loaded since the Copy, every item the
// chart names must be the one the copied work named: the same kind under
// the same name (repApplication::Describe), compared with what the
// clipboard kept at Copy. The default assumption is the work's own of the
// same ID and name. Anything else refuses the paste, with one warning that
// names each difference; nothing is rebound by its number alone.
#pragma once

#include "core/clsClipBoard.h"

#include <QDomDocument>
#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class ItemDigest;
class repApplication;
class repLSC;
class repRepository;
class repSpecification;

class ChartPaste {
public:
    // What a Copy keeps: each item the chart names and what the
    // application names it.
    static std::vector<clsClipBoard::Named> NamedItems(const repLSC& chart, const repSpecification& specification,
                                                       const repApplication& app);

    // The chart as a specification of its own writes it.
    static QDomDocument Written(const repLSC& chart, const repSpecification& specification);
    // Adds what Written writes that names an item or decides what a
    // reference names (model/ReferenceDigest.h).
    static void Digest(const repLSC& chart, const repSpecification& specification, ItemDigest& digest);

    struct Result {
        std::shared_ptr<repLSC> chart;
        // Why the chart cannot be pasted; empty when it was.
        QString refusal;
        // What the read mended, a line each, as the loader tells it.
        QStringList mended;
    };
    // A new chart of the repository's specification, not yet in a use
    // case: the clipboard's chart read under `id` (its name followed by
    // "(copy)"), with its variables in the specification's symbol table.
    // Nothing changes when it is refused.
    static Result Paste(const clsClipBoard& clipboard, repRepository& repository, const QString& id);
};

} // namespace korrin
