// CMU SMV on this computer ("CMU - PC"): the checker's folder is the option
// CMUPCLocation; the driver starts RunSMVPC.sh there for the counter-example
// and sim.sh for the run (see utlSMVDriver).
#pragma once

#include "utlSMVDriver.h"

namespace korrin {

class utlCMUHandlerPC : public utlSMVDriver {
public:
    // Without a translation front the driver uses the translation of smv/.
    explicit utlCMUHandlerPC(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation = nullptr);
};

} // namespace korrin
