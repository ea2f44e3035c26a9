// A model-checker driver: it has the charts in scope translated, runs its
// checker on this computer or through a shared folder, waits for the answer
// and turns it into a checker run. A new driver serves each check; the
// model-check manager owns it.
//
// A check answers one of these texts, compared exactly:
//   ""                      nothing to check (no chart in scope);
//   kNoRunExists            the checker proved that no run exists;
//   kModelcheckerFailure    the checker's answer holds no readable verdict;
//   anything else           the path of the run file for CreateRunFromFile.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class IStepsProgress;
class clsMCRun;
class repLSC;
class repMessage;

class IModelChecker {
public:
    static inline const QString kNoRunExists = QStringLiteral("NoRunExists");
    static inline const QString kModelcheckerFailure = QStringLiteral("ModelcheckerFailure");

    // Why a check answered kModelcheckerFailure: the driver has not said
    // why, it has already told the user (with a warning that names what
    // failed), or the user pressed Cancel.
    enum class Failure { Unreported, Reported, Cancelled };

    virtual ~IModelChecker() = default;

    // Why the last check failed; a driver that tells the user nothing
    // answers Unreported.
    virtual Failure LastFailure() const { return Failure::Unreported; }
    // The most a check whose checker runs on this computer may take, in
    // seconds (0: no limit); a driver whose checker runs elsewhere, or that
    // runs none, has no use for it.
    virtual void SetTimeLimit(int seconds) { (void)seconds; }

    // A check for the super-step that follows the event just played.
    // `defDirName` is the working folder; empty means the program's own.
    virtual QString ComputeSuperStep(const QString& defDirName) = 0;
    // A check for a run that satisfies the existential chart, from any
    // configuration (`random`) or from the current one.
    virtual QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) = 0;
    // The driver's step-list progress dialog; null for a driver that shows
    // none. The driver starts it and finishes the steps of its own work;
    // the model-check manager finishes the last one and ends it.
    virtual IStepsProgress* StepsProgress() = 0;
    // The run of the file a check named; with `withInitialConfiguration`
    // it carries the configuration the checker's answer starts from. When
    // the file does not load, the TLV drivers give null and the SMV drivers
    // a run without events with Fail set.
    virtual std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) = 0;
    // The chart message of the driver's translation scope that carries the
    // model event name; null when none does.
    virtual std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) = 0;
    // Fills the driver's translation scope again with the charts of all
    // running copies and the first traced chart: after a satisfy check the
    // copies move on with every event of its run that is played.
    virtual void FindExistentialAndCopyCharts() = 0;
};

} // namespace korrin
