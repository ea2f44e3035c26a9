// StateToy's application class: the panel interface code of every sample,
// with the automaton form, its description file and its functions: the
// four arithmetic operations and "Concat".
#pragma once

#include "PanelApp.h"

namespace statetoy {

class clsUserApp : public korrin::panel::PanelApp {
protected:
    std::unique_ptr<korrin::panel::PanelForm> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
    std::string ApplyImpFunction(const korrin::contract::FuncInfoType& call) override;
};

} // namespace statetoy
