// What the SMV drivers (CMU SMV and NuSMV, on this computer or through a
// shared folder) share: their translation front with the check's progress
// dialog and its steps, the property to check appended to the model, the
// initial configuration read out of a counter-example, and the run file
// loaded into a checker run.
//
// The progress dialog gets its five steps when the utilities are made; the
// driver finishes the first four as its work goes on and the model-check
// manager the last, after loading the run.
//
// The property says that in every reachable state some chart in scope is
// active or some prechart stands at a location that holds an assignment,
// so a counter-example is a path to a stable state: the end of a
// super-step, or of a run that completes the chosen chart.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace korrin {

class ISMVTranslation;
class IStepsProgress;
class clsMCRun;
class repConfiguration;
class repLSC;
class repMessage;
class utlConfigHandler;

class utlCMUUtils {
public:
    // The captions of the progress steps, in order.
    static QStringList StepCaptions();

    // With the translation of smv/ as the front.
    utlCMUUtils();
    explicit utlCMUUtils(std::shared_ptr<ISMVTranslation> translation);
    ~utlCMUUtils();
    utlCMUUtils(const utlCMUUtils&) = delete;
    utlCMUUtils& operator=(const utlCMUUtils&) = delete;

    // The chart message in scope that carries the model event; null when
    // none does.
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) const;
    IStepsProgress& StepsProgress();
    ISMVTranslation& SMVUtils() { return *m_translation; }
    // The scope of a super-step check (emptied by the driver first); the
    // number of charts in it, 0 when there is nothing to check.
    int FindPlayoutCharts();
    // The scope of a check that satisfies the existential chart.
    void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart);

    // The model files, written by the translation front.
    QString SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation);
    QString BuildOrder(const QString& fileName);

    // Writes `fileName` + ".cmu": every line of the model `fileName`, an
    // empty line, "SPEC", an empty line and "AG( " followed by the active
    // charts formula, the precharts formula and ")", lines ended by CR LF.
    // Returns an error text, empty on success.
    QString BuildCMU(const QString& fileName) const;
    // The same for NuSMV, into the same file name, with "INVARSPEC" and
    // "( " in place of "SPEC" and "AG( ".
    QString BuildNuSMV(const QString& fileName) const;

    // The run of a run file. With `random` it carries `configuration` as
    // its initial configuration. A file that does not load, or that the run
    // refuses, is reported ("Error Loading Run from " and the path) and
    // gives a run without events with Fail set. Never null.
    static std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool random,
                                                       const std::shared_ptr<repConfiguration>& configuration);

    // The values the counter-example's first state gives to the enumerated
    // properties the model uses: each line of the state read as
    // "name = value", the name compared exactly with a property's model
    // name and the value with the enumeration's values. Null when the
    // answer holds no false verdict ("specification ... is false", or
    // "invariant ... is false" as NuSMV words an INVARSPEC's); a
    // configuration without entries when no value was found.
    std::shared_ptr<repConfiguration> CreateInitialConfigurationFromFile(const QString& fileName);

private:
    QString buildWithProperty(const QString& fileName, const QString& keyword, const QString& opening) const;
    utlConfigHandler& configHandler();

    std::shared_ptr<ISMVTranslation> m_translation;
    std::unique_ptr<utlConfigHandler> m_configHandler;
};

} // namespace korrin
