/*
 * Runs a check through one model checker driver and turns the run it finds into events that
 * play-out can execute. The constructor settles the driver; ComputeSuperStep or SatisfyLSC then
 * records the kind of check, asks the driver for a result and hands the named run file to keepRun,
 * which leaves a usable run in m_run. After that the run is read by index through MCEvents and
 * GetEvent, which ask the same driver to map each event name back to a message. The recorded kind
 * of check also steers the texts shown, how strictly a run is examined and whether the chart scope
 * is refreshed at a lookup.
 */
#include "utlMCManager.h"

#include "IModelChecker.h"
#include "clsMCEventText.h"
#include "clsMCRun.h"
#include "clsMCRunEvent.h"
#include "utlCMUHandlerPC.h"
#include "utlCMUHandlerUnix.h"
#include "utlNuSMVHandlerPC.h"
#include "utlTLVHandler.h"
#include "utlTLVHandlerPC.h"

#include "InternalError.h"
#include "PromptService.h"
#include "StepsProgress.h"
#include "application/IAppObject.h"
#include "application/repClock.h"
#include "application/repConfiguration.h"
#include "application/repFunctionInfo.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/IPlayoutView.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repVariable.h"
#include "runs/clsRunEvent.h"

#include <QCoreApplication>
#include <QDir>

namespace korrin {

namespace {

// Factories that take the place of the built-in drivers, indexed by checker flag. An empty entry
// means that checkerDriver builds the driver. The table is one static, so a change reaches every
// manager constructed later in the program.
std::array<utlMCManager::DriverFactory, utlMCManager::kCheckerFlags>& driverTable()
{
    static std::array<utlMCManager::DriverFactory, utlMCManager::kCheckerFlags> table;
    return table;
}

void warn(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

// The driver of the checker flag, with its folder option.
std::unique_ptr<IModelChecker> checkerDriver(utlMCManager::CheckerFlag flag, const utlMCManager::Options& options)
{
    const QString& folder = options.folders.at(flag);
    switch (flag) {
    case utlMCManager::kCmuUnix:
        return std::make_unique<utlCMUHandlerUnix>(folder);
    case utlMCManager::kCmuPC:
        return std::make_unique<utlCMUHandlerPC>(folder);
    case utlMCManager::kTLVUnix:
        return std::make_unique<utlTLVHandler>(folder);
    case utlMCManager::kTLVPC:
        return std::make_unique<utlTLVHandlerPC>(folder, options.specificationFile);
    // kCheckerFlags is the number of flags and no checker; it is listed so that the switch needs
    // no default, and a compiler that warns about unhandled enumerators can point at a newly added
    // flag. Both cases leave the switch for the return below it.
    case utlMCManager::kNuSMVPC:
    case utlMCManager::kCheckerFlags:
        break;
    }
    return std::make_unique<utlNuSMVHandlerPC>(folder);
}

} // namespace

// Hands back the factory it replaces, so that a caller can put it back later. Managers that
// already exist keep the driver they were built with.
utlMCManager::DriverFactory utlMCManager::SetDriver(CheckerFlag flag, DriverFactory factory)
{
    DriverFactory previous = std::move(driverTable().at(flag));
    driverTable().at(flag) = std::move(factory);
    return previous;
}

void utlMCManager::ResetDrivers()
{
    driverTable().fill(nullptr);
}

// The lowest flag that is set wins: with flags 1 and 3 set, only the driver of flag 1 is made. The
// loop ends there even when a factory returns null, so m_checker stays null both then and when no
// flag is set.
utlMCManager::utlMCManager(const Options& options) : m_options(options)
{
    for (int flag = 0; flag < kCheckerFlags; ++flag) {
        if (!options.checkers.at(flag))
            continue;
        const DriverFactory& factory = driverTable().at(flag);
        m_checker = factory ? factory() : checkerDriver(static_cast<CheckerFlag>(flag), options);
        if (m_checker)
            m_checker->SetTimeLimit(options.timeLimit);
        break;
    }
}

// Defined here, where the included headers make the driver and the configuration handler complete
// types, as a std::unique_ptr needs to delete its object.
utlMCManager::~utlMCManager() = default;

// Made on first use and then kept, so highlighting a configuration and setting it go through the
// same handler.
utlConfigHandler& utlMCManager::configHandler()
{
    if (!m_configHandler)
        m_configHandler = std::make_unique<utlConfigHandler>();
    return *m_configHandler;
}

// True tells the caller to stop. Both checks must ask this before they use the driver, because
// endProgress, answeredWithoutRun and keepRun dereference m_checker without a test.
bool utlMCManager::refusedWithoutChecker() const
{
    if (m_checker)
        return false;
    // The run stays none, so play-out goes on by itself.
    warn(QStringLiteral("No model checker is selected. Choose one in Tools > Options... > Smart Play-Out."));
    return true;
}

// A driver may have no progress display; then there is nothing to finish.
void utlMCManager::endProgress(int status) const
{
    if (IStepsProgress* progress = m_checker->StepsProgress()) {
        progress->FinishStep(status);
        progress->End();
    }
}

QString utlMCManager::cancelledText() const
{
    // Stop and Exit cancel the check on their way: play-out ends, or the
    // program closes, rather than going on by itself.
    if (Singletons::Exists<mgrEnvironmentMgr>()) {
        const mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        // Closing is asked before Ending, so when both hold the user reads that the program
        // closes.
        if (environment.Closing())
            return QStringLiteral("The model check was cancelled, and Korrin closes.");
        if (environment.Ending())
            return QStringLiteral("The model check was cancelled, and play-out stops.");
    }
    return m_checkKind == kSuperStepCheck ? QStringLiteral("The model check was cancelled. Play-out goes on without it.")
                                          : QStringLiteral("The model check was cancelled.");
}

// Splits a driver's result in two: the two reserved answers are reported here and give true, and
// anything else gives false and is left to the caller as the name of a run file.
bool utlMCManager::answeredWithoutRun(const QString& result, const QString& noRun, const QString& failure) const
{
    if (result != IModelChecker::kNoRunExists && result != IModelChecker::kModelcheckerFailure)
        return false;
    if (result == IModelChecker::kNoRunExists) {
        warn(noRun);
    } else {
        // A driver that said why it failed, or a check the user cancelled,
        // gets no failure box on top.
        switch (m_checker->LastFailure()) {
        case IModelChecker::Failure::Unreported:
            warn(failure);
            break;
        case IModelChecker::Failure::Reported:
            break;
        case IModelChecker::Failure::Cancelled:
            Prompts::Information(cancelledText(), QCoreApplication::applicationName());
            break;
        }
    }
    // After a failure too: the dialog would otherwise show its step still
    // running until the next check.
    endProgress(IStepsProgress::kFailed);
    return true;
}

// Gives the reason why a loaded run cannot be played, or an empty string when it can.
QString utlMCManager::unusable(const clsMCRun& run, const QString& fileName) const
{
    const QString shown = QDir::toNativeSeparators(fileName);
    if (run.MCEvents() == 0)
        return QStringLiteral("The model checker's run %1 holds no event.").arg(shown);
    // A super-step's events are looked up in its check's scope, which stays
    // as it is; after a satisfy check the scope follows the running copies,
    // whose charts may still come.
    if (m_checkKind != kSuperStepCheck)
        return QString();
    // Events count from 1. A missing event gets an empty name, which is then looked up like any
    // other. The tick is exempt from the lookup because GetEvent builds it from the clock, without
    // a message.
    for (int i = 1; i <= run.MCEvents(); ++i) {
        const std::shared_ptr<clsMCRunEvent> evnt = run.MCEvent(i);
        const QString name = evnt ? evnt->Name() : QString();
        if (name != TickEvent() && !m_checker->GetMessageByEventName(name))
            return QStringLiteral("The model checker's run %1 names the event \"%2\" (event %3), which the checked "
                                  "model does not hold.")
                .arg(shown, name)
                .arg(i);
    }
    return QString();
}

// The return value and m_run answer different questions. It returns whether the driver gave a run
// object at all, while m_run is set only when that run loaded and passed unusable. A run that
// failed to load thus gives true with m_run null, which tells SatisfyLSC that the reason was
// already shown.
bool utlMCManager::keepRun(const QString& fileName, bool withInitialConfiguration)
{
    std::shared_ptr<clsMCRun> run = m_checker->CreateRunFromFile(fileName, withInitialConfiguration);
    // A run that does not load was reported by the driver.
    bool usable = run && !run->Fail();
    if (usable) {
        if (const QString why = unusable(*run, fileName); !why.isEmpty()) {
            usable = false;
            warn(why + QStringLiteral("\r\n")
                 + (m_checkKind == kSuperStepCheck ? QStringLiteral("Play-out goes on without it.")
                                                   : QStringLiteral("The run is not played.")));
        }
    }
    // Assigned on both outcomes, so a run kept from an earlier check does not outlive a newer one
    // that is rejected here.
    m_run = usable ? run : nullptr;
    endProgress(usable ? IStepsProgress::kSucceeded : IStepsProgress::kFailed);
    return run != nullptr;
}

void utlMCManager::ComputeSuperStep()
{
    // Set before anything else, since cancelledText, unusable and keepRun choose by it.
    m_checkKind = kSuperStepCheck;
    if (refusedWithoutChecker())
        return;
    const QString result = m_checker->ComputeSuperStep(QString());
    // The empty result is tested first: answeredWithoutRun would return false for it, and it would
    // reach keepRun as a file name.
    if (result.isEmpty()
        || answeredWithoutRun(result, QStringLiteral("No legal Super-Step exists!"),
                              QStringLiteral("ModelChecker failure")))
        return;
    keepRun(result, false);
}

// Needs exactly one chosen chart, and an existential one; each refusal shows its own warning
// before the driver is asked. With random set, the run is loaded with its initial configuration,
// which is applied at the end.
void utlMCManager::SatisfyLSC(bool random)
{
    m_checkKind = kSatisfyCheck;
    const IPlayoutView& playout = PlayoutViews::Current();
    if (playout.ChosenCharts() == 0) {
        warn(QStringLiteral("No existential chart chosen"));
        return;
    }
    if (playout.ChosenCharts() > 1) {
        warn(QStringLiteral("More than one chart chosen"));
        return;
    }
    const std::shared_ptr<repLSC> chart = playout.ChosenChart(1);
    if (!chart || chart->Mode() != repLSC::kExistential) {
        warn(QStringLiteral("Chart chosen is not an existential one"));
        return;
    }
    if (refusedWithoutChecker())
        return;

    const QString result = m_checker->SatisfyExistentialLSC(chart, random);
    if (answeredWithoutRun(result, QStringLiteral("Cannot satisfy existential chart!"),
                           QStringLiteral("ModelChecker failure, probably bug in translation")))
        return;
    // The empty answer too names the run file: the driver reports that it
    // does not load.
    const bool given = keepRun(result, random);
    // The log looks names up at the driver directly rather than through GetMessage, which would
    // refresh the chart copies again for every event.
    if (m_run && m_options.logEvents)
        m_run->LogRun([this](const clsMCRunEvent& evnt) {
            return clsMCEventText::Describe(evnt, [this](const QString& name) {
                return m_checker->GetMessageByEventName(name);
            });
        });
    if (!m_run) {
        // A run dropped above was reported with its reason.
        if (!given)
            warn(QStringLiteral("LSC cannot be satisfied!"));
        return;
    }
    if (random && m_run->InitialConfig())
        setInitialConfiguration();
}

// The closing sentence is appended straight after the values, so a description that is not empty
// has to bring its own line break at the end.
QString utlMCManager::ConfigurationNotice(const QString& values)
{
    // The start state names the enumerated properties the checker's model
    // uses; setting it changes those alone. Clearing the application before
    // takes the highlight off, not a value: every other property keeps the
    // value it has, and the notice says so.
    const QString crlf = QStringLiteral("\r\n");
    if (values.isEmpty())
        return QStringLiteral("About to set the following configuration ...") + crlf
            + QStringLiteral("The run's start state gives no property a value: every property keeps its current "
                             "value.")
            + crlf;
    return QStringLiteral("About to set the following configuration ...") + crlf + values
        + QStringLiteral("Every other property keeps its current value.") + crlf;
}

// Requires a kept run with an initial configuration; both are dereferenced untested. The values
// are highlighted and announced first, then the highlight is cleared, and only then are they set.
void utlMCManager::setInitialConfiguration()
{
    const repConfiguration& configuration = *m_run->InitialConfig();
    utlConfigHandler& handler = configHandler();
    handler.HighlightConfiguration(configuration, true);
    Prompts::Get().MessageBox(ConfigurationNotice(handler.GetConfigurationDescription(configuration)),
                              MsgButtons::Ok, MsgIcon::None, QCoreApplication::applicationName());
    handler.ClearApplication(*Singletons::Get<repRepository>().Application());
    handler.SetAppConfiguration(configuration);
}

// Zero without a run, so a loop from 1 to MCEvents() does nothing then.
int utlMCManager::MCEvents() const
{
    return m_run ? m_run->MCEvents() : 0;
}

std::shared_ptr<repMessage> utlMCManager::GetMessage(const clsMCRunEvent& evnt) const
{
    // After a satisfy check the copies move on with every event played, so
    // each lookup sees them as they are now.
    // The driver's scope is the check's: it maps the run's names back.
    if (!m_checker)
        return nullptr;
    if (m_checkKind == kSatisfyCheck)
        m_checker->FindExistentialAndCopyCharts();
    return m_checker->GetMessageByEventName(evnt.Name());
}

// The index counts from 1. Null has two meanings: an invalid index or no run, reported as an
// internal error, or a name without a message, returned silently. The second can occur after a
// satisfy check, whose names unusable does not look up.
std::shared_ptr<clsRunEvent> utlMCManager::GetEvent(int index) const
{
    const std::shared_ptr<clsMCRunEvent> evnt = m_run ? m_run->MCEvent(index) : nullptr;
    if (!evnt) {
        ReportInternalError(QStringLiteral("GetEvent"), QStringLiteral("utlMCManager"),
                            QStringLiteral("Trying to get an event with invalid index: %1").arg(index));
        return nullptr;
    }
    const std::shared_ptr<repMessage> msg = GetMessage(*evnt);
    auto event = std::make_shared<clsRunEvent>();
    if (!msg) {
        if (evnt->Name() != TickEvent())
            return nullptr;
        const std::shared_ptr<repClock> clock = Singletons::Get<repRepository>().Clock();
        // A tick is played as a message the clock sends to itself, setting its first property to
        // "Tick".
        event->SetEventKind(MessageEvent::Send);
        event->SetFromObj(clock);
        event->SetToObj(clock);
        event->SetToProperty(clock->AppProperty(1));
        event->SetValue(QStringLiteral("Tick"));
        return event;
    }
    event->SetEventKind(evnt->Event());
    event->SetFromObj(clsRunEvent::EventObject(msg->FromInst()));
    event->SetToObj(clsRunEvent::EventObject(msg->ToInst()));
    if (msg->ToProperty())
        event->SetToProperty(msg->ToProperty());
    if (const std::shared_ptr<repMethodInfo> call = msg->MethodInfo()) {
        event->SetMethod(call->Method());
        // A missing parameter gets an empty value instead of being skipped, so each value keeps
        // its position.
        for (int i = 1; i <= call->Params(); ++i) {
            const std::shared_ptr<repVariable> param = call->Param(i);
            event->SetParamValue(i, param ? param->Value() : QString());
        }
    }
    const std::shared_ptr<repFunctionInfo> function = msg->FuncInfo();
    // A function takes precedence over the message's own value, and it is applied at each GetEvent
    // call, so asking for the same event twice applies it twice.
    event->SetValue(function ? function->ApplyFunction() : msg->MessageValue());
    return event;
}

} // namespace korrin
