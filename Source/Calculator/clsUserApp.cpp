#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "clsImpFuncs.h"
#include "frmCalculator.h"

template class korrin::panel::HandPanelApp<reckoner::frmCalculator>;

namespace reckoner {

namespace {

// An object of this library: its address tells which file the library is.
const char kReckonerAnchor = 0;

} // namespace

clsUserApp::clsUserApp()
    : HandPanelApp("Reckoner")
{
}

clsUserApp::~clsUserApp() = default;

IUserApp::Status clsUserApp::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    // A new functions object for every call, as the calls keep no state.
    clsImpFuncs funcs;
    return funcs.ApplyFunction(XMLFuncData, result);
}

std::unique_ptr<frmCalculator> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmCalculator>(shared);
}

std::string clsUserApp::DescriptionFile() const
{
    return korrin::panel::FileBesideLibrary(&kReckonerAnchor, "AppCalculator.xml");
}

} // namespace reckoner
