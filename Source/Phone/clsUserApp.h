// Handset's application class: the IUserApp members, passed on to the
// telephone form (HandPanelApp), and Handset's implemented functions.
#pragma once

#include "HandPanelApp.h"

#include <memory>
#include <string>

namespace handset {
class frmPhone;
}

// Made in clsUserApp.cpp, where the form is complete.
extern template class korrin::panel::HandPanelApp<handset::frmPhone>;

namespace handset {

class clsUserApp : public korrin::panel::HandPanelApp<frmPhone> {
public:
    clsUserApp();
    ~clsUserApp() override;

    Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;

protected:
    std::unique_ptr<frmPhone> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
};

} // namespace handset
