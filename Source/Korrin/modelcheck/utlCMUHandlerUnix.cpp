/*
 * Hands the driver the settings for a remote checker, which differ from the PC handler's in
 * caption, copy warning and two flags.
 */
#include "utlCMUHandlerUnix.h"

namespace korrin {

utlCMUHandlerUnix::utlCMUHandlerUnix(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation)
    : utlSMVDriver(Setup{QStringLiteral("CMU - Unix"), folderOption, false, false, Script::RunSMVPC,
                         SharedCopyWarning(), false, false},
                   std::move(translation))
{
}

} // namespace korrin
