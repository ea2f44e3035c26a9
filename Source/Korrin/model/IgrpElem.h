// Anything a chart diagram draws and lets the user select, with the pop-up
// menu options it offers.
//
// Its kind has a numbering of its own (GrpKind), so it is GrpKind() here,
// distinct from ILSCElement::Kind(). Position, ID, DisplayOrder and
// OwnerSubLSC mean the same in both interfaces, and a class implementing
// both answers them with one member.
#pragma once

#include <memory>

namespace korrin {

class repSubLSC;

class IgrpElem {
public:
    virtual ~IgrpElem() = default;

    virtual int GrpKind() const = 0;
    // The row of a chart element, the column of an instance, 0 otherwise.
    virtual int Position() const = 0;
    // Ignored by what has no place.
    virtual void SetPosition(int place) = 0;
    // -1 for the cursor and the forbidden-area header.
    virtual int ID() const = 0;
    // Index in the element or forbidden list; an instance gives its column;
    // 0 for what is in no list.
    virtual int DisplayOrder() const = 0;
    virtual void SetDisplayOrder(int index) = 0;
    virtual std::shared_ptr<repSubLSC> OwnerSubLSC() const = 0;
    virtual void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& owner) = 0;
    // The diagram's pop-up menu offers `option` (MenuOption) for this thing.
    virtual bool SupportMenuOption(int option) const = 0;
};

} // namespace korrin
