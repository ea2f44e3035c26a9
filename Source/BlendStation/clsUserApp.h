// BlendStation's application class: the panel interface code of every
// sample, with BlendStation's form and description file. BlendStation has
// no implemented functions: every call answers "Not implemented".
#pragma once

#include "PanelApp.h"

namespace blendstation {

class clsUserApp : public korrin::panel::PanelApp {
protected:
    std::unique_ptr<korrin::panel::PanelForm> CreateForm(korrin::panel::PanelShared& shared) override;
    std::string DescriptionFile() const override;
};

} // namespace blendstation
