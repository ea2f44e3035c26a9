// LineDialer's application class: the panel interface code of every
// sample, with the telephone-network form, its description file and its
// functions: the four arithmetic operations, "Concat", and the key/value
// table ("Store", "RetrieveVal", "RetrieveKey", "ClearDB").
#pragma once

#include "PanelApp.h"

namespace linedialer {

class clsUserApp : public korrin::panel::PanelApp {
protected:
    std::unique_ptr<korrin::panel::PanelForm> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
    std::string ApplyImpFunction(const korrin::contract::FuncInfoType& call) override;
};

} // namespace linedialer
