// OvenShop's application class: the panel interface code of every sample,
// with the bakery form, its description file and the temperature
// conversions "Cels2Fahr" and "Fahr2Cels".
#pragma once

#include "PanelApp.h"

namespace ovenshop {

class clsUserApp : public korrin::panel::PanelApp {
protected:
    std::unique_ptr<korrin::panel::PanelForm> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
    std::string ApplyImpFunction(const korrin::contract::FuncInfoType& call) override;
};

} // namespace ovenshop
