#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "TempFuncsLib.h"
#include "frmBakery.h"

namespace ovenshop {

namespace {

// An object of this library: its address tells which file the library is.
const char kAnchor = 0;

} // namespace

std::unique_ptr<korrin::panel::PanelForm> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmBakery>(shared);
}

std::string clsUserApp::DescriptionFile() const
{
    return korrin::panel::FileBesideLibrary(&kAnchor, "appBakery.xml");
}

std::string clsUserApp::ApplyImpFunction(const korrin::contract::FuncInfoType& call)
{
    if (call.FuncName == "Cels2Fahr")
        return NumberResult(Cels2Fahr(NumberParam(call.Params[1])));
    if (call.FuncName == "Fahr2Cels")
        return NumberResult(Fahr2Cels(NumberParam(call.Params[1])));
    return "Not implemented";
}

} // namespace ovenshop
