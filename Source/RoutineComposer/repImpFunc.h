// One function of the edited library: the implemented function the
// program and PanelComposer hold too (korrin::ImpFuncOf: number, name,
// routine, description, parameters, result type, operator flag, and its
// Implemented_Function element), over this tool's own types, with a link
// back to the tool's library.
//
// The types stay the tool's own because its descriptor lays a Type out
// differently (Name before ID, no Original, no tree). A function refers to
// them through TypeRef: the loaded type, or, for a descriptor read before
// its types were loaded, the type's name alone, written back unchanged
// and bound to the type of that name once one is loaded (ResolveTypes).
#pragma once

#include "RoutineComposer/repType.h"

#include "application/ImpFuncOf.h"

#include <memory>

namespace korrin::routinecomposer {

class repFuncLib;

using TypeRef = korrin::TypeRefOf<repType>;
// Finds a loaded type by its exact name; null when none has it.
using TypeLookup = korrin::TypeLookupOf<repType>;

class repImpFunc : public korrin::ImpFuncOf<repType> {
public:
    // How the descriptor's functions are read: the routine's name is
    // required, more than kMaxParams parameters refuse the function.
    static constexpr korrin::ImpFuncElement::Rules kDescriptorRules{.impNameRequired = true,
                                                                    .tooManyParamsFail = true};

    std::shared_ptr<repFuncLib> FuncLib() const { return m_funcLib.lock(); }
    void SetFuncLib(const std::shared_ptr<repFuncLib>& library) { m_funcLib = library; }

    // The descriptor's Implemented_Function element, read and written.
    QString LoadXML(const QDomElement& element, const TypeLookup& lookup)
    {
        return ImpFuncOf::LoadXML(element, lookup, kDescriptorRules);
    }
    QDomElement SaveXML(QDomDocument& doc) const { return ImpFuncOf::SaveXML(doc, korrin::ImpFuncElement::Layout::Descriptor); }

private:
    std::weak_ptr<repFuncLib> m_funcLib;
};

} // namespace korrin::routinecomposer
