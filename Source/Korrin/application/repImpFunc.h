// One implemented function of a function library, as the program and
// PanelComposer hold it: the shared item (ImpFuncOf) over the program's
// types, with a non-owning link back to the program's library that holds
// it. PanelComposer's functions belong to its description, not to a
// library object, and leave the link unset.
#pragma once

#include "application/ImpFuncOf.h"
#include "application/repType.h"

#include <memory>

namespace korrin {

class repFuncLib;

class repImpFunc : public ImpFuncOf<repType> {
public:
    // The library that holds the function; nullptr once the library is gone
    // or when none was set.
    std::shared_ptr<repFuncLib> FuncLib() const { return m_funcLib.lock(); }
    void SetFuncLib(const std::shared_ptr<repFuncLib>& lib) { m_funcLib = lib; }

private:
    std::weak_ptr<repFuncLib> m_funcLib;
};

} // namespace korrin
