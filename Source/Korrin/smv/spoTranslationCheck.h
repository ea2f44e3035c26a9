// The model check of smart play-out until the checker drivers exist: it
// translates and checks nothing. After an event it empties the translation
// scope and fills it for a super-step; for a satisfy command it fills it
// with the one traced existential chart, closed. When the scope holds
// charts it lists the model's events (the first whole-scope list, which the
// scope keeps) and the parameters of the model's object modules, and writes
// the chart blocks of every object module (activity, prechart violation and
// location blocks), whose text it keeps; a chart whose prechart the model
// can never complete gets a line in the event log. It finds no run, so
// play-out goes on by itself, and says nothing unless the translation
// refuses the charts (spoRefusal), which it shows as a warning.
#pragma once

#include "playout/IModelCheckManager.h"

#include <QString>

namespace korrin {

class spoTranslationCheck : public IModelCheckManager {
public:
    void ComputeSuperStep() override;
    void SatisfyLSC(bool anyConf) override;
    int MCEvents() const override { return 0; }

    // The chart blocks of the object modules written by the last check;
    // empty when it translated nothing or the translation was refused.
    const QString& ModuleBlocks() const { return m_moduleBlocks; }

private:
    void translate();

    QString m_moduleBlocks;
};

} // namespace korrin
