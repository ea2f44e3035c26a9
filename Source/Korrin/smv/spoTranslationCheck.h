// The model check of smart play-out until the checker drivers exist: it
// translates and checks nothing. After an event it empties the translation
// scope and fills it for a super-step; for a satisfy command it fills it
// with the one traced existential chart, closed. When the scope holds
// charts it lists the model's events (the first whole-scope list, which the
// scope keeps) and the parameters of the model's object modules. It finds
// no run, so play-out goes on by itself, and says nothing unless the
// translation refuses the charts (spoRefusal), which it shows as a warning.
#pragma once

#include "playout/IModelCheckManager.h"

namespace korrin {

class spoTranslationCheck : public IModelCheckManager {
public:
    void ComputeSuperStep() override;
    void SatisfyLSC(bool anyConf) override;
    int MCEvents() const override { return 0; }

private:
    static void translate();
};

} // namespace korrin
