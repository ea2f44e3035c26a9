#include "utlSMVDriver.h"

#include "ISMVTranslation.h"
#include "clsCounterExampleText.h"
#include "clsMCRun.h"
#include "utlSMVTranslation.h"

#include "StepsProgress.h"
#include "application/repConfiguration.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

namespace korrin {

QString utlSMVDriver::CopyWarning()
{
    return QStringLiteral("Error while copying files to the model checker directory.\r\n"
                          " Check the path in Options->Smart Play-Out.");
}

utlSMVDriver::utlSMVDriver(const Setup& setup, std::shared_ptr<ISMVTranslation> translation)
    : utlCheckerDriver(setup.checker, setup.folderOption, setup.onThisComputer), m_setup(setup),
      m_utils(translation ? std::move(translation) : std::make_shared<utlSMVTranslation>())
{
}

utlSMVDriver::~utlSMVDriver() = default;

QString utlSMVDriver::PlayOutModelCheck(const QString& defDirName)
{
    m_random = false;
    return superStepCheck(defDirName);
}

QString utlSMVDriver::SatisfyExistentialModelCheck(const std::shared_ptr<repLSC>& chart, bool random)
{
    m_random = random;
    return satisfyCheck(chart, random ? ISMVTranslation::kSatisfyAny : ISMVTranslation::kSatisfyCurrent, QString());
}

bool utlSMVDriver::writeModel(int analysis)
{
    const QString model = modelPath(QStringLiteral(".smv"));
    QString error = m_utils.SaveSpecAsSMV(model, analysis, false);
    if (error.isEmpty())
        error = m_utils.SaveSpecAsSMV(modelPath(QStringLiteral(".smv.sim")), analysis, true);
    if (error.isEmpty())
        error = m_setup.nuSMV ? m_utils.BuildNuSMV(model) : m_utils.BuildCMU(model);
    if (error.isEmpty()) {
        stepDone();
        error = m_utils.BuildOrder(modelPath(QStringLiteral(".ord")));
    }
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    stepDone();
    return true;
}

QString utlSMVDriver::runChecker()
{
    m_secondPhase = false;
    m_initial.reset();
    if (!handOver({{modelPath(QStringLiteral(".ord")), OrderFile()},
                   {modelPath(QStringLiteral(".smv.cmu")), ModelFile()},
                   {modelPath(QStringLiteral(".smv.sim")), SimulationModelFile()}},
                  m_setup.copyWarning))
        return kModelcheckerFailure;
    if (m_setup.onThisComputer && !startScript(m_setup.script))
        return kModelcheckerFailure;
    return waitForAnswer();
}

void utlSMVDriver::poll()
{
    // The run is looked for only once the counter-example has been taken,
    // and never on the poll that takes it.
    if (m_secondPhase) {
        if (answerReady(RunFile()) && takeAnswer(RunFile(), runPath())) {
            stepDone();
            finish(runPath());
        }
        return;
    }
    if (answerReady(CounterExampleFile()))
        takeCounterExample();
}

void utlSMVDriver::takeCounterExample()
{
    m_secondPhase = true;
    if (!takeAnswer(CounterExampleFile(), runPath()))
        return;
    // Only for the user to read: a copy that fails changes nothing.
    if (m_setup.keepLog)
        copyOver(runPath(), inChecker(LogFile()));
    m_initial = m_utils.CreateInitialConfigurationFromFile(runPath());
    utlSimulation::Trace trace;
    const int steps =
        m_simulation.CreateTraceFromFile(trace, runPath(), m_random, m_utils.SMVUtils(), !m_setup.nuSMV);
    if (steps == utlSimulation::kUnclosed) {
        // On this computer the script ended with the answer half written:
        // how it ended and what it said tell why.
        fail(QStringLiteral("The model checker's answer %1 ends before %2: it was not taken.")
                 .arg(QDir::toNativeSeparators(inChecker(CounterExampleFile())), endMark(CounterExampleFile()))
             + scriptReport());
        return;
    }
    if (steps == utlSimulation::kNoRunExists) {
        stepDone();
        finish(kNoRunExists);
        return;
    }
    if (steps == utlSimulation::kNoVerdict) {
        // Said with what the checker answered: the model is the program's
        // own, so the answer is what tells why.
        fail(QStringLiteral("ModelChecker failure: the model checker's answer %1 holds no verdict that play-out can "
                            "use. It begins:")
                 .arg(QDir::toNativeSeparators(inChecker(CounterExampleFile())))
             + QStringLiteral("\r\n") + answerBeginning(runPath()));
        return;
    }
    // Through a shared folder the script is written in the working folder,
    // which is this program's alone, and copied from there: as
    // simulate.pf.tmp, then as simulate.pf, which the other machine runs.
    const QString script = inChecker(SimulationScriptFile());
    const QString written =
        m_setup.onThisComputer ? script : WorkFolder() + QLatin1Char('/') + SimulationScriptFile();
    if (const QString error = m_simulation.BuildSimulationProof(written, trace, steps, m_utils.SMVUtils().EventNames());
        !error.isEmpty()) {
        fail(error);
        return;
    }
    if (m_setup.onThisComputer) {
        startScript(Script::Simulation);
        return;
    }
    for (const QString& name : {SimulationScriptFile() + QStringLiteral(".tmp"), SimulationScriptFile()}) {
        if (const QString error = copyOver(written, inChecker(name)); !error.isEmpty()) {
            fail(m_setup.copyWarning + QStringLiteral("\r\n") + error);
            return;
        }
        noteHandedOver(name);
    }
}

QString utlSMVDriver::answerBeginning(const QString& fileName)
{
    constexpr int kLines = 6;
    constexpr int kWidth = 200;
    QFile file(fileName);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) {
        bool first = true;
        while (lines.size() < kLines && !file.atEnd()) {
            const QByteArray read = file.readLine(4096);
            // The request line tells nothing of the verdict.
            if (std::exchange(first, false) && !RequestOf(read).isEmpty())
                continue;
            const QString line = QString::fromUtf8(read).trimmed();
            if (!line.isEmpty())
                lines << (line.size() > kWidth ? line.left(kWidth) + QStringLiteral("...") : line);
        }
    }
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.join(QStringLiteral("\r\n"));
}

bool utlSMVDriver::hasEnd(const QString& name, const QByteArray& text) const
{
    // Only whole lines count: the last one may still be written.
    const QByteArray lines = text.left(text.lastIndexOf('\n') + 1);
    if (name == RunFile())
        return text.contains("</MCRun>");
    const QList<QByteArray> split = lines.split('\n');
    // The closing line alone, whatever a name in a state holds.
    if (std::any_of(split.begin(), split.end(), [](const QByteArray& line) {
            return clsCounterExampleText::IsClosingLine(QString::fromUtf8(line));
        }))
        return true;
    // A true verdict needs no counter-example, so no closing line follows.
    bool trueVerdict = false;
    for (const QByteArray& line : split) {
        if (line.contains("is false") || line.contains("as demonstrated by"))
            return false;
        if ((line.contains("specification") || line.contains("invariant")) && line.contains("is true"))
            trueVerdict = true;
    }
    return trueVerdict;
}

QString utlSMVDriver::endMark(const QString& name) const
{
    if (name == RunFile())
        return QStringLiteral("its closing tag </MCRun>");
    return QStringLiteral("its closing line \"-- ### end of the execution sequence ###\"");
}

std::shared_ptr<clsMCRun> utlSMVDriver::CreateRunFromFile(const QString& fileName, bool withInitialConfiguration)
{
    std::shared_ptr<clsMCRun> run = utlCMUUtils::CreateRunFromFile(fileName, withInitialConfiguration, m_initial);
    if (m_setup.initialAlways)
        run->SetInitialConfig(m_initial);
    return run;
}

} // namespace korrin
