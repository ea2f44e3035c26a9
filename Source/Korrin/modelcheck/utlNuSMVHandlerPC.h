// NuSMV on this computer ("NuSMV - PC"): the checker's folder is the option
// NuSMVPCLocation; the model ends with NuSMV's form of the property, the
// driver starts RunNuSMVPC.sh for the counter-example and sim.sh for the
// run, and leaves a copy of the counter-example in the checker's folder as
// Run.log (see utlSMVDriver).
#pragma once

#include "utlSMVDriver.h"

namespace korrin {

class utlNuSMVHandlerPC : public utlSMVDriver {
public:
    // Without a translation front the driver uses the translation of smv/.
    explicit utlNuSMVHandlerPC(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation = nullptr);
};

} // namespace korrin
