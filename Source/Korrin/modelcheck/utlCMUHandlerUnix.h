// CMU SMV on another machine ("CMU - Unix"), the default checker: the
// driver starts nothing. It copies the model files into the shared folder
// of the option CMUUnixLocation, which the other machine watches; that
// machine runs the checker and leaves Run.txt, then runs the simulation
// script the driver hands over as simulate.pf and leaves Run.xml (see
// utlSMVDriver). The run carries the counter-example's initial
// configuration when the model-check manager asks for it.
#pragma once

#include "utlSMVDriver.h"

namespace korrin {

class utlCMUHandlerUnix : public utlSMVDriver {
public:
    // Without a translation front the driver uses the translation of smv/.
    explicit utlCMUHandlerUnix(const QString& folderOption, std::shared_ptr<ISMVTranslation> translation = nullptr);
};

} // namespace korrin
