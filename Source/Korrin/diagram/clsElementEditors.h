// The property editors of diagram elements, by element kind, and the test of
// whether an element belongs to a chart. Each editor is installed by the
// part of the program that owns its dialog; a kind without an editor opens
// nothing.
#pragma once

#include <functional>
#include <memory>

namespace korrin {

class IgrpElem;
class repLSC;

class clsElementEditors {
public:
    using Editor = std::function<void(const std::shared_ptr<IgrpElem>&)>;

    // Installs (or, with an empty editor, removes) the editor of a GrpKind.
    static void Set(int grpKind, Editor editor);
    // Opens the editor of the element's kind; false when there is none.
    static bool Open(const std::shared_ptr<IgrpElem>& element);

    // Whether the element is drawn as a part of the chart: one of its
    // instances, abstract instances, notes, elements (main or forbidden),
    // the locations of its instances, its cursor, forbidden header or
    // assumption box.
    static bool ElementOfChart(const repLSC& chart, const IgrpElem& element);
};

} // namespace korrin
