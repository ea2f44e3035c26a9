/*
 * Runs the command behind a click on a menu item or toolbar button and keeps the state those
 * controls show. The state lies in two tables, menu items by control name and buttons by key. A
 * click is first checked against its table and then goes to a stored handler or straight to a
 * method here, and many buttons run the handler of the matching menu item. A command changes the
 * state held by a manager, and a reflect method then reads that state back into the tables. The
 * tables are changed through setItem and setButton, which send a signal when an entry really
 * changed. Starting and stopping play-in and play-out passes through TogglePlayMode, and a stop
 * asked for while something still runs is put off until it has ended.
 */
#include "clsMainCommands.h"

#include "clsChartPrinting.h"
#include "clsEditCommands.h"
#include "core/ui/IMainFrame.h"
#include "PromptService.h"
#include "mgrBrowserMgr.h"

#include <QAction>
#include <QMenu>
#include "core/IChartSeam.h"
#include "core/IChartWindow.h"
#include "shell/IFileCommands.h"
#include "diagram/clsPartOrderGraph.h"
#include "diagram/ui/dlgTranslation.h"
#include "export/utlEnglishTranslator.h"
#include "model/LSCChartSeam.h"
#include "tracing/mgrChartTraceMgr.h"
#include "application/mgrClockMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/mgrExternalEventMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"
#include "runs/mgrRunManager.h"
#include "playin/mgrSequenceMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "shell/utlGuiPanel.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "core/utlIExplorerHandler.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

namespace korrin {

namespace {

const QString kCommandsTitle = QStringLiteral("Korrin");

// Commands that change what play-out works on wait until the engine has
// finished its event: while it is busy they are refused with its warning.
bool refusedWhileEngineBusy()
{
    // The test and the warning are one call: on true the user has been told already, so the caller
    // returns without a message of its own.
    return Singletons::Get<mgrExecutionMgr>().RefuseWhileBusy();
}

// Diagram modes of a chart window.
constexpr int kNormalMode = static_cast<int>(DiagramEditMode::Normal);
constexpr int kMessageMode = static_cast<int>(DiagramEditMode::Message);
constexpr int kNoteMode = static_cast<int>(DiagramEditMode::AddNote);

// The menu items that enableElementCommands switches together. mnuSpecCond has no handler of its
// own; it is listed because MenuClick refuses an item when any menu above it is disabled. The list
// is built at the first call and shared afterwards.
const QStringList& elementMenus()
{
    static const QStringList items{
        QStringLiteral("mnuSpecPreChart"), QStringLiteral("mnuSpecMainChart"), QStringLiteral("mnuSpecForbidden"),
        QStringLiteral("mnuSpecCond"),     QStringLiteral("mnuSpecLoop"),      QStringLiteral("mnuSpecSubchart"),
        QStringLiteral("mnuSpecAssignment"), QStringLiteral("mnuSpecNote")};
    return items;
}

// The toolbar's side of the same set, by button key. It has nine entries against the eight menu
// items, because Assertion and IfThen are buttons of their own where the menu list has
// mnuSpecCond.
const QStringList& elementButtons()
{
    static const QStringList keys{QStringLiteral("PreChart"),   QStringLiteral("MainChart"), QStringLiteral("Forbidden"),
                                  QStringLiteral("Assertion"),  QStringLiteral("IfThen"),    QStringLiteral("Loop"),
                                  QStringLiteral("Subchart"),   QStringLiteral("Assignment"), QStringLiteral("Note")};
    return keys;
}

} // namespace

// The order matters: the tables are filled first, because the setters used by the reflect calls
// pass over a name they do not find, and a state set too early would be lost without a sign.
clsMainCommands::clsMainCommands(IMainFrame& frame, QObject* parent)
    : QObject(parent)
    , m_frame(frame)
{
    for (const MenuEntry& e : MenuLayout()) {
        // The tables are keyed by the control name, so an entry without one could not be found
        // again; an empty name is also what ends the walk up the menus in MenuClick.
        if (e.control.isEmpty())
            continue;
        MenuItemState state;
        state.caption = e.caption;
        state.enabled = e.enabled;
        state.checked = e.checked;
        state.visible = e.visible;
        m_items.insert(e.control, state);
        // The parent is kept apart from the state, for MenuClick alone: it climbs from the item to
        // the entry whose parent is empty.
        m_parents.insert(e.control, e.parent);
    }
    for (const ToolbarEntry& e : ToolbarLayout())
        m_buttons.insert(e.key, ToolButtonState{});
    // The parent is handed on as a widget; a parent that is not one, or no parent at all, arrives
    // here as a null pointer.
    m_printing = std::make_unique<clsChartPrinting>(qobject_cast<QWidget*>(parent));
    // Owned by this object as its Qt child, so the destructor does not delete it but only cuts its
    // signals.
    m_edit = new clsEditCommands(this);
    connect(m_edit, &clsEditCommands::StateChanged, this, &clsMainCommands::reflectEditCommands);
    // A new, empty workspace is not built yet: the button stays disabled.
    m_buttons[QStringLiteral("New")].enabled = false;
    buildHandlers();

    // The toolbar and the menus start in step with the work state (idle,
    // cold, super-step mode, cursor, locations and symbolic mode off,
    // executed charts shown).
    reflectPlayMode(Singletons::Get<mgrEnvironmentMgr>().PlayMode());
    reflectTemperature();
    reflectSymbolicMode();
    reflectCursor();
    reflectLocations();
    reflectShowCharts();
    ReflectStepMode();
    // The frame is asked for its active diagram while this constructor still runs, so it must be
    // able to answer by then.
    ReflectActiveDiagram();
    // The signal connected above tells of later changes only; the state at the start is fetched
    // here.
    reflectEditCommands();

    // Closing the panel with its own close box unticks View > User Application.
    utlGuiPanel::SetClosedHandler([this] { setChecked(QStringLiteral("mnuViewUserApp"), false); });
    // So does closing the object map with a close box a window manager adds.
    connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::MapClosed, this,
            [this] { setChecked(QStringLiteral("mnuViewIntObj"), false); });

    // The step mode may change from play-out too; the buttons follow it.
    connect(&Singletons::Get<mgrExecutionMgr>(), &mgrExecutionMgr::ManualChanged, this,
            &clsMainCommands::ReflectStepMode);
}

clsMainCommands::~clsMainCommands()
{
    // The handler was set through a static call and holds this object, so it has to be taken back
    // by hand. The connections to the object map and to play-out name this object as receiver and
    // end with it.
    utlGuiPanel::SetClosedHandler(nullptr);
    // The edit commands, a child, outlive this part of the object: a focus
    // or clipboard change while they go must not reach it.
    m_edit->disconnect(this);
}

// The result is a copy, and an unknown control gives a default state instead of an error. To
// change an item go through setItem, which also announces the change.
MenuItemState clsMainCommands::MenuItem(const QString& control) const
{
    return m_items.value(control);
}

// A copy as well, with a default state for an unknown key. setButtonPressed and setButtonEnabled
// rely on it to keep the half of the state they do not set.
ToolButtonState clsMainCommands::Button(const QString& key) const
{
    return m_buttons.value(key);
}

// Fills the table from control name to action and runs nothing yet. A name given twice keeps the
// later handler without a warning, and a name must be spelled as in the menu layout, since
// MenuClick turns away a control the layout does not know.
void clsMainCommands::buildHandlers()
{
    auto on = [this](const char* control, std::function<void()> handler) {
        m_handlers.insert(QLatin1String(control), std::move(handler));
    };
    // File
    on("mnuFileOpenUserApp", [this] { fileCommand(&IFileCommands::OpenUserApp); });
    on("mnuFileOpenAppExt", [this] { fileCommand(&IFileCommands::OpenAppExt); });
    on("mnuFileOpenUserSpec", [this] { fileCommand(&IFileCommands::OpenUserSpec); });
    on("mnuFileAddSpec", [this] { fileCommand(&IFileCommands::AddSpec); });
    on("mnuFileOpenWorkspace", [this] { fileCommand(&IFileCommands::OpenWorkspace); });
    on("mnuFileSaveSpec", [this] { fileCommand(&IFileCommands::SaveSpec); });
    on("mnuFileSaveSpecAs", [this] { fileCommand(&IFileCommands::SaveSpecAs); });
    on("mnuFileSaveAppExt", [this] { fileCommand(&IFileCommands::SaveAppExt); });
    on("mnuFileSaveAppExtAs", [this] { fileCommand(&IFileCommands::SaveAppExtAs); });
    on("mnuFileSaveWorkspace", [this] { fileCommand(&IFileCommands::SaveWorkspace); });
    on("mnuFileSaveWorkspaceAs", [this] { fileCommand(&IFileCommands::SaveWorkspaceAs); });
    on("mnuFileProperties", [this] { fileProperties(); });
    on("mnuFilePageSetup", [this] { m_printing->PageSetup(); });
    on("mnuFilePrintPreview", [this] { printCommand(true); });
    on("mnuFilePrint", [this] { printCommand(false); });
    on("mnuFileExit", [this] { m_frame.CloseMainWindow(); });

    // Edit > New
    on("mnuNewMessageMode", [this] { ToggleMessageMode(); });
    on("mnuNewIntObject", [] { Singletons::Get<mgrBrowserMgr>().newInternalObject(); });
    on("mnuNewUseCase", [] { Singletons::Get<mgrBrowserMgr>().newUseCase(); });
    on("mnuNewScenarioRec", [] { Singletons::Get<mgrBrowserMgr>().newScenarioRec(); });
    on("mnuEditCut", [this] { m_edit->Cut(); });
    on("mnuEditCopy", [this] { m_edit->Copy(); });
    on("mnuEditPaste", [this] { m_edit->Paste(); });

    // View
    on("mnuViewUserApp", [this] { viewUserApplication(); });
    on("mnuViewIntObj", [this] { viewObjectMap(); });
    on("mnuViewSymTab", [] { Singletons::Get<mgrBrowserMgr>().ShowSymbolTable(); });
    on("mnuViewStatistics", [] { Singletons::Get<mgrStatisticsMgr>().ShowStatistics(); });
    // For the browser, the toolbar and the status bar the tick itself is the state: it is flipped
    // first and then read back to tell the frame. The cursor, locations and charts items show a
    // setting that a manager holds.
    on("mnuViewBrowser", [this] {
        flipChecked(QStringLiteral("mnuViewBrowser"));
        m_frame.SetBrowserVisible(MenuItem(QStringLiteral("mnuViewBrowser")).checked);
    });
    on("mnuViewToolbar", [this] {
        flipChecked(QStringLiteral("mnuViewToolbar"));
        m_frame.SetToolbarVisible(MenuItem(QStringLiteral("mnuViewToolbar")).checked);
    });
    on("mnuViewStatusBar", [this] {
        flipChecked(QStringLiteral("mnuViewStatusBar"));
        m_frame.SetStatusBarVisible(MenuItem(QStringLiteral("mnuViewStatusBar")).checked);
    });
    on("mnuViewCursor", [this] { ToggleCursor(); });
    on("mnuViewLocations", [this] { ToggleLocations(); });
    on("mnuViewCharts", [this] { ToggleShowCharts(); });
    on("mnuViewProperties", [] { Singletons::Get<mgrBrowserMgr>().ViewNodeProperties(); });
    on("mnuViewRefresh", [this] { viewRefresh(); });

    // Tools
    on("mnuToolsEventLog", [this] { toolsEventLog(); });
    on("mnuToolsTraceChart", [] {
        if (!refusedWhileEngineBusy())
            Singletons::Get<mgrChartTraceMgr>().TraceChart();
    });
    on("mnuToolsRunMgr", [] {
        if (!refusedWhileEngineBusy())
            Singletons::Get<mgrRunManager>().ShowRunManager();
    });
    on("mnuToolsExternalMgr", [] {
        if (!refusedWhileEngineBusy())
            Singletons::Get<mgrExternalEventMgr>().ShowExternalManager();
    });
    on("mnuToolsSatCurConf", [this] { SatisfyLSC(false); });
    on("mnuToolsSatAnyConf", [this] { SatisfyLSC(true); });
    on("mnuToolsTranslate", [this] { toolsTranslate(); });
    on("mnuToolsWordSpec", [this] { fileCommand(&IFileCommands::CreateWordSpecification); });
    on("mnuToolsOptions", [] { Singletons::Get<mgrOptionsMgr>().SetOptions(); });
    on("mnuToolsExecConf", [] {
        if (!refusedWhileEngineBusy())
            Singletons::Get<mgrExecutionMgr>().SetExecutionConfiguration();
    });

    // Window
    on("mnuWindowCloseAll", [this] { m_frame.CloseAllDiagrams(); });
    on("mnuWindowCascade", [this] { m_frame.Arrange(0); });
    on("mnuWindowTileHorizontal", [this] { m_frame.Arrange(1); });
    on("mnuWindowTileVertical", [this] { m_frame.Arrange(2); });

    // Specification
    on("mnuSpecPlayIn", [this] {
        // One item both starts and stops: chosen while idle it starts play-in, in another mode it
        // stops what is on. The Play Out item below works the same way.
        if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kIdle)
            TogglePlayMode(mgrEnvironmentMgr::kPlayIn);
        else
            stopPlayMode();
    });
    on("mnuSpecPlayOut", [this] {
        if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kIdle)
            TogglePlayMode(mgrEnvironmentMgr::kPlayOut);
        else
            stopPlayMode();
    });
    on("mnuSpecPreChart", [] { Singletons::Get<mgrSequenceMgr>().InsertPreChart(); });
    on("mnuSpecMainChart", [] { Singletons::Get<mgrSequenceMgr>().MoveToMainChart(); });
    on("mnuSpecForbidden", [] { Singletons::Get<mgrSequenceMgr>().MoveToForbidden(); });
    on("mnuSpecCondAssertion", [] { Singletons::Get<mgrSequenceMgr>().InsertAssertion(); });
    on("mnuSpecCondIfThen", [] { Singletons::Get<mgrSequenceMgr>().InsertIfThen(); });
    // Subchart and loop are inserted by the same call; the flag tells them apart, true for the
    // subchart.
    on("mnuSpecSubchart", [] { Singletons::Get<mgrSequenceMgr>().InsertLoop(true); });
    on("mnuSpecLoop", [] { Singletons::Get<mgrSequenceMgr>().InsertLoop(false); });
    on("mnuSpecAssignment", [] { Singletons::Get<mgrSequenceMgr>().InsertAssignment(); });
    on("mnuSpecNote", [this] { EnterNoteMode(); });
    on("mnuSpecCold", [this] { SetTemperature(1); });
    on("mnuSpecHot", [this] { SetTemperature(2); });
    on("mnuSpecSymbolicMode", [this] { ToggleSymbolicMode(); });

    // Help
    on("mnuHelpSearchForHelpOn", [this] { helpSearch(); });
    on("mnuHelpUserGuide", [] { utlIExplorerHandler().OpenUserGuide(); });
    on("mnuHelpOnline", [] { utlIExplorerHandler().OpenIExplorer(utlIExplorerHandler::WebSiteAddress()); });
    on("mnuHelpAbout", [this] { m_frame.ShowAboutBox(); });
}

// The state is checked again at the click, so a click that arrives after the item was disabled
// does nothing. An empty name skips the walk and then finds no handler.
void clsMainCommands::MenuClick(const QString& control)
{
    // The item and every menu above it must be reachable.
    for (QString c = control; !c.isEmpty(); c = m_parents.value(c)) {
        // A menu above the item that has no entry in the table blocks the click just as a disabled
        // or hidden one does.
        const auto it = m_items.constFind(c);
        if (it == m_items.constEnd() || !it->enabled || !it->visible)
            return;
    }
    runMenuHandler(control);
}

// Runs the action without the checks of MenuClick. A button comes here after the test of its own
// enabled state, so it works even while the menu item of the same command is disabled; a name
// without a handler is passed over.
void clsMainCommands::runMenuHandler(const QString& control)
{
    const auto it = m_handlers.constFind(control);
    if (it != m_handlers.constEnd())
        (*it)();
}

void clsMainCommands::ButtonClick(const QString& key)
{
    // The button's own state decides here, not that of the menu item whose handler it may run,
    // which is why the reflect methods must keep both up to date.
    const auto button = m_buttons.constFind(key);
    if (button == m_buttons.constEnd() || !button->enabled)
        return;
    // A failing action leaves the program running.
    try {
        if (key == QLatin1String("New"))
            return;
        // Where a menu item does the same, the button runs its handler, so a change to that
        // handler changes both. Step and SuperStep both flip the step mode: a click on the one
        // already pressed switches to the other.
        if (key == QLatin1String("Open"))
            runMenuHandler(QStringLiteral("mnuFileOpenWorkspace"));
        else if (key == QLatin1String("Save"))
            runMenuHandler(QStringLiteral("mnuFileSaveWorkspace"));
        else if (key == QLatin1String("Properties"))
            runMenuHandler(QStringLiteral("mnuViewProperties"));
        else if (key == QLatin1String("Delete"))
            deleteExplorerNode();
        else if (key == QLatin1String("PlayIn"))
            TogglePlayMode(mgrEnvironmentMgr::kPlayIn);
        else if (key == QLatin1String("PlayOut"))
            TogglePlayMode(mgrEnvironmentMgr::kPlayOut);
        else if (key == QLatin1String("Stop"))
            stopPlayMode();
        else if (key == QLatin1String("Step") || key == QLatin1String("SuperStep"))
            ToggleStepMode();
        else if (key == QLatin1String("Cold"))
            SetTemperature(1);
        else if (key == QLatin1String("Hot"))
            SetTemperature(2);
        else if (key == QLatin1String("SymbolicMode"))
            ToggleSymbolicMode();
        else if (key == QLatin1String("PreChart"))
            runMenuHandler(QStringLiteral("mnuSpecPreChart"));
        else if (key == QLatin1String("MainChart"))
            runMenuHandler(QStringLiteral("mnuSpecMainChart"));
        else if (key == QLatin1String("Forbidden"))
            runMenuHandler(QStringLiteral("mnuSpecForbidden"));
        else if (key == QLatin1String("Assertion"))
            runMenuHandler(QStringLiteral("mnuSpecCondAssertion"));
        else if (key == QLatin1String("Subchart"))
            runMenuHandler(QStringLiteral("mnuSpecSubchart"));
        else if (key == QLatin1String("IfThen"))
            runMenuHandler(QStringLiteral("mnuSpecCondIfThen"));
        else if (key == QLatin1String("Loop"))
            runMenuHandler(QStringLiteral("mnuSpecLoop"));
        else if (key == QLatin1String("Assignment"))
            runMenuHandler(QStringLiteral("mnuSpecAssignment"));
        else if (key == QLatin1String("Note"))
            EnterNoteMode();
        else if (key == QLatin1String("ShowCursor"))
            ToggleCursor();
        else if (key == QLatin1String("ShowLocations"))
            ToggleLocations();
        else if (key == QLatin1String("ShowCharts"))
            ToggleShowCharts();
    } catch (...) {
    }
}

void clsMainCommands::deleteExplorerNode()
{
    // The button runs the Delete item of the explorer node's own menu, so
    // its question and refusals are the same as from the menu.
    mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    // Without a menu for the selected node, without an item whose name ends in Delete, or with
    // such an item disabled, control falls through to the message below.
    if (QMenu* menu = explorer.PopupMenu(explorer.MenuKey()))
        for (QAction* action : menu->actions())
            if (action->objectName().endsWith(QLatin1String("Delete")) && action->isEnabled()) {
                // The first item that fits is the only one run. The return follows at once, so the
                // loop does not go on over actions that the deletion may have removed.
                action->trigger();
                return;
            }
    Prompts::Get().MessageBox(QStringLiteral("The selected explorer item cannot be deleted.") + QLatin1Char('\n')
                                  + QStringLiteral("Select a class, object, type, jump start, assumption, use case "
                                                   "or LSC in the explorer first."),
                              MsgButtons::Ok, MsgIcon::Information, kCommandsTitle);
}

// Goes to the given mode; it does not flip between two. It may return without a change, when the
// engine is busy or play-in has no open chart, so a caller that needs to know must ask for the
// play mode afterwards.
void clsMainCommands::TogglePlayMode(int mode)
{
    if (refusedWhileEngineBusy())
        return;
    // Tested before anything is changed, so a refusal leaves the mode, the buttons and the cursor
    // as they were.
    if (mode == mgrEnvironmentMgr::kPlayIn && m_frame.OpenDiagramCount() == 0) {
        Prompts::Warning(QStringLiteral("An LSC must be open in order to play in ..."), kCommandsTitle);
        return;
    }
    // From here on whoever asks for the play mode gets the new one, also while the question about
    // the open windows is on the screen.
    Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mode);
    // The clock's timer runs in play-out alone: play-in from play-out (Set
    // Cursor of Chart Trace) keeps the execution but not the ticks.
    Singletons::Get<mgrClockMgr>().RulesChanged();
    if (mode == mgrEnvironmentMgr::kPlayIn) {
        reflectPlayMode(mode);
        // ToggleCursor flips, so a cursor that is already shown must be left alone, or starting
        // play-in would hide it.
        if (!Singletons::Get<mgrSequenceMgr>().ShowCursor())
            ToggleCursor();
    } else if (mode == mgrEnvironmentMgr::kPlayOut) {
        // The question comes before InitExecution, so the windows are gone before the execution
        // starts. With No play-out starts all the same and the windows stay open.
        if (m_frame.OpenDiagramCount() > 0) {
            const MsgResult answer = Prompts::Get().MessageBox(
                QStringLiteral("It is recommended to close all windows before playing out.\r\n"
                               "Would you like to close windows now?"),
                MsgButtons::YesNo, MsgIcon::None, kCommandsTitle);
            if (answer == MsgResult::Yes)
                m_frame.CloseAllDiagrams();
        }
        reflectPlayMode(mode);
        Singletons::Get<mgrExecutionMgr>().InitExecution();
    } else {
        reflectPlayMode(mode);
        if (Singletons::Get<mgrSequenceMgr>().ShowCursor())
            ToggleCursor();
        // Reached when play-in stops as well, because play-in entered from play-out has kept its
        // execution until now.
        Singletons::Get<mgrExecutionMgr>().EndExecution();
    }
    m_frame.UpdateDiagramsColor();
}

void clsMainCommands::stopPlaying()
{
    // A traced copy still open when the user stops play-out was neither
    // traced successfully nor violated: it is reported as interrupted.
    QStringList interrupted;
    // The names are gathered before the mode changes, because TogglePlayMode ends the execution
    // the traced copies belong to. The copies are counted from 1, so the last index is
    // TracedCopies itself.
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayOut) {
        const clsRunningCopies& copies = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        for (int i = 1; i <= copies.TracedCopies(); ++i)
            interrupted << QStringLiteral("Traced chart ") + copies.TracedCopy(i)->Name()
                               + QStringLiteral(" was interrupted: play-out stopped.");
    }
    TogglePlayMode(mgrEnvironmentMgr::kIdle);
    // TogglePlayMode may have been refused by a busy engine. Play-out then goes on and nothing was
    // interrupted, so the message waits for proof that the mode is idle.
    if (!interrupted.isEmpty() && Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kIdle)
        Prompts::Get().MessageBox(interrupted.join(QStringLiteral("\r\n")), MsgButtons::Ok, MsgIcon::Information,
                                  kCommandsTitle);
}

// Stops at once when StopReaction reports nothing to wait for; otherwise the stop is owed and made
// later by a timer, so a caller cannot count on the idle mode when this returns.
void clsMainCommands::stopPlayMode()
{
    if (!Singletons::Get<mgrExecutionMgr>().StopReaction()) {
        stopPlaying();
        return;
    }
    // What runs is further up the stack: the play mode stops once it has
    // ended and the stack has unwound (once, however often the item was
    // chosen meanwhile).
    if (m_stopOwed)
        return;
    // Set before the wait is registered: a second click finds it and returns, so one callback and
    // one stop are pending however often the user clicks.
    m_stopOwed = true;
    // The callback may come after this object has gone, so it holds a guarded pointer, which is
    // tested again when the timer fires. The zero timer moves the stop into a new turn of the
    // event loop, out of the code that reported idle.
    Singletons::Get<mgrEnvironmentMgr>().WhenIdle([commands = QPointer<clsMainCommands>(this)] {
        QTimer::singleShot(0, commands.data(), [commands] {
            if (!commands)
                return;
            // Cleared before stopPlayMode is tried again: should something be running once more,
            // that call must be able to register a new wait, which a flag still set would prevent.
            commands->m_stopOwed = false;
            // The manager may no longer exist when the timer fires, and the mode may have become
            // idle in another way meanwhile; in both cases nothing is left to stop.
            if (Singletons::Exists<mgrEnvironmentMgr>()
                && Singletons::Get<mgrEnvironmentMgr>().PlayMode() != mgrEnvironmentMgr::kIdle)
                commands->stopPlayMode();
        });
    });
}

// Shows a mode that was set elsewhere and changes none itself. In play-in and play-out the mode's
// own item takes the Stop caption, the other mode's item and Trace Chart go off, and the Stop
// button comes on. The element commands are enabled in play-in alone.
void clsMainCommands::reflectPlayMode(int mode)
{
    const QString playIn = QStringLiteral("mnuSpecPlayIn");
    const QString playOut = QStringLiteral("mnuSpecPlayOut");
    const QString trace = QStringLiteral("mnuToolsTraceChart");
    if (mode == mgrEnvironmentMgr::kPlayIn) {
        setCaption(playIn, QStringLiteral("Stop Play In"));
        setEnabled(playOut, false);
        setButton(QStringLiteral("PlayIn"), false, true);
        setButton(QStringLiteral("PlayOut"), false, false);
        setButton(QStringLiteral("Stop"), true, false);
        setEnabled(trace, false);
        enableElementCommands(true);
    } else if (mode == mgrEnvironmentMgr::kPlayOut) {
        setCaption(playOut, QStringLiteral("Stop Play Out"));
        setEnabled(playIn, false);
        setButton(QStringLiteral("PlayOut"), false, true);
        setButton(QStringLiteral("PlayIn"), false, false);
        setButton(QStringLiteral("Stop"), true, false);
        setEnabled(trace, false);
        enableElementCommands(false);
    } else {
        setCaption(playIn, QStringLiteral("Play In"));
        setCaption(playOut, QStringLiteral("Play Out"));
        setEnabled(playIn, true);
        setEnabled(playOut, true);
        setButton(QStringLiteral("PlayIn"), true, false);
        setButton(QStringLiteral("PlayOut"), true, false);
        // While idle, Stop is pressed and disabled at once: it then shows a state and offers no
        // command.
        setButton(QStringLiteral("Stop"), false, true);
        setEnabled(trace, true);
        enableElementCommands(false);
    }
    const QString text = mode == mgrEnvironmentMgr::kPlayIn    ? QStringLiteral("Play-In")
                         : mode == mgrEnvironmentMgr::kPlayOut ? QStringLiteral("Play-Out")
                                                               : QStringLiteral("Design");
    // The last text is kept so that a call which changes nothing stays silent: going from idle to
    // idle gives Design again and sends no signal.
    if (text != m_playModeText) {
        m_playModeText = text;
        emit PlayModeChanged(text);
    }
}

// Menu items and buttons of the same commands are switched in one place, so that neither way in
// stays open when the other closes. Whether a button is pressed is not touched.
void clsMainCommands::enableElementCommands(bool enabled)
{
    for (const QString& control : elementMenus())
        setEnabled(control, enabled);
    for (const QString& key : elementButtons())
        setButtonEnabled(key, enabled);
}

// Both buttons follow one flag, so exactly one of them is pressed: Step when Manual is true,
// SuperStep when it is false.
void clsMainCommands::ReflectStepMode()
{
    const bool manual = Singletons::Get<mgrExecutionMgr>().Manual();
    setButtonPressed(QStringLiteral("Step"), manual);
    setButtonPressed(QStringLiteral("SuperStep"), !manual);
}

// 1 is cold and 2 is hot. The value is not checked here, and reflectTemperature shows whatever is
// not 1 as hot, so pass only these two.
void clsMainCommands::SetTemperature(int temperature)
{
    Singletons::Get<mgrEnvironmentMgr>().SetTemp(temperature);
    reflectTemperature();
}

void clsMainCommands::ToggleTemperature()
{
    mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    // 1 becomes 2, and 2 or any other value becomes 1.
    env.SetTemp(env.GetTemp() == 1 ? 2 : 1);
    reflectTemperature();
}

void clsMainCommands::reflectTemperature()
{
    const bool cold = Singletons::Get<mgrEnvironmentMgr>().GetTemp() == 1;
    setChecked(QStringLiteral("mnuSpecCold"), cold);
    setChecked(QStringLiteral("mnuSpecHot"), !cold);
    setButtonPressed(QStringLiteral("Cold"), cold);
    setButtonPressed(QStringLiteral("Hot"), !cold);
}

void clsMainCommands::ToggleSymbolicMode()
{
    mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    env.SetSymbolicMode(!env.SymbolicMode());
    reflectSymbolicMode();
}

void clsMainCommands::reflectSymbolicMode()
{
    const bool symbolic = Singletons::Get<mgrEnvironmentMgr>().SymbolicMode();
    reflectSwitch(QStringLiteral("mnuSpecSymbolicMode"), QStringLiteral("SymbolicMode"), symbolic);
}

// Flips the cursor whatever the play mode is. A caller that wants it shown or hidden must ask
// ShowCursor first, as TogglePlayMode does.
void clsMainCommands::ToggleCursor()
{
    mgrSequenceMgr& sequence = Singletons::Get<mgrSequenceMgr>();
    sequence.SetShowCursor(!sequence.ShowCursor());
    reflectCursor();
}

void clsMainCommands::reflectCursor()
{
    const bool shown = Singletons::Get<mgrSequenceMgr>().ShowCursor();
    reflectSwitch(QStringLiteral("mnuViewCursor"), QStringLiteral("ShowCursor"), shown);
}

void clsMainCommands::ToggleLocations()
{
    mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    env.SetShowLocations(!env.ShowLocations());
    // The setting is changed before the chart is told, so that whatever answers the update reads
    // the new value. Without a current chart only the setting, the tick and the button change.
    if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        lsc->NotifyLSCUpdated();
    reflectLocations();
}

void clsMainCommands::reflectLocations()
{
    const bool shown = Singletons::Get<mgrEnvironmentMgr>().ShowLocations();
    reflectSwitch(QStringLiteral("mnuViewLocations"), QStringLiteral("ShowLocations"), shown);
}

void clsMainCommands::ToggleShowCharts()
{
    utlExecUtils& utils = Singletons::Get<mgrExecutionMgr>().ExecUtils();
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayOut)
        Prompts::Warning(QStringLiteral("Cannot toggle viewing charts while playing out!"), kCommandsTitle);
    else
        utils.SetShowCharts(!utils.ShowCharts());
    // After the warning the setting is unchanged, and this writes the same state again, which
    // sends no signal.
    reflectShowCharts();
}

void clsMainCommands::reflectShowCharts()
{
    const bool shown = Singletons::Get<mgrExecutionMgr>().ExecUtils().ShowCharts();
    reflectSwitch(QStringLiteral("mnuViewCharts"), QStringLiteral("ShowCharts"), shown);
}

void clsMainCommands::ToggleStepMode()
{
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    execution.SetManual(!execution.Manual()); // announces the change: ReflectStepMode
    // Repeating it after the announcement is harmless: setButton drops a state that is already
    // there, so no button is announced twice.
    ReflectStepMode();
}

void clsMainCommands::ToggleMessageMode()
{
    IChartWindow* window = m_frame.ActiveDiagram();
    if (!window)
        return;
    // Message mode is entered from normal mode only: from note mode, as from message mode, this
    // goes back to normal.
    window->SetDiagramMode(window->DiagramMode() == kNormalMode ? kMessageMode : kNormalMode);
    // The caption follows the mode the window reports now, not the one asked for, so it stays
    // right if the window did not take the mode.
    setCaption(QStringLiteral("mnuNewMessageMode"), window->DiagramMode() == kMessageMode
                                                         ? QStringLiteral("Exit Message Mode")
                                                         : QStringLiteral("Enter Message Mode"));
}

void clsMainCommands::EnterNoteMode()
{
    if (IChartWindow* window = m_frame.ActiveDiagram())
        window->SetDiagramMode(kNoteMode);
}

// Needs play-out. During play-out the request goes to the running execution, in play-in it is
// refused, and while idle play-out is started for this one request and ended after it.
void clsMainCommands::SatisfyLSC(bool anyConfiguration)
{
    if (refusedWhileEngineBusy())
        return;
    switch (Singletons::Get<mgrEnvironmentMgr>().PlayMode()) {
    case mgrEnvironmentMgr::kPlayIn:
        Prompts::Warning(QStringLiteral("This operation cannot be executed in play-in mode!"), kCommandsTitle);
        return;
    case mgrEnvironmentMgr::kPlayOut:
        Singletons::Get<mgrExecutionMgr>().SatisfyLSC(anyConfiguration);
        return;
    default:
        // This is a full start of play-out: with charts open the user is asked here whether to
        // close them.
        TogglePlayMode(mgrEnvironmentMgr::kPlayOut);
        Singletons::Get<mgrExecutionMgr>().SatisfyLSC(anyConfiguration);
        // Ended directly and not through stopPlaying, so no traced chart is reported as
        // interrupted.
        TogglePlayMode(mgrEnvironmentMgr::kIdle);
    }
}

void clsMainCommands::viewUserApplication()
{
    const QString control = QStringLiteral("mnuViewUserApp");
    flipChecked(control);
    // The tick has been flipped by now, so without a loaded panel the click changes the tick and
    // nothing else.
    if (!utlGuiPanel::IsLoaded())
        return;
    if (MenuItem(control).checked)
        utlGuiPanel::Show();
    else
        utlGuiPanel::Hide();
}

void clsMainCommands::viewObjectMap()
{
    const QString control = QStringLiteral("mnuViewIntObj");
    mgrObjectMapMgr& map = Singletons::Get<mgrObjectMapMgr>();
    if (map.MapShown())
        map.HideMap();
    else
        map.ShowMap();
    // The tick is taken from the map after the call and not flipped, so it stays true to the map
    // even if showing or hiding it had no effect.
    setChecked(control, map.MapShown());
}

void clsMainCommands::viewRefresh()
{
    if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        lsc->NotifyLSCUpdated();
    // Told whether or not there is a current chart, so Refresh still does something without one.
    Singletons::Get<mgrObjectMapMgr>().NotifyMapUpdated();
}

clsMainCommands::GraphDialog& clsMainCommands::graphDialog()
{
    // One function for the whole program, made at the first call and shared by all objects of this
    // class. It is empty until SetGraphDialog has been called, so test it before calling it.
    static GraphDialog dialog;
    return dialog;
}

void clsMainCommands::SetGraphDialog(GraphDialog dialog)
{
    graphDialog() = std::move(dialog);
}

void clsMainCommands::toolsEventLog()
{
    const std::shared_ptr<repLSC> lsc = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
    if (!lsc)
        return;
    // The graph lives only as long as this call, so a dialog that stays open after it returns must
    // not keep a reference to it. With no dialog set, the graph is built and dropped.
    clsPartOrderGraph graph;
    graph.InitFromLSC(*lsc);
    if (const GraphDialog& dialog = graphDialog())
        dialog(graph);
}

void clsMainCommands::toolsTranslate()
{
    const std::shared_ptr<repLSC> lsc = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
    if (!lsc)
        return;
    // The window is destroyed when this method ends, so the translation can be seen only while
    // ShowTranslation runs.
    dlgTranslation window(qobject_cast<QWidget*>(parent()));
    window.SetTranslation(utlEnglishTranslator().TranslateToEnglish(*lsc));
    window.ShowTranslation();
}

void clsMainCommands::helpSearch()
{
    Prompts::Information(
        QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."),
        m_frame.Caption());
}

// The chart of the window in front, which need not be the current chart of mgrSequenceMgr that the
// event log, the translation and Refresh work on. Null without a window or when the window's chart
// is not a repLSC.
std::shared_ptr<repLSC> clsMainCommands::activeChart() const
{
    const IChartWindow* window = m_frame.ActiveDiagram();
    return window ? LSCChartSeam::ChartOf(window->LSC()) : nullptr;
}

std::shared_ptr<repLSC> clsMainCommands::activeSpecificationChart() const
{
    const std::shared_ptr<repLSC> lsc = activeChart();
    if (!lsc)
        return nullptr;
    const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
    // The ID alone is not enough: a chart may carry an ID the specification knows and still be
    // another object. Only when the lookup gives back this very object may its properties be
    // edited as the specification's.
    return spec && spec->GetLSCByID(lsc->ID()) == lsc ? lsc : nullptr;
}

// Printing needs any chart in front, the properties need one that belongs to the specification.
// The frame is not watched from here, so this must be called again when the active window changes,
// or the items keep their old state.
void clsMainCommands::ReflectActiveDiagram()
{
    const bool chart = activeChart() != nullptr;
    setEnabled(QStringLiteral("mnuFilePageSetup"), chart);
    setEnabled(QStringLiteral("mnuFilePrintPreview"), chart);
    setEnabled(QStringLiteral("mnuFilePrint"), chart);
    setEnabled(QStringLiteral("mnuFileProperties"), activeSpecificationChart() != nullptr);
}

void clsMainCommands::fileProperties()
{
    // The chart dialog may change the chart's mode, which play-out's
    // running event must not see change under it.
    if (refusedWhileEngineBusy())
        return;
    // Looked up anew and not taken from the item's enabled state, which may be older than the
    // window now in front.
    if (const std::shared_ptr<repLSC> lsc = activeSpecificationChart())
        Singletons::Get<mgrBrowserMgr>().EditLSCProperties(lsc);
}

void clsMainCommands::printCommand(bool preview)
{
    const std::shared_ptr<repLSC> lsc = activeChart();
    if (!lsc)
        return;
    if (preview)
        m_printing->PrintPreview(*lsc);
    else
        m_printing->Print(*lsc);
}

void clsMainCommands::reflectEditCommands()
{
    setEnabled(QStringLiteral("mnuEditCut"), m_edit->CanCut());
    setEnabled(QStringLiteral("mnuEditCopy"), m_edit->CanCopy());
    setEnabled(QStringLiteral("mnuEditPaste"), m_edit->CanPaste());
}

void clsMainCommands::fileCommand(void (IFileCommands::*command)())
{
    // Tested at the click and not when the handlers are built, so the file commands may be set
    // after the constructor has run. Until then the File items that need them, and Open and Save
    // on the toolbar, do nothing.
    if (m_fileCommands)
        (m_fileCommands->*command)();
}

// The one way to change a menu item once the table is built: the change is made in place and
// announced only if it made a difference. It must not add entries to the table, because the
// iterator held here could become invalid.
void clsMainCommands::setItem(const QString& control, const std::function<void(MenuItemState&)>& change)
{
    const auto it = m_items.find(control);
    if (it == m_items.end())
        return;
    const MenuItemState before = *it;
    change(*it);
    // Ticking mnuSpecCold when it is ticked already changes none of the four values and sends
    // nothing. The signal comes last, so a listener that asks MenuItem gets the finished state.
    if (it->caption != before.caption || it->enabled != before.enabled || it->checked != before.checked
        || it->visible != before.visible)
        emit MenuItemChanged(control);
}

void clsMainCommands::setChecked(const QString& control, bool checked)
{
    setItem(control, [checked](MenuItemState& s) { s.checked = checked; });
}

void clsMainCommands::setEnabled(const QString& control, bool enabled)
{
    setItem(control, [enabled](MenuItemState& s) { s.enabled = enabled; });
}

void clsMainCommands::setCaption(const QString& control, const QString& caption)
{
    setItem(control, [&caption](MenuItemState& s) { s.caption = caption; });
}

void clsMainCommands::flipChecked(const QString& control)
{
    setItem(control, [](MenuItemState& s) { s.checked = !s.checked; });
}

// The counterpart of setItem for buttons, with the same rules: an unknown key is passed over and
// an unchanged state sends no signal.
void clsMainCommands::setButton(const QString& key, bool enabled, bool pressed)
{
    const auto it = m_buttons.find(key);
    if (it == m_buttons.end())
        return;
    if (it->enabled == enabled && it->pressed == pressed)
        return;
    // Both values are written before the signal, so a listener never sees one new and one old.
    it->enabled = enabled;
    it->pressed = pressed;
    emit ButtonChanged(key);
}

// For a setting that has both a menu item and a button, such as mnuViewCharts and ShowCharts. The
// item is ticked and the button pressed from the same value, and neither is enabled or disabled.
void clsMainCommands::reflectSwitch(const QString& menuItem, const QString& buttonKey, bool on)
{
    setChecked(menuItem, on);
    setButtonPressed(buttonKey, on);
}

void clsMainCommands::setButtonPressed(const QString& key, bool pressed)
{
    // The enabled half is read back and written again unchanged. For an unknown key the default
    // read here does no harm, since setButton finds no entry and returns.
    setButton(key, Button(key).enabled, pressed);
}

void clsMainCommands::setButtonEnabled(const QString& key, bool enabled)
{
    // The pressed half is kept in the same way: when play-in enables Loop, the button does not
    // change between pressed and released.
    setButton(key, enabled, Button(key).pressed);
}

} // namespace korrin
