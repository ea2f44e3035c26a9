// The fixture of the registry tests: a registry of its own and live copies
// whose charts have the chart numbers asked for.
#pragma once

#include "PlayoutTestSupport.h"

#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "core/mgrOptionsMgr.h"
#include "playout/mgrStatisticsMgr.h"

#include <functional>

namespace korrin::test {

class RegistryTest : public PlayoutFixture {
protected:
    // A live copy whose chart has the given chart number and, as its
    // specification chart, `origin` (by default the chart itself).
    static std::shared_ptr<clsLSCCopy> CopyOf(int number, const QString& origin = QString())
    {
        auto lsc = std::make_shared<repLSC>();
        lsc->InitSelf(number);
        if (!origin.isEmpty())
            lsc->SetOrigID(origin);
        auto copy = std::make_shared<clsLSCCopy>();
        copy->SetLSC(lsc);
        return copy;
    }
    static QStringList Order(const clsRunningCopies& registry)
    {
        QStringList names;
        for (int i = 1; i <= registry.Copies(); ++i)
            names << registry.Copy(i)->LSC()->Name();
        return names;
    }

    clsRunningCopies registry;
};

} // namespace korrin::test
