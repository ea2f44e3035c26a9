// The constructs that play-in keeps open while their contents are
// recorded: loops, subcharts, if parts and else parts, at most three nested
// levels, outermost first. Each open construct has an assistant window (made
// by the factory the user interface installs) through which the user closes
// it; only the innermost construct's window is shown.
//
// The chart model reads the stack through ChartHooks (CurrentSubLSC,
// IsSubLSCActive), installed by mgrSequenceMgr at start-up.
//
// The open constructs are what the stack holds in their chart
// (OperationHold): a construct deleted in the chart window (by itself, with
// an enclosing construct, or emptied with its contents) is popped with the
// levels inside it, no end marker joins the chart for it, and the user is
// told. Closing a construct that left its chart otherwise adds no end
// marker either. While a construct is open the stack holds the work
// (WorkHolders): a command that replaces the work closes every open
// construct first, end markers placed, and their assistant windows go.
#pragma once

#include "core/Singletons.h"
#include "core/WorkHolders.h"
#include "model/OperationHolds.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace korrin {

class repSubLSC;

// The assistant window of one open construct.
class ISubLSCAssistant {
public:
    virtual ~ISubLSCAssistant() = default;
    // Shows the construct and its nesting level.
    virtual void UpdateDisplay(const std::shared_ptr<repSubLSC>& construct, int level) = 0;
    // Shown without blocking, on top of all other windows.
    virtual void ShowOnTop() = 0;
    virtual void HideAssistant() = 0;
    // The construct was closed: the window goes (later, when it is in the
    // middle of handling its own button).
    virtual void Unload() = 0;
};

class mgrSubLSCMgr : public OperationHold {
public:
    static constexpr int kReleaseOrder = release_order::kSubLSCMgr;
    static constexpr int kMaxLevels = 3;

    mgrSubLSCMgr() = default;
    ~mgrSubLSCMgr() override;
    mgrSubLSCMgr(const mgrSubLSCMgr&) = delete;
    mgrSubLSCMgr& operator=(const mgrSubLSCMgr&) = delete;

    // Opens the construct: it becomes the innermost one, gets its owner,
    // makes the enclosing construct grow, and its assistant is shown. False
    // (with a warning, nothing changed) when three constructs are open.
    bool PushSubLSC(const std::shared_ptr<repSubLSC>& construct);
    int SubLSCLevel() const { return m_level; }
    // The innermost open construct; nullptr at level 0.
    std::shared_ptr<repSubLSC> CurrentSubLSC() const;
    // The open construct of a level (1..SubLSCLevel()).
    std::shared_ptr<repSubLSC> SubLSCAt(int level) const;
    // Closes the innermost construct: its end marker joins the chart at the
    // cursor. Nothing at level 0.
    void PopSubLSC();
    // Forgets every open construct without closing it, for charts that
    // were replaced (a specification opened in their place): nothing more
    // goes into them, and their assistant windows go.
    void ForgetAll();
    static int MaxSubLSCNesting() { return kMaxLevels; }
    // True when the construct (the same element of the same chart) is open.
    bool IsActive(const repSubLSC& construct) const;

    // What the user calls the construct: loop, subchart, if-then, else part.
    static QString ConstructName(const repSubLSC& construct);

    // The assistant window of an open level, or nullptr.
    ISubLSCAssistant* AssistantAt(int level) const;

    // Makes the assistant window for a construct kind (3: loop or subchart,
    // 4 and 5: if or else part). Without a factory the constructs have no
    // windows. Kept across releases of the managers.
    using AssistantFactory = std::function<ISubLSCAssistant*(int kind)>;
    static void SetAssistantFactory(AssistantFactory factory);

    // OperationHold: the open constructs of the chart.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;

private:
    // Takes the innermost level off the stack and unloads its window; the
    // enclosing construct's window comes back.
    std::shared_ptr<repSubLSC> takeInnermost();
    void showInnermost() const;
    void highlight(const std::shared_ptr<repSubLSC>& construct) const;
    // Holds the work while a construct is open, and lets go at level 0.
    void holdWhileOpen();

    int m_level = 0;
    std::array<std::shared_ptr<repSubLSC>, kMaxLevels> m_stack{};
    std::array<ISubLSCAssistant*, kMaxLevels> m_assistants{};
    WorkHolders::Registration m_holder;
};

} // namespace korrin
