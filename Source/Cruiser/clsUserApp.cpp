#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "frmCruiser.h"

namespace speedkeeper {

namespace {

// An object of this library: its address tells which file the library is.
const char kAnchor = 0;

} // namespace

std::unique_ptr<korrin::panel::PanelForm> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmCruiser>(shared);
}

std::string clsUserApp::DescriptionFile() const
{
    return korrin::panel::FileBesideLibrary(&kAnchor, "appCruise.xml");
}

std::string clsUserApp::ApplyImpFunction(const korrin::contract::FuncInfoType& call)
{
    std::string result;
    if (Arithmetic(call, result))
        return result;
    return "Not implemented";
}

} // namespace speedkeeper
