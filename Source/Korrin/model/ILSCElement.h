// An element of a chart's ordered element list: message, condition,
// subchart start, subchart end or assignment.
//
// Rows, IDs and display orders are 16-bit values in files and in the
// design; they are held as int here. An element that also implements
// IContentOwner answers IsVariableOwner() with true, and callers convert to
// it (dynamic_pointer_cast) only then.
#pragma once

#include "ElementKinds.h"

#include <memory>

namespace korrin {

class repInstance;
class repLSC;
class repSubLSC;

class ILSCElement {
public:
    virtual ~ILSCElement() = default;

    // The element's kind (LSCKind), and as a named kind.
    virtual int Kind() const = 0;
    ElementKind ElemKind() const { return static_cast<ElementKind>(Kind()); }
    // Its row on the diagram.
    virtual int Position() const = 0;
    virtual void SetPosition(int row) = 0;
    // Unique within its chart.
    virtual int ID() const = 0;
    // Its index in the chart's element list (or forbidden list).
    virtual int DisplayOrder() const = 0;
    virtual void SetDisplayOrder(int index) = 0;
    // The innermost enclosing subchart; null at top level.
    virtual std::shared_ptr<repSubLSC> OwnerSubLSC() const = 0;
    virtual void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& owner) = 0;
    // Rows the element takes on the diagram.
    virtual int VerticalSpace() const = 0;
    // The instance takes part (instances compared by their ID text).
    virtual bool InstanceParticipates(const repInstance& instance) const = 0;
    virtual void AddElemLocations() = 0;
    virtual void RemoveElemLocations() = 0;
    virtual bool IsVariableOwner() const = 0;
    // The instances the element spans, 1..Instances(); null for any other
    // index.
    virtual int Instances() const = 0;
    virtual std::shared_ptr<repInstance> Instance(int index) const = 0;
    // A copy for `target`, referring to the target chart's instances,
    // variables and subcharts with the same IDs.
    virtual std::shared_ptr<ILSCElement> Clone(repLSC& target) const = 0;
    // Display state during play-out (ExecMode); never saved.
    virtual int ExecMode() const = 0;
    virtual void SetExecMode(int mode) = 0;
    // The same as a named mark.
    ExecMark Mark() const { return static_cast<ExecMark>(ExecMode()); }
    void SetMark(ExecMark mark) { SetExecMode(Code(mark)); }
};

} // namespace korrin
