// The requirements document of the whole specification: a centred title
// block ("Behavioral Requirements Specification", the specification file it
// is based on, the time it was created, with a footnote on where it comes
// from), the table of contents, a page break, and then per use case a
// level-1 heading, a level-2 heading "Scenarios:" and per chart a level-3
// heading followed by the chart's English translation, one paragraph per
// line with its leading blanks kept. Use cases and charts appear in the
// specification's order.
//
// A non-empty description of a use case or chart follows its heading as a
// paragraph "Description: ", one paragraph per line of the description and
// an empty paragraph, so the headings (and the table of contents) hold
// names only.
#pragma once

#include "clsSpecDocument.h"

#include <QDateTime>
#include <QString>

namespace korrin {

class repSpecification;

class utlWordSpecHandler {
public:
    // The document of `spec`; `specificationFile` is the name the open
    // specification was opened through, `now` the time of creation.
    static clsSpecDocument SpecificationDocument(const repSpecification& spec, const QString& specificationFile,
                                                 const QDateTime& now);

    // Writes the document of the repository's specification to `path` as an
    // OpenDocument text file; answers an error text naming the file, empty
    // on success (the file is then complete).
    QString CreateWordSpecification(const QString& path, const QString& specificationFile);
};

} // namespace korrin
