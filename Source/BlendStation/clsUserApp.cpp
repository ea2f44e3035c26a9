#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "frmBlendStation.h"

#include <QString>

namespace blendstation {

namespace {

// An object of this library: its address tells which file the library is.
const char kAnchor = 0;

} // namespace

std::unique_ptr<korrin::panel::PanelForm> clsUserApp::CreateForm(korrin::panel::PanelShared& shared)
{
    return std::make_unique<frmBlendStation>(shared);
}

std::string clsUserApp::DescriptionFile() const
{
    // The description file ships beside the library.
    const QString folder = korrin::panel::LibraryFolder(&kAnchor);
    const QString name = QStringLiteral("appBlendStation.xml");
    return (folder.isEmpty() ? name : folder + QLatin1Char('/') + name).toStdString();
}

} // namespace blendstation
