/*
 * Only configures utlSMVDriver, which runs the whole check.
 */
#include "utlNuSMVHandlerPC.h"

namespace korrin {

// Setup is filled by position: nuSMV, onThisComputer, then keepLog, initialAlways.
utlNuSMVHandlerPC::utlNuSMVHandlerPC(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation)
    : utlSMVDriver(
          Setup{QStringLiteral("NuSMV - PC"), folderOption, true, true, Script::RunNuSMVPC, CopyWarning(), true, true},
          std::move(translation))
{
}

} // namespace korrin
