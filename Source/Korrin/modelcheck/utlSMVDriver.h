// The check of the SMV drivers (CMU SMV and NuSMV on this computer, CMU SMV
// through a shared folder), in two phases.
//
// The driver writes into the working folder the model (M.smv, M being the
// working folder and "/model"), its simulation variant (M.smv.sim), the
// model with the property to check in the checker's dialect (M.smv.cmu) and
// the variable order (M.ord), and copies them into the checker's folder as
// SmvFile.smv (from M.smv.cmu), SmvFile.smv.sim and GoodOrder.ord. In the
// first phase the checker leaves its answer there as Run.txt (on this
// computer the driver starts the checker's script for it). The driver takes
// it into the working folder as Run.txt, reads the initial configuration
// and the trace out of it, and writes the simulation script: as
// simulate.pf, starting sim.sh, on this computer; as simulate.pf.tmp copied
// to simulate.pf, for the other machine, through a shared folder. In the
// second phase the simulation leaves the run as Run.xml, which the driver
// copies over the working folder's Run.txt: the run file the check names.
// A true verdict ends the check with "NoRunExists", an answer without
// verdict with "ModelcheckerFailure".
//
// Progress: the closure, the model, the order, the checker (finished when
// the run is taken or no run exists) and the result run, which the
// model-check manager finishes.
#pragma once

#include "utlCheckerDriver.h"
#include "utlCMUUtils.h"
#include "utlSimulation.h"

#include <memory>

namespace korrin {

class repConfiguration;

class utlSMVDriver : public utlCheckerDriver {
public:
    // The copy of the counter-example the NuSMV driver leaves in the
    // checker's folder.
    static QString LogFile() { return QStringLiteral("Run.log"); }

    ~utlSMVDriver() override;

    QString ComputeSuperStep(const QString& defDirName) override { return PlayOutModelCheck(defDirName); }
    QString SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random) override
    {
        return SatisfyExistentialModelCheck(chart, random);
    }
    IStepsProgress* StepsProgress() override { return &m_utils.StepsProgress(); }
    // The run file as the utilities read it, carrying the configuration the
    // counter-example starts from: when asked, and on this computer always.
    std::shared_ptr<clsMCRun> CreateRunFromFile(const QString& fileName, bool withInitialConfiguration) override;
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) override
    {
        return m_utils.GetMessageByEventName(eventName);
    }

    // The super-step check in the working folder `defDirName` (empty: the
    // program's).
    QString PlayOutModelCheck(const QString& defDirName);
    // The check that satisfies the chart from any configuration (`random`)
    // or the current one, in the program's working folder.
    QString SatisfyExistentialModelCheck(const std::shared_ptr<repLSC>& chart, bool random);

    // The configuration the counter-example starts from; null until it is
    // read.
    const std::shared_ptr<repConfiguration>& InitialConfiguration() const { return m_initial; }
    // The counter-example has been taken; the driver waits for the run.
    bool SecondPhase() const { return m_secondPhase; }

protected:
    // What sets the three drivers apart.
    struct Setup {
        // The driver's option as the options show it, for messages.
        QString checker;
        QString folderOption;
        // The checker reads NuSMV's form of the property (INVARSPEC).
        bool nuSMV = false;
        // The checker runs on this computer: the driver starts `script`
        // and then the simulation's script.
        bool onThisComputer = true;
        Script script = Script::RunSMVPC;
        // The warning of a copy into the checker's folder that fails.
        QString copyWarning;
        // The counter-example stays in the checker's folder as Run.log.
        bool keepLog = false;
        // The run carries the initial configuration even when not asked.
        bool initialAlways = false;
    };
    // The warnings of a copy that fails, on this computer and into a
    // shared folder.
    static QString CopyWarning();
    static QString SharedCopyWarning() { return QStringLiteral("Failed copying files to unix"); }

    // Without a translation front the driver uses the translation of smv/.
    utlSMVDriver(const Setup& setup, std::shared_ptr<ISMVTranslation> translation);

private:
    ISMVTranslation& front() override { return m_utils.SMVUtils(); }
    bool writeModel(int analysis) override;
    QString runChecker() override;
    void poll() override;
    // The counter-example ends with its closing line, or with a true
    // verdict; the run with its closing tag.
    bool hasEnd(const QString& name, const QByteArray& text) const override;
    QString endMark(const QString& name) const override;
    // The first lines of an answer, for a warning.
    static QString answerBeginning(const QString& fileName);
    // The first phase's answer: the verdict, the initial configuration and
    // the trace, and the simulation handed on.
    void takeCounterExample();

    Setup m_setup;
    utlCMUUtils m_utils;
    utlSimulation m_simulation;
    bool m_secondPhase = false;
    bool m_random = false;
    std::shared_ptr<repConfiguration> m_initial;
};

} // namespace korrin
