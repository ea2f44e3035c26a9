// The entry of smart play-out: play-out makes one manager for each check
// (after every event it plays while smart play-out is on, and for each
// satisfy command). The manager picks the driver by the checker flags of
// the options, lets it run its checker, loads the run file it names into a
// checker run (clsMCRun), tells the user when there is none, and then hands
// play-out the run's events one by one as run events, each built from the
// chart message that carries the event's model name.
//
// The driver table says which driver each flag makes; it is the seam the
// tests fill. An empty place makes the flag's own driver, with the
// checker's folder of the options: CMU SMV through a shared folder
// (utlCMUHandlerUnix) or on this computer (utlCMUHandlerPC), TLV through a
// shared folder (utlTLVHandler) or on this computer (utlTLVHandlerPC), and
// NuSMV on this computer (utlNuSMVHandlerPC).
//
// A manager serves one check; it owns its driver and its run, and lives
// until play-out replaces it with the manager of the next check.
#pragma once

#include "core/clsOptions.h"
#include "playout/IModelCheckManager.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace korrin {

class IModelChecker;
class clsMCRun;
class clsMCRunEvent;
class repMessage;
class utlConfigHandler;

class utlMCManager : public IModelCheckManager {
public:
    // What a satisfy check from any configuration shows before it sets the
    // configuration the run starts from: the values it sets (the lines of
    // utlConfigHandler::GetConfigurationDescription, possibly none) and
    // that every other property keeps its current value.
    static QString ConfigurationNotice(const QString& values);

    // The checker flags of the options, in the order they are read: the
    // first that is set chooses the driver.
    enum CheckerFlag { kCmuUnix, kCmuPC, kTLVUnix, kTLVPC, kNuSMVPC, kCheckerFlags };

    // What a check reads of the options, taken when play-out makes the
    // manager.
    struct Options {
        std::array<bool, kCheckerFlags> checkers{};
        // The folder option of each checker, in the order of the flags.
        std::array<QString, kCheckerFlags> folders{};
        // The workspace's specification file, empty when there is none: TLV
        // on this computer satisfies charts in its folder.
        QString specificationFile;
        // The run of a satisfy check is written to the event log.
        bool logEvents = false;
        // The most a check whose checker runs on this computer may take, in
        // seconds (0: no limit); the option's default unless set.
        int timeLimit = clsOptions::kDefaultMCTimeLimit;
    };

    // What each check kind has been asked; GetMessage looks messages up by
    // it.
    static constexpr int kNoCheck = 0;
    static constexpr int kSuperStepCheck = 1;
    static constexpr int kSatisfyCheck = 2;

    // The clock tick's model event name.
    static QString TickEvent() { return QStringLiteral("_Tick_ID0003_ID0003_s"); }

    using DriverFactory = std::function<std::unique_ptr<IModelChecker>()>;
    // Puts the factory in the flag's place of the driver table (null: the
    // flag's own driver) and returns the one it replaces.
    static DriverFactory SetDriver(CheckerFlag flag, DriverFactory factory);
    // Every flag back to its own driver.
    static void ResetDrivers();

    // Creates the driver of the first flag that is set; none when no flag
    // is.
    explicit utlMCManager(const Options& options);
    ~utlMCManager() override;
    utlMCManager(const utlMCManager&) = delete;
    utlMCManager& operator=(const utlMCManager&) = delete;

    // A super-step check: loads the run or tells the user why there is
    // none.
    void ComputeSuperStep() override;
    // A check for a run that satisfies the one existential chart traced,
    // from any configuration (`random`) or from the current one. With
    // `random` the run's initial configuration is shown and set first.
    void SatisfyLSC(bool random) override;

    // The run of the check; null when it named no run file.
    std::shared_ptr<clsMCRun> MCRun() const { return m_run; }
    int MCEvents() const override;
    // True whenever a run is kept, so that play-out takes its steps from
    // the run only. A run that cannot be used (one that does not load, an
    // empty one, one that names an event the check's model does not hold)
    // is not kept: play-out goes on by itself.
    bool HasRun() const override { return m_run != nullptr; }
    // The index-th event of the run (from 1) as a new run event: the clock
    // tick, or the event of the chart message that carries its name with
    // the sender, receiver, property, method and parameters of that message
    // and its value at this moment. Null for a name no chart message
    // carries; an index outside the run is reported as an internal error.
    std::shared_ptr<clsRunEvent> GetEvent(int index) const override;
    // The chart message whose model event is the event's name; null when
    // none is. After a satisfy check the scope is first rebuilt from the
    // running copies and the traced chart as they stand.
    std::shared_ptr<repMessage> GetMessage(const clsMCRunEvent& evnt) const;
    // The driver; null when no checker flag is set.
    IModelChecker* ActiveModelChecker() const { return m_checker.get(); }

private:
    // Warns that no checker is selected when there is no driver.
    bool refusedWithoutChecker() const;
    // Finishes the progress dialog's current step with the status and ends
    // the dialog, when the driver has one.
    void endProgress(int status) const;
    // For an answer that names no run ("NoRunExists", "ModelcheckerFailure"):
    // shows its warning, ends the progress dialog with the step failed and
    // gives true. A failure the driver has already reported shows nothing
    // more; a cancelled check says so with a notice, not a warning.
    bool answeredWithoutRun(const QString& result, const QString& noRun, const QString& failure) const;
    // What a cancelled check says: that play-out goes on without it, or
    // what Stop and Exit, which cancelled it, do next.
    QString cancelledText() const;
    // Loads the run of the file and keeps it when it can be used; a run
    // that cannot is dropped with one warning that says why (the driver's,
    // for a file that does not load). False when the driver gave no run.
    bool keepRun(const QString& fileName, bool withInitialConfiguration);
    // Why the run cannot be played; empty when it can.
    QString unusable(const clsMCRun& run, const QString& fileName) const;
    void setInitialConfiguration();
    utlConfigHandler& configHandler();

    std::unique_ptr<IModelChecker> m_checker;
    std::shared_ptr<clsMCRun> m_run;
    int m_checkKind = kNoCheck;
    std::unique_ptr<utlConfigHandler> m_configHandler;
    Options m_options;
};

} // namespace korrin
