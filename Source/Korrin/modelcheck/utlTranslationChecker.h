// A driver that translates the charts of a check and runs no checker; the
// tests put it in a checker flag's place to follow a check's translation
// without a checker. A super-step check empties the scope and fills it for
// the super-step after the event; a satisfy check fills it with the
// existential chart, closed. When the scope holds charts the model is made
// (writeModel): what utlSMVTranslation::ModuleBlocks works out (the
// model's events, the parameters of its object modules and the chart
// blocks of every object module, whose text the driver keeps; a chart whose
// prechart the model can never complete gets a line in the event log). A
// super-step check then answers "" (nothing shown, play-out goes on by
// itself) and a satisfy check "ModelcheckerFailure": no checker gave a
// verdict. A translation that refuses the charts (spoRefusal) is shown as a
// warning and ends the check the same way.
#pragma once

#include "IModelChecker.h"
#include "ISMVTranslation.h"

#include <QString>

#include <memory>

namespace korrin {

class utlSMVTranslation;

class utlTranslationChecker : public IModelChecker {
public:
    // What a model is made for: the super-step after an event, or a run
    // that satisfies a chart from the current or from any configuration.
    static constexpr int kSuperStep = ISMVTranslation::kSuperStep;
    static constexpr int kSatisfyCurrent = ISMVTranslation::kSatisfyCurrent;
    static constexpr int kSatisfyAny = ISMVTranslation::kSatisfyAny;

    utlTranslationChecker();
    ~utlTranslationChecker() override;

    QString ComputeSuperStep(const QString& defDirName) override;
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override;
    // No checker runs, so no progress is shown.
    IStepsProgress* StepsProgress() override { return nullptr; }
    // The run file as the SMV drivers load it, without an initial
    // configuration.
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override;
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) override;

    // The chart blocks of the object modules written by the last check;
    // empty when it translated nothing or the translation was refused.
    const QString& ModuleBlocks() const { return m_moduleBlocks; }

private:
    // Makes the model of the charts in scope for the analysis, keeping its
    // chart blocks; a refusal is shown.
    void writeModel(int analysis);

    std::unique_ptr<utlSMVTranslation> m_front;
    QString m_moduleBlocks;
};

} // namespace korrin
