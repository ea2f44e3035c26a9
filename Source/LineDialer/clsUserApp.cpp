/*
 * Supplies the plug-in's own parts to the panel application class: its form, its description file
 * and its functions, which work on the one shared key/value table.
 */
#include "clsUserApp.h"

#include "DBFuncsLib.h"
#include "LibraryFolder.h"
#include "PanelError.h"
#include "StrFuncsLib.h"
#include "frmNet.h"

namespace linedialer {

namespace {

// An object of this library: its address tells which file the library is.
const char kAnchor = 0;

} // namespace

std::unique_ptr<korrin::panel::PanelForm> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmNet>(shared);
}

std::string clsUserApp::DescriptionFile() const
{
    return korrin::panel::FileBesideLibrary(&kAnchor, "appLineDialer.xml");
}

std::string clsUserApp::ApplyImpFunction(const korrin::contract::FuncInfoType& call)
{
    std::string result;
    // Arithmetic goes first and answers whether it took the call; the names below are tested only
    // after it declined.
    if (Arithmetic(call, result))
        return result;
    const std::string& name = call.FuncName;
    // Both are read whatever the name is, even for ClearDB, which uses neither.
    const std::string& p1 = call.Params[1];
    const std::string& p2 = call.Params[2];
    KeyValueTable& table = KeyValueTable::Shared();
    if (name == "Concat")
        return korrin::panel::Concat(p1, p2);
    if (name == "Store") {
        // A full table is an error here, not a False answer: Store gives True or throws.
        if (!table.Store(p1, p2))
            throw korrin::panel::PanelError("The table is full: \"" + p1 + "\" is not stored");
        return "True";
    }
    if (name == "RetrieveVal")
        return table.RetrieveVal(p1);
    if (name == "RetrieveKey")
        return table.RetrieveKey(p1);
    if (name == "ClearDB") {
        table.ClearDB();
        return "True";
    }
    return "Not implemented";
}

} // namespace linedialer
