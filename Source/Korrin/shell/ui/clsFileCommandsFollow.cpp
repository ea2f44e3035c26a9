// What the open work names follows a merge that gave the work's own items
// new numbers: a file read into the model keeps the numbers it gave, and
// the model's items of other names on them yield (utlExtensionHandler::
// Moves, the work's side). The open specification, written as it stood
// before the merge, is rewritten by the moves (ItemIndex::Follow, as a
// workspace's specification follows its extension) and taken in place of
// the content.
#include "clsFileCommands.h"
#include "clsFileCommandsParts.h"

#include "mgrBrowserMgr.h"

#include "application/utlExtensionHandler.h"
#include "model/ItemIndex.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "shell/mgrWorkspaceMgr.h"

namespace korrin {

using namespace file_commands;

bool clsFileCommands::followWorkMoves(QDomDocument& written, const utlExtensionHandler& merged)
{
    const utlExtensionHandler::Moves& moves = merged.Moved();
    ItemIndex::Follow(written.documentElement(), [&moves](const AppItemRef& ref) { return moves.FollowWork(ref); });
    repRepository& repository = Singletons::Get<repRepository>();
    const std::shared_ptr<repSpecification> spec = repository.Specification();
    const QStringList before = mgrBrowserMgr::SpecificationKeys(*spec);
    if (!spec->TakeFollowed(written, repository))
        return false;
    // The charts are new objects: the windows of the old ones close, and
    // the explorer shows the new ones.
    closeReplacedCharts();
    fileExplorer().RemoveSpecificationNodes(before);
    fileExplorer().LoadSpecification(*spec);
    // The specification file still names the old numbers.
    Singletons::Get<mgrWorkspaceMgr>().MarkChanged(mgrWorkspaceMgr::WorkFile::Specification);
    return true;
}

} // namespace korrin
