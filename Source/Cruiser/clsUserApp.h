// SpeedKeeper's application class: the panel interface code of every
// sample, with the cruise-control form, its description file and the four
// arithmetic functions "+", "*", "-" and "/".
#pragma once

#include "PanelApp.h"

namespace speedkeeper {

class clsUserApp : public korrin::panel::PanelApp {
protected:
    std::unique_ptr<korrin::panel::PanelForm> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
    std::string ApplyImpFunction(const korrin::contract::FuncInfoType& call) override;
};

} // namespace speedkeeper
