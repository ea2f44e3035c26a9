#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "SoundPlayer.h"
#include "clsImpFuncs.h"
#include "frmPhone.h"

template class korrin::panel::HandPanelApp<handset::frmPhone>;

namespace handset {

namespace {

// An object of this library: its address tells which file the library is.
const char kHandsetAnchor = 0;

} // namespace

clsUserApp::clsUserApp()
    : HandPanelApp("Handset")
{
}

clsUserApp::~clsUserApp() = default;

IUserApp::Status clsUserApp::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    // A new functions object for every call, as the calls keep no state.
    clsImpFuncs funcs;
    return funcs.ApplyFunction(XMLFuncData, result);
}

std::unique_ptr<frmPhone> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmPhone>(shared, std::make_unique<QtSoundPlayer>(),
                                      korrin::panel::LibraryFolder(&kHandsetAnchor));
}

std::string clsUserApp::DescriptionFile() const
{
    return korrin::panel::FileBesideLibrary(&kHandsetAnchor, "AppPhone.xml");
}

} // namespace handset
