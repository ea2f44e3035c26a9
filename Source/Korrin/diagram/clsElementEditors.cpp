/*
 * Keeps one table of editors, keyed by element kind, that the program's parts fill through Set and
 * Open reads. Apart from that table, ElementOfChart picks by kind the collection of the chart to
 * search and compares objects by identity, so a copy of an element does not count as part of the
 * chart.
 */
#include "clsElementEditors.h"

#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/clsCursor.h"
#include "model/clsForbiddenHeader.h"
#include "model/clsLSCAssumption.h"
#include "model/repAbsInstance.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repNote.h"

#include <map>

namespace korrin {

namespace {

std::map<int, clsElementEditors::Editor>& elementEditors()
{
    // Built on the first call, so an editor may be installed during static initialisation of
    // another source file without depending on the order in which files are initialised.
    static std::map<int, clsElementEditors::Editor> editors;
    return editors;
}

// Both sides are brought to IgrpElem before the addresses are compared, because a base part of an
// object may lie at another address than the object itself.
template <typename T>
bool sameChartObject(const std::shared_ptr<T>& item, const IgrpElem& element)
{
    return item && dynamic_cast<const IgrpElem*>(item.get()) == &element;
}

} // namespace

void clsElementEditors::Set(int grpKind, Editor editor)
{
    // Installing a second editor for a kind replaces the first; an empty one erases the entry
    // instead of being stored.
    if (editor)
        elementEditors()[grpKind] = std::move(editor);
    else
        elementEditors().erase(grpKind);
}

bool clsElementEditors::Open(const std::shared_ptr<IgrpElem>& element)
{
    if (!element)
        return false;
    auto it = elementEditors().find(element->GrpKind());
    if (it == elementEditors().end() || !it->second)
        return false;
    it->second(element);
    return true;
}

bool clsElementEditors::ElementOfChart(const repLSC& chart, const IgrpElem& element)
{
    switch (element.GrpKind()) {
    case GrpKind::Cursor:
        return sameChartObject(chart.Cursor(), element);
    case GrpKind::ForbiddenHeader:
        return sameChartObject(chart.ForbiddenHeader(), element);
    case GrpKind::Assumption:
        return sameChartObject(chart.DefaultAssumption(), element);
    case GrpKind::Instance:
        for (int i = 1; i <= chart.Instances(); ++i) {
            if (sameChartObject(chart.Instance(i), element))
                return true;
        }
        return false;
    case GrpKind::InstanceLocation:
        // A location is looked for through its instance: it belongs to the chart when that
        // instance does, and one without an instance belongs to none.
        if (auto* location = dynamic_cast<const repInstLocation*>(&element)) {
            auto inst = location->Instance();
            return inst && ElementOfChart(chart, *inst);
        }
        return false;
    case GrpKind::AbstractInstance:
        for (int i = 1; i <= chart.AbsInstances(); ++i) {
            if (sameChartObject(chart.AbsInstance(i), element))
                return true;
        }
        return false;
    case GrpKind::Note:
        for (int i = 1; i <= chart.Notes(); ++i) {
            if (sameChartObject(chart.Note(i), element))
                return true;
        }
        return false;
    default:
        // Kinds without a case of their own are searched among the main elements first and then
        // among the forbidden ones.
        for (int d = 1; d <= chart.Elements(); ++d) {
            if (sameChartObject(chart.Element(d), element))
                return true;
        }
        for (int d = 1; d <= chart.Forbiddens(); ++d) {
            if (sameChartObject(chart.Forbidden(d), element))
                return true;
        }
        return false;
    }
}

} // namespace korrin
