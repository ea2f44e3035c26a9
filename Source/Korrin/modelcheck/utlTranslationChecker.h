// A driver that translates the charts of a check and runs no checker; the
// tests put it in a checker flag's place to follow a check's translation
// without a checker. Each check makes a scope of its own (the one before is
// let go); a super-step check fills it for
// the super-step after the event; a satisfy check fills it with the
// existential chart, closed. When the scope holds charts the model is made
// (writeModel): the model file, its simulation variant and the variable
// order file in the checks' per-user working folder (model.smv, model.smv.sim, model.ord,
// as the SMV drivers name them), through the translation front, which also
// logs the charts whose precharts the model can never complete. A
// super-step check then answers "" (nothing shown, play-out goes on by
// itself) and a satisfy check "ModelcheckerFailure": no checker gave a
// verdict. A translation that refuses the charts (spoRefusal), or files
// that cannot be written, are shown as a warning and end the check the
// same way.
#pragma once

#include "IModelChecker.h"
#include "ISMVTranslation.h"

#include <memory>

namespace korrin {

class spoData;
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
    void FindExistentialAndCopyCharts() override;
    // The translation scope of the last check; an empty scope before the
    // first.
    const std::shared_ptr<spoData>& Scope() const { return m_scope; }

private:
    // Makes the scope of a check that starts and hands it to the front.
    spoData& newScope();
    // Writes the model files of the charts in scope for the analysis into
    // `folder` (empty: the working folder). A refusal or a failed write is
    // shown; it leaves no partial file.
    void writeModel(const QString& folder, int analysis);

    std::unique_ptr<utlSMVTranslation> m_front;
    std::shared_ptr<spoData> m_scope;
};

} // namespace korrin
