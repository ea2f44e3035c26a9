// What holds the open work, and the one routine every command that
// replaces or closes the work goes through.
//
// A holder is whatever keeps parts of the work between two user actions: a
// play mode, a dialog editing an element of a chart, a tool window showing
// or applying a jump start, a replay or a trace with its live copies, a
// reaction or a model check under way. It registers here for as long as it
// holds (Register; the Registration ends the entry when it goes), with its
// name, what it holds (the work, the run or both), and either how it is
// ended (its window closes, its dialog is cancelled, its copies close, its
// replay stops) or why a command must wait for it (what runs further up the
// stack, named in the refusal).
//
// Open Workspace, Open Specification, Add Specification, Open GUI
// Application, Open Application Extension, Run > Open and Exit call
// Refused before they ask anything, and Release once the user chose what
// replaces the work and before anything of it changes: every holder of
// what the command replaces is ended, or the command is refused with the
// warning that names what runs. A holder added later needs nothing of the
// commands: it registers, and every command finds it.
//
// A holder registers only what it must say of itself (its charts, an end
// other than a window's close, a refusal, typed input to hand over). The
// windows nobody registered come from a source the program installs
// (SetUnregistered; core has no windows): every window the program shows
// ends with the work unless it says otherwise, and Release ends them after
// the registered holders, as their close boxes do.
//
// Before a command asks whether to save the work, and before every save
// writes it, TakeTypedInput has every holder that keeps typed input the
// work does not hold yet (a window that stores its fields only as it ends)
// hand it to the work, so that the question and the file saved include it.
//
// Current lists the holders of now with the charts they hold, for whoever
// needs to know what still refers to the work.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IChartSeam;

class WorkHolders {
public:
    // What a holder holds and a command replaces: the specification with
    // the application it plays on (its charts, jump starts, assumptions,
    // objects and panel), and the Run Manager's run.
    enum Part : int { kWork = 1, kRun = 2, kEverything = kWork | kRun };

    using Charts = std::vector<std::shared_ptr<IChartSeam>>;

    struct Holder {
        // What the user calls it ("the Chart Trace window").
        QString name;
        // A mask of Part.
        int parts = kWork;
        // Why a command that replaces what it holds must wait now (the
        // warning's text); empty, or unset, when the holder can be ended.
        std::function<QString()> refusal;
        // Ends the hold: afterwards the holder has let go of its
        // registration.
        std::function<void()> end;
        // The charts it holds now (none when unset).
        std::function<Charts()> charts;
        // Hands what the user typed and the work does not hold yet to the
        // work (or asks the user); false when the user chose to stay, which
        // keeps the command from going on. Unset: it keeps no such input.
        std::function<bool()> takeInput = {};
    };

    // The entry of one holder, for as long as it lives (move only).
    class Registration {
    public:
        Registration() = default;
        ~Registration();
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        explicit operator bool() const { return m_id != 0; }
        // Takes the entry out now.
        void Reset();

    private:
        friend class WorkHolders;
        explicit Registration(std::uint64_t id) : m_id(id) {}
        std::uint64_t m_id = 0;
    };
    [[nodiscard]] static Registration Register(Holder holder);
    // The same for a holder that outlives the registration (a static one,
    // which a registration made often keeps without copying it).
    [[nodiscard]] static Registration Register(const Holder* holder);

    // A holder as it stands now.
    struct Entry {
        QString name;
        int parts = 0;
        QString refusal; // empty: it would be ended
        Charts charts;
    };
    // Every holder registered now, in the order they registered (not the
    // holders nobody registered: see Unregistered).
    static std::vector<Entry> Current();

    // The holders nobody registered, as they stand when asked: installed
    // by the program's start (the windows it shows), none by default. Each
    // is ended through its `end` and is gone once it let go.
    using HolderSource = std::function<std::vector<Holder>()>;
    static void SetUnregistered(HolderSource source);
    // The unregistered holders of now.
    static std::vector<Entry> Unregistered();

    // Before a command that replaces `parts` asks whether to save them:
    // every holder of them that keeps typed input hands it to the work.
    // False when one kept the command from going on; `stoppedBy` then
    // names it ("the Symbol Table window").
    static bool TakeTypedInput(int parts, QString* stoppedBy = nullptr);

    // Before a command that replaces `parts` asks anything: when a holder
    // of them must be waited for, warns with its text and returns true.
    static bool Refused(int parts);
    // Before anything of `parts` changes: refused as above, or every
    // holder of them is ended, the registered ones first (oldest first),
    // then the unregistered ones. True when none is left; false after the
    // warning (a refusal, or a holder that did not let go, named).
    static bool Release(int parts);
};

} // namespace korrin
