// Reckoner's application class: the IUserApp members, passed on to the
// calculator form (HandPanelApp), and Reckoner's implemented functions.
#pragma once

#include "HandPanelApp.h"

#include <memory>
#include <string>

namespace reckoner {
class frmCalculator;
}

// Made in clsUserApp.cpp, where the form is complete.
extern template class korrin::panel::HandPanelApp<reckoner::frmCalculator>;

namespace reckoner {

class clsUserApp : public korrin::panel::HandPanelApp<frmCalculator> {
public:
    clsUserApp();
    ~clsUserApp() override;

    Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

protected:
    std::unique_ptr<frmCalculator> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
};

} // namespace reckoner
