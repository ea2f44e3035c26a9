/*
 * Hands the driver the caption, script, copy warning and flags for the local checker, adding no
 * behaviour of its own.
 */
#include "utlCMUHandlerPC.h"

namespace korrin {

utlCMUHandlerPC::utlCMUHandlerPC(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation)
    : utlSMVDriver(
          Setup{QStringLiteral("CMU - PC"), folderOption, false, true, Script::RunSMVPC, CopyWarning(), false, true},
          std::move(translation))
{
}

} // namespace korrin
