#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "StrFuncsLib.h"
#include "frmAutomaton.h"

namespace statetoy {

namespace {

// An object of this library: its address tells which file the library is.
const char kAnchor = 0;

} // namespace

std::unique_ptr<korrin::panel::PanelForm> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmAutomaton>(shared);
}

std::string clsUserApp::DescriptionFile() const
{
    return korrin::panel::FileBesideLibrary(&kAnchor, "AppAutomaton.xml");
}

std::string clsUserApp::ApplyImpFunction(const korrin::contract::FuncInfoType& call)
{
    std::string result;
    if (Arithmetic(call, result))
        return result;
    if (call.FuncName == "Concat")
        return korrin::panel::Concat(call.Params[1], call.Params[2]);
    return "Not implemented";
}

} // namespace statetoy
