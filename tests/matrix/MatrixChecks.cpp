/*
 * Takes snapshots of what the program shows and holds, compares them, and reports where windows,
 * menus and status bar disagree with the mode or the work. TakeView fills a ProgramView from the
 * program's singletons and the main window; Differences, Substantive and HoldersDiffer then weigh
 * two such snapshots, each by its own measure. WorkObjects lists the objects of the work, and
 * ItemsUnknownToHolderCheck holds that list against the item index. ModeFaults and
 * ViewsNotAsRefreshDraws return sentences, an empty list meaning nothing was found.
 * ViewsNotAsRefreshDraws makes windows draw again while it runs, so what it compares has to be
 * read before each refresh.
 */
#include "MatrixChecks.h"

#include "MatrixCommands.h"
#include "ViewPictures.h"
#include "WorkTie.h"

#include "application/IAppObject.h"
#include "application/mgrClockMgr.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlExtensionHandler.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrHighlightMgr.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/frmDiagram.h"
#include "diagram/ui/frmObjectMap.h"
#include "model/IBreakPoint.h"
#include "model/clsCursor.h"
#include "model/ItemIndex.h"
#include "model/LSCChartSeam.h"
#include "model/repAssumption.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "application/repConfiguration.h"
#include "playin/mgrSequenceMgr.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/clsChartPrinting.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDomDocument>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <set>

namespace korrin::test {

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// at a new one left without a name. A value outside the enumeration ends in the null string.
QString InvariantName(Invariant invariant)
{
    switch (invariant) {
    case Invariant::Wait: return QStringLiteral("wait");
    case Invariant::Check: return QStringLiteral("check");
    case Invariant::Holder: return QStringLiteral("holder");
    case Invariant::Mode: return QStringLiteral("mode");
    case Invariant::Silent: return QStringLiteral("silent");
    case Invariant::Door: return QStringLiteral("door");
    case Invariant::View: return QStringLiteral("view");
    }
    return QString();
}

// ---------------------------------------------------------------------------
// What the program shows

QStringList ProgramView::Differences(const ProgramView& after) const
{
    QStringList out;
    // This comes first and answers alone: TakeView leaves a snapshot of an ended program otherwise
    // unfilled, so each later comparison would only report its unset fields.
    if (after.programEnded != programEnded)
        return {QStringLiteral("the program ended")};
    if (mode != after.mode)
        out << QStringLiteral("mode %1 -> %2").arg(mode).arg(after.mode);
    if (activity != after.activity)
        out << QStringLiteral("activity %1 -> %2").arg(activity).arg(after.activity);
    if (ending != after.ending)
        out << QStringLiteral("what runs was asked to end");
    if (manual != after.manual)
        out << QStringLiteral("step mode");
    // Identity is asked before content. Another specification or application object means the work
    // was replaced, whatever it contains, and the digest is then not reported as well; the same
    // objects with another digest mean an edit.
    if (specification != after.specification || application != after.application)
        out << QStringLiteral("the work was replaced");
    else if (work != after.work)
        out << QStringLiteral("the work changed");
    // TakeView sorts both lists, so windows found in another order make no difference here.
    if (windows != after.windows)
        out << QStringLiteral("windows %1 -> %2").arg(windows.join(QLatin1Char(',')), after.windows.join(QLatin1Char(',')));
    if (active != after.active)
        out << QStringLiteral("active window %1 -> %2").arg(active, after.active);
    if (arrangement != after.arrangement)
        out << QStringLiteral("the chart area's arrangement");
    // These fields are reported by a fixed phrase without values, as digests and long texts would
    // tell a reader nothing. Run events and recording share one entry, so a change of both gives
    // "the run" once.
    const std::pair<bool, const char*> others[] = {
        {marks != after.marks, "check marks"},
        {time != after.time, "time"},
        {runEvents != after.runEvents || recording != after.recording, "the run"},
        {receivedEvents != after.receivedEvents, "the received run"},
        {copies != after.copies, "live copies"},
        {status != after.status, "status text"},
        {playInChart != after.playInChart, "play-in's chart"},
        {explorerNodes != after.explorerNodes, "explorer nodes"},
        {files != after.files, "files written"},
        {panel != after.panel, "the panel's values"},
        {tools != after.tools, "the tool windows' controls"},
        {charts != after.charts, "the chart windows"},
        {clipboard != after.clipboard, "the clipboard"},
        {kept != after.kept, "the page layout or the statistics"},
    };
    for (const auto& [differs, what] : others)
        if (differs)
            out << QLatin1String(what);
    return out;
}

// Tells whether more changed than windows and their looks. It works by levelling those fields in a
// copy and asking Differences about the rest, so a field newly added to Differences counts as
// substantive until it is levelled here too. Example: a new status text alone gives false; a new
// status text together with a changed mode gives true.
bool ProgramView::Substantive(const ProgramView& after) const
{
    ProgramView same = after;
    same.windows = windows;
    same.holders = holders;
    same.arrangement = arrangement;
    same.active = active;
    same.status = status;
    same.tools = tools;
    same.charts = charts;
    return !Differences(same).isEmpty();
}

// Words a comparison for what a window or a running activity depends on: the mode, the activity,
// the work, open windows, live copies, play-in's chart and the run. The result is empty when all
// of these stayed as they were.
QStringList ProgramView::HoldersDiffer(const ProgramView& after) const
{
    if (after.programEnded != programEnded)
        return {QStringLiteral("the program ended")};
    QStringList out;
    if (mode != after.mode)
        out << QStringLiteral("the mode %1 became %2").arg(mode).arg(after.mode);
    if (activity != after.activity)
        out << QStringLiteral("the activity %1 became %2").arg(activity).arg(after.activity);
    // Unlike Differences, a replaced work and an edited one get the same words here.
    if (specification != after.specification || application != after.application || work != after.work)
        out << QStringLiteral("the work changed");
    // Only windows that went are collected; newly opened ones are no difference. With holders A
    // and B before and B and C after, the report names A alone.
    QStringList gone;
    for (const QString& w : holders)
        if (!after.holders.contains(w))
            gone << w;
    if (!gone.isEmpty())
        out << QStringLiteral("the windows %1 closed").arg(gone.join(QStringLiteral(", ")));
    if (copies != after.copies)
        out << QStringLiteral("%1 live copies became %2").arg(copies).arg(after.copies);
    if (playInChart != after.playInChart)
        out << QStringLiteral("play-in's chart %1 became %2").arg(playInChart, after.playInChart);
    if (recording != after.recording)
        out << QStringLiteral("the run's recording ended");
    if (runEvents != after.runEvents)
        out << QStringLiteral("the run's %1 events became %2").arg(runEvents).arg(after.runEvents);
    return out;
}

namespace {

// What a control shows, as text.
QString controlText(QWidget& w)
{
    // Class, object name and enabled state lead the text, so a control that is merely switched off
    // reads differently, and a reported difference names the control it comes from.
    QString text = QString::fromLatin1(w.metaObject()->className()) + QLatin1Char(' ') + w.objectName()
        + (w.isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    // The first matching class decides, and base classes stand for their families: check boxes and
    // radio buttons are read as QAbstractButton, number and date fields as QAbstractSpinBox. A
    // control of no listed class adds just its class, name and state.
    if (auto* label = qobject_cast<QLabel*>(&w))
        text += label->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(&w))
        text += edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(&w))
        text += button->text() + (button->isChecked() ? QStringLiteral(" checked") : QString());
    else if (auto* combo = qobject_cast<QComboBox*>(&w))
        text += combo->currentText() + QString::number(combo->count());
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&w))
        text += spin->text();
    else if (auto* rich = qobject_cast<QTextEdit*>(&w))
        text += rich->toPlainText();
    else if (auto* plainEdit = qobject_cast<QPlainTextEdit*>(&w))
        text += plainEdit->toPlainText();
    else if (auto* slider = qobject_cast<QAbstractSlider*>(&w))
        text += QString::number(slider->value());
    else if (auto* progress = qobject_cast<QProgressBar*>(&w))
        text += QString::number(progress->value());
    else if (auto* tabs = qobject_cast<QTabWidget*>(&w))
        text += QString::number(tabs->currentIndex());
    else if (auto* group = qobject_cast<QGroupBox*>(&w))
        text += group->title() + (group->isChecked() ? QStringLiteral(" checked") : QString());
    else if (auto* view = qobject_cast<QAbstractItemView*>(&w); view && view->model()) {
        const QAbstractItemModel& model = *view->model();
        // The counts cover the whole top level even where the row texts below stop short. With no
        // current item the row reads as -1.
        text += QStringLiteral(" %1x%2 at %3").arg(model.rowCount()).arg(model.columnCount()).arg(view->currentIndex().row());
        // Reads column 0 of the top-level rows, at most 2000 of them, to bound the cost on long
        // lists. A model of 2500 rows gives the count 2500 and the texts of rows 0 to 1999;
        // children of tree rows are not visited.
        for (int row = 0; row < std::min(model.rowCount(), 2000); ++row)
            text += QLatin1Char('|') + model.index(row, 0).data().toString();
    }
    return text;
}

// What the window's visible controls show, one a control.
QStringList controlTexts(QWidget& window)
{
    QStringList texts;
    // The search goes through all nested children. Visibility is asked relative to the window, so
    // a control on a hidden page is left out, while the answer does not depend on the window
    // itself being on screen. The order of the children carries over to the list, and
    // ViewsNotAsRefreshDraws compares two such lists by position.
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->isVisibleTo(&window))
            texts << controlText(*control);
    return texts;
}

// What the chart windows show: each window's chart as written (also a
// run-time chart, and within a reaction, which holds the windows'
// painting), what the writing leaves out that the window draws (the
// breakpoints, the cursor), where it is scrolled and its editing mode; and
// the selection and the highlights drawn over the charts.
QByteArray chartWindows(frmMain& main)
{
    // One running hash takes in all chart windows in the registry's order, then the selection and
    // the highlights, so the result tells that something changed but not which window it was.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (IChartWindow* w : main.OpenDiagrams().Windows()) {
        auto* diagram = dynamic_cast<frmDiagram*>(w);
        if (!diagram || !diagram->isVisible())
            continue;
        // Mode and scroll position are gathered as text first, so a window that holds no chart
        // still adds to the digest.
        QString shown = QStringLiteral("%1 %2,%3;")
                            .arg(diagram->DiagramMode())
                            .arg(diagram->HScroll()->value())
                            .arg(diagram->VScroll()->value());
        if (const auto chart = diagram->Chart()) {
            QDomDocument doc;
            doc.appendChild(chart->SaveXML(doc));
            // An indent of -1 writes the document without added line breaks or spaces, which keeps
            // the hashed text short.
            hash.addData(doc.toByteArray(-1));
            if (const auto cursor = chart->Cursor())
                shown += QStringLiteral("cursor %1 %2;").arg(cursor->PositionKind()).arg(cursor->DisplayOrder());
            // Elements count from 1. The cast picks out those that can carry a breakpoint, and the
            // element's position is recorded, so moving a breakpoint from element 3 to element 5
            // changes the digest.
            for (int i = 1; i <= chart->Elements(); ++i)
                if (const auto* stop = dynamic_cast<const IBreakPoint*>(chart->Element(i).get()); stop && stop->BreakSet())
                    shown += QStringLiteral("break %1;").arg(i);
        }
        hash.addData(shown.toUtf8());
    }
    // Selected elements enter by address, which tells one object from another only within the
    // running process. The digest therefore serves to compare snapshots of one run and must not be
    // stored for a later one. Of the highlights, just the number goes in.
    const mgrMultiSelectMgr& selection = Singletons::Get<mgrMultiSelectMgr>();
    for (int i = 1; i <= selection.SelectedElements(); ++i)
        hash.addData(QByteArray::number(quintptr(selection.Element(i).get())));
    hash.addData(QByteArray::number(Singletons::Get<mgrHighlightMgr>().Count()));
    return hash.result();
}

} // namespace

// Reduces the texts of the window's visible controls to 32 bytes that can be kept and compared
// cheaply. Both the texts and their order count. To learn which control differs, the texts
// themselves are needed, as ViewsNotAsRefreshDraws uses them.
QByteArray ControlsDigest(QWidget& window)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& text : controlTexts(window)) {
        hash.addData(text.toUtf8());
        // The line end keeps neighbouring texts apart: without it "ab" followed by "c" would hash
        // the same as "a" followed by "bc".
        hash.addData("\n");
    }
    return hash.result();
}

namespace {

// Gathers the tool windows from two places, since they may float as top-level windows or sit in
// the chart area. The main window is excluded, and so are the chart windows, whose content
// chartWindows digests.
QByteArray toolWindowControls(frmMain& main)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &main && ToolWindow(w))
            windows << w;
    for (QMdiSubWindow* sub : main.ChartArea()->subWindowList())
        if (sub->isVisible() && !dynamic_cast<IChartWindow*>(sub))
            windows << sub;
    for (QWidget* w : windows) {
        // The name goes in ahead of the controls, so that equal controls in differently named
        // windows give different digests.
        hash.addData(WindowName(w).toUtf8());
        hash.addData(ControlsDigest(*w));
    }
    return hash.result();
}

} // namespace

// Reads the whole state in one pass. The caller passes the run's file because the workspace's
// paths do not include it here; an empty path is allowed and adds nothing to the files.
ProgramView TakeView(const QString& runFile)
{
    ProgramView v;
    frmMain* main = MainModule::MainWindow();
    // Without a main window the program counts as ended. The return has to come before the rest,
    // which reads the chart area, the actions and the explorer through this pointer.
    if (!main) {
        v.programEnded = true;
        return v;
    }
    const mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    v.mode = env.PlayMode();
    v.activity = static_cast<int>(env.CurrentActivity());
    v.ending = env.Ending();
    mgrExecutionMgr& engine = Singletons::Get<mgrExecutionMgr>();
    v.manual = engine.Manual();
    v.copies = engine.RunningCopies().Copies();
    repRepository& repository = Singletons::Get<repRepository>();
    // The addresses are kept to tell whether the same objects are still in use. The snapshot does
    // not own them, so they are for comparing and not for reading through.
    v.specification = repository.Specification().get();
    v.application = repository.Application().get();
    {
        // Specification, application and workspace are written under one root, as an XML document
        // has a single root element, and hashed together. A change in the workspace alone thus
        // also counts as a change of the work.
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("Work"));
        doc.appendChild(root);
        root.appendChild(repository.Specification()->SaveXML(doc));
        root.appendChild(utlExtensionHandler(*repository.Application()).SaveXML(doc));
        root.appendChild(Singletons::Get<mgrWorkspaceMgr>().Workspace().SaveXML(doc));
        v.work = QCryptographicHash::hash(doc.toByteArray(), QCryptographicHash::Sha256);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (UserWindow(w)) {
            // The window list carries the title, so a retitled window is a visible change; the
            // holder list takes the bare name, so the same window still counts as open.
            v.windows << WindowName(w) + QLatin1Char(':') + w->windowTitle();
            // Message boxes are listed as windows but not as holders, so closing one is not
            // reported by HoldersDiffer.
            if (!qobject_cast<frmMsgBox*>(w))
                v.holders << WindowName(w);
        }
    for (QMdiSubWindow* sub : main->ChartArea()->subWindowList())
        if (sub->isVisible()) {
            v.windows << QStringLiteral("area:") + sub->windowTitle();
            v.holders << QStringLiteral("area:") + sub->windowTitle();
            // Position, size and window state are kept apart from the names, so moving a window
            // changes the arrangement but neither list. A window "A" at the origin, 400 by 300 and
            // in its normal state, adds "A 0,0 400x300 0;".
            const QRect at = sub->geometry();
            v.arrangement += QStringLiteral("%1 %2,%3 %4x%5 %6;")
                                 .arg(sub->windowTitle())
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(at.width())
                                 .arg(at.height())
                                 .arg(int(sub->windowState()));
        }
    // The top-level widgets come in no promised order, so the lists are sorted; otherwise two
    // snapshots of the same windows could differ.
    v.windows.sort();
    v.holders.sort();
    // Actions without an object name are passed over, as their mark could not be told from
    // another's. A checked one adds its name with "+", an unchecked one its name with "-".
    for (QAction* a : main->findChildren<QAction*>())
        if (a->isCheckable() && !a->objectName().isEmpty())
            v.marks += a->objectName() + (a->isChecked() ? QStringLiteral("+ ") : QStringLiteral("- "));
    if (QMdiSubWindow* active = main->ChartArea()->activeSubWindow())
        v.active = active->windowTitle();
    v.time = Singletons::Get<mgrClockMgr>().Time();
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    v.runEvents = runs.Run().RunEvents();
    v.recording = runs.IsRecording();
    v.receivedEvents = Singletons::Get<mgrExternalEventMgr>().ReceivedRun().RunEvents();
    v.status = main->StatusText();
    // Stays empty while play-in has no chart. The ID comes along with the name, so a change to
    // another chart of the same name still shows.
    if (const auto chart = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()))
        v.playInChart = chart->ID() + QLatin1Char(':') + chart->Name();
    int nodes = 0;
    // The iterator visits every item at every depth, collapsed branches included, so opening or
    // closing a branch leaves the count as it is.
    for (QTreeWidgetItemIterator it(main->TreeView()); *it; ++it)
        ++nodes;
    v.explorerNodes = nodes;
    {
        // The property values are hashed in index order, each closed by a line end to keep
        // neighbours apart. Missing objects and properties are skipped.
        QCryptographicHash values(QCryptographicHash::Sha256);
        const repApplication& app = *repository.Application();
        utlAppMgrUtils reader;
        for (int i = 1; i <= app.GUIObjects(); ++i)
            if (const auto object = app.GUIObject(i))
                for (int p = 1; p <= object->AppProperties(); ++p)
                    if (const auto property = object->AppProperty(p))
                        values.addData(reader.GetObjValue(*object, *property).toUtf8() + '\n');
        v.panel = values.result();
    }
    v.tools = toolWindowControls(*main);
    v.charts = chartWindows(*main);
    // The clipboard is compared by the identity of its chart: copying puts another address here,
    // even if the two charts read alike.
    v.clipboard = Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC().get();
    {
        const QPageLayout page = main->Commands().Printing().Printer().pageLayout();
        const clsStatistics& statistics = Singletons::Get<mgrStatisticsMgr>().Data();
        v.kept = QStringLiteral("%1 %2 %3,%4,%5,%6; %7 %8")
                     .arg(page.pageSize().id())
                     .arg(page.orientation())
                     .arg(page.margins().left())
                     .arg(page.margins().top())
                     .arg(page.margins().right())
                     .arg(page.margins().bottom())
                     .arg(statistics.MaxActiveCopies)
                     .arg(statistics.LongestSuperStep);
    }
    const clsWorkSpace& workspace = Singletons::Get<mgrWorkspaceMgr>().Workspace();
    for (const QString& file :
         {workspace.WorkspaceFile(), workspace.SpecificationPath(), workspace.ExtensionPath(), runFile}) {
        // A file is recorded by path, time of change and size, not by content, so writing the same
        // bytes again still counts as written when the time moves on. A missing file adds nothing,
        // which makes its creation or removal a difference too.
        const QFileInfo info(file);
        if (!file.isEmpty() && info.exists())
            v.files += QStringLiteral("%1:%2:%3 ")
                           .arg(file)
                           .arg(info.lastModified().toMSecsSinceEpoch())
                           .arg(info.size());
    }
    return v;
}

// ---------------------------------------------------------------------------
// The objects of the work

namespace {

// Every item of the application, named as the index's references name it.
std::vector<AppItemRef> applicationItems(const repApplication& app)
{
    // The references are built in the form objectOf takes apart again: member IDs as decimal text,
    // libraries by name. The two functions must be changed together.
    std::vector<AppItemRef> refs;
    const auto withMembers = [&refs](const IAppObject& owner) {
        // The owner comes ahead of its members, and its ID is repeated in each member's reference,
        // because a property or method is looked up through its owner.
        refs.push_back({AppItemKind::Item, owner.ID(), QString()});
        for (int i = 1; i <= owner.AppProperties(); ++i)
            if (const auto property = owner.AppProperty(i))
                refs.push_back({AppItemKind::Property, owner.ID(), QString::number(property->ID())});
        for (int i = 1; i <= owner.AppMethods(); ++i)
            if (const auto method = owner.AppMethod(i))
                refs.push_back({AppItemKind::Method, owner.ID(), QString::number(method->ID())});
    };
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto object = app.GUIObject(i))
            withMembers(*object);
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto object = app.IntObject(i))
            withMembers(*object);
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            withMembers(*cls);
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            refs.push_back({AppItemKind::Item, type->ID(), QString()});
    // Functions are referred to by the library's name and their own ID; the name is passed in so
    // that the same loop can serve the application's own library with an empty one.
    const auto functions = [&refs](const repFuncLib& library, const QString& name) {
        for (int i = 1; i <= library.ImpFuncs(); ++i)
            if (const auto function = library.ImpFunc(i))
                refs.push_back({AppItemKind::Function, name, QString::number(function->ID())});
    };
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto library = app.FuncLib(i)) {
            refs.push_back({AppItemKind::Library, library->Name(), QString()});
            functions(*library, library->Name());
        }
    // The application's own functions are named without a library.
    if (const auto own = app.GUIFuncLib())
        functions(*own, QString());
    return refs;
}

// The object a reference names in the application, found by its kind as
// the index reads it; null for a fixed object (the User, the Env, the
// Clock, which never leave) and for what the application lacks.
std::shared_ptr<void> objectOf(const AppItemRef& ref, const repApplication& app)
{
    // Objects are asked before classes, so if an ID were held by both, the object would win.
    const auto owner = [&app](const QString& id) -> std::shared_ptr<IAppObject> {
        if (auto object = app.GetAppObjectByID(id))
            return object;
        return app.GetClassByID(id);
    };
    // Turns the member text back into a number: "12" gives 12, while an empty or non-numeric text
    // gives -1.
    const auto number = [&ref]() {
        bool ok = false;
        const int n = ref.member.toInt(&ok);
        return ok ? n : -1;
    };
    switch (ref.kind) {
    case AppItemKind::Item:
        if (repRepository::FixedObjectOf(ref.item) != FixedObject::None)
            return nullptr;
        if (auto object = app.GetGuiObjectByID(ref.item))
            return object;
        if (auto object = app.GetIntObjectByID(ref.item))
            return object;
        if (auto cls = app.GetClassByID(ref.item))
            return cls;
        // Goes from the last type to the first, so of several types with the same ID the one added
        // last is found.
        for (int i = app.AppTypes(); i >= 1; --i)
            if (auto type = app.AppType(i); type && type->ID() == ref.item)
                return type;
        return nullptr;
    case AppItemKind::Property:
        if (const auto object = owner(ref.item))
            return object->GetPropertyByID(number());
        return nullptr;
    case AppItemKind::Method:
        if (const auto object = owner(ref.item))
            return object->GetMethodByID(number());
        return nullptr;
    case AppItemKind::Library:
        return app.GetFuncLibByName(ref.item);
    case AppItemKind::Function: {
        // An empty library name leads to the application's own functions, matching how
        // applicationItems writes them.
        const auto library = ref.item.isEmpty() ? app.GUIFuncLib() : app.GetFuncLibByName(ref.item);
        return library ? library->GetImpFuncByID(number()) : nullptr;
    }
    }
    // Reached only by a kind that none of the cases names; each case returns for itself.
    return nullptr;
}

// Adds each event of a run with its position, counted from 1, and its list line. Events have no
// item reference, and they alone set the last field to true.
void runEvents(clsRun& run, const QString& what, std::vector<WorkObject>& out)
{
    for (int i = 1; i <= run.RunEvents(); ++i)
        if (const auto event = run.RunEvent(i))
            out.push_back({event, QStringLiteral("%1's event %2 (%3)").arg(what).arg(i).arg(event->ListLine()),
                           std::nullopt, QString(), true});
}

} // namespace

// Lists what the work consists of, each entry with a description made now, which stays readable
// after the object is renamed or removed. The entries share ownership, so objects taken out of the
// work live on as long as the list is held; let go of it before expecting them to be destroyed.
std::vector<WorkObject> WorkObjects()
{
    std::vector<WorkObject> out;
    const auto add = [&out](std::shared_ptr<void> object, const QString& what) {
        WorkObject o;
        o.object = std::move(object);
        o.what = what;
        out.push_back(std::move(o));
    };
    repRepository& repository = Singletons::Get<repRepository>();
    const auto spec = repository.Specification();
    add(spec, QStringLiteral("the specification"));
    add(repository.Application(), QStringLiteral("the application"));
    for (int i = 1; i <= spec->UseCases(); ++i)
        if (const auto useCase = spec->UseCase(i))
            add(useCase, QStringLiteral("the use case \"%1\"").arg(useCase->Name()));
    for (const auto& chart : spec->AllLSCs())
        add(chart, QStringLiteral("the chart \"%1\" (%2)").arg(chart->Name(), chart->ID()));
    for (int i = 1; i <= spec->InitConfs(); ++i)
        if (const auto c = spec->InitConf(i))
            add(c, QStringLiteral("the jump start %1").arg(i));
    for (int i = 1; i <= spec->Assumptions(); ++i)
        if (const auto a = spec->Assumption(i))
            add(a, QStringLiteral("the default assumption %1").arg(i));
    const repSymbolTable& table = spec->SymbolTable();
    // A variable's entry also carries the text of the chart it belongs to, next to its
    // description; the entries made by the helper above leave that field unset.
    for (int i = 1; i <= table.Variables(); ++i)
        if (const auto variable = table.Variable(i))
            out.push_back({variable, QStringLiteral("the variable %1 of %2").arg(variable->Name(), variable->LSCIDText()),
                           std::nullopt, variable->LSCIDText()});
    const repApplication& app = *repository.Application();
    // Each reference is resolved to its object, and one that resolves to null is left out. The
    // reference stays in the entry, so the item can still be looked up by it later.
    for (const AppItemRef& ref : applicationItems(app))
        if (auto object = objectOf(ref, app))
            out.push_back({std::move(object), app.Describe(ref) + QStringLiteral(" (") + ItemIndex::Label(ref) + QLatin1Char(')'),
                           ref, QString()});
    runEvents(Singletons::Get<mgrRunManager>().Run(), QStringLiteral("the Run Manager's run"), out);
    runEvents(Singletons::Get<mgrExternalEventMgr>().ReceivedRun(), QStringLiteral("the External Manager's run"), out);
    return out;
}

// Cross-checks two ways of reaching items: what the index says is used somewhere must also be
// among WorkObjects. It returns one line for each user and item that WorkObjects does not cover,
// so an empty list means the coverage is complete.
QStringList ItemsUnknownToHolderCheck()
{
    // Objects are matched by address. For application items both sides get the address through
    // objectOf, so the same item gives the same pointer whatever class it has.
    std::set<const void*> known;
    for (const WorkObject& o : WorkObjects())
        known.insert(o.object.get());
    const repApplication& app = *Singletons::Get<repRepository>().Application();
    QStringList unknown;
    for (const AppItemUse& use : ItemIndex::Uses()) {
        // Passed over are uses for which the application has no description, and the fixed
        // objects, for which objectOf gives null by design and which would otherwise be reported
        // each time.
        if (app.Describe(use.ref).isEmpty()
            || (use.ref.kind == AppItemKind::Item && repRepository::FixedObjectOf(use.ref.item) != FixedObject::None))
            continue;
        const auto object = objectOf(use.ref, app);
        // An item that has a description but cannot be resolved is reported just like one that
        // resolves to an object outside the list.
        if (!object || !known.count(object.get())) {
            const QString line = use.user + QStringLiteral(": ") + ItemIndex::Label(use.ref);
            // A user may refer to the same item several times; the line is kept once.
            if (!unknown.contains(line))
                unknown << line;
        }
    }
    return unknown;
}

// ---------------------------------------------------------------------------
// The mode and the activity

QStringList ModeFaults()
{
    // The environment manager's mode is taken as the truth, and each control is measured against
    // it. The faults add up, so one wrong mode switch may give several lines. Controls that cannot
    // be found are passed over without a fault.
    QStringList faults;
    frmMain* main = MainModule::MainWindow();
    if (!main)
        return faults;
    const mgrEnvironmentMgr& env = Singletons::Get<mgrEnvironmentMgr>();
    const int mode = env.PlayMode();
    const bool playIn = mode == mgrEnvironmentMgr::kPlayIn;
    const bool playOut = mode == mgrEnvironmentMgr::kPlayOut;
    const QString modeName =
        playIn ? QStringLiteral("Play-In") : playOut ? QStringLiteral("Play-Out") : QStringLiteral("Design");
    // The status bar names the mode.
    if (auto* label = main->findChild<QLabel*>(QStringLiteral("lblPlayMode")); label && label->text() != modeName)
        faults << QStringLiteral("the status bar shows %1 in %2").arg(label->text(), modeName);
    // The toolbar's Play-In, Play-Out and Stop: the mode's own pressed, the
    // others off, Stop on but in design.
    struct Button {
        const char* key;
        bool enabled;
        bool pressed;
    };
    // The expected state of each button follows from the mode. In Play-In, PlayIn is off and
    // pressed, PlayOut off and not pressed, Stop on and not pressed. In design both play buttons
    // are on and not pressed, and Stop is off and pressed.
    const Button buttons[] = {
        {"PlayIn", mode == mgrEnvironmentMgr::kIdle, playIn},
        {"PlayOut", mode == mgrEnvironmentMgr::kIdle, playOut},
        {"Stop", mode != mgrEnvironmentMgr::kIdle, mode == mgrEnvironmentMgr::kIdle},
    };
    for (const Button& b : buttons)
        if (QAction* a = main->ToolbarAction(QLatin1String(b.key))) {
            if (a->isEnabled() != b.enabled)
                faults << QStringLiteral("the toolbar's %1 is %2 in %3")
                              .arg(QLatin1String(b.key), a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                                   modeName);
            // An action that is not checkable can never be pressed, so its pressed state is not
            // asked.
            if (a->isCheckable() && a->isChecked() != b.pressed)
                faults << QStringLiteral("the toolbar's %1 is %2 in %3")
                              .arg(QLatin1String(b.key),
                                   a->isChecked() ? QStringLiteral("pressed") : QStringLiteral("not pressed"), modeName);
        }
    // The menu's Play In and Play Out: the running one says Stop, the other
    // is off.
    struct Item {
        const char* control;
        QString caption;
        bool enabled;
    };
    // In Play-In the first item reads "Stop Play In" and stays on, as it is the way out, while
    // "Play Out" is off. In design both are on with their plain captions.
    const Item items[] = {
        {"mnuSpecPlayIn", playIn ? QStringLiteral("Stop Play In") : QStringLiteral("Play In"), !playOut},
        {"mnuSpecPlayOut", playOut ? QStringLiteral("Stop Play Out") : QStringLiteral("Play Out"), !playIn},
    };
    for (const Item& item : items)
        if (QAction* a = main->MenuAction(QLatin1String(item.control))) {
            // The ampersand marks the shortcut letter and is not part of the words: "&Play In" is
            // compared as "Play In".
            const QString caption = QString(a->text()).remove(QLatin1Char('&'));
            if (caption != item.caption)
                faults << QStringLiteral("the menu's %1 reads \"%2\" in %3").arg(QLatin1String(item.control), caption, modeName);
            if (a->isEnabled() != item.enabled)
                faults << QStringLiteral("the menu's %1 is %2 in %3")
                              .arg(QLatin1String(item.control),
                                   a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), modeName);
        }
    // Every chart window shows the mode's colour.
    const quint32 colour = env.CurrentAreaColor();
    // Colours are reported as six hexadecimal digits with leading zeros, so 255 reads 0000ff. A
    // window without a chart has no name to report and gives no fault.
    for (IChartWindow* w : main->OpenDiagrams().Windows())
        if (w && w->AreaColor() != colour)
            if (const auto chart = LSCChartSeam::ChartOf(w->LSC()))
                faults << QStringLiteral("the chart window of \"%1\" is coloured %2, not %3 as in %4")
                              .arg(chart->Name())
                              .arg(w->AreaColor(), 6, 16, QLatin1Char('0'))
                              .arg(colour, 6, 16, QLatin1Char('0'))
                              .arg(modeName);
    // What runs.
    const bool busy = env.Running() || Singletons::Get<mgrExecutionMgr>().EngineBusy();
    // The request to end holds only while something runs. Still set when neither the environment
    // nor the engine is busy, it is left over from a run that is gone.
    if (env.Ending() && !busy)
        faults << QStringLiteral("what runs was asked to end, but nothing runs");
    if (env.CurrentActivity() == mgrEnvironmentMgr::Activity::CheckRunning && !playOut)
        faults << QStringLiteral("a check of smart play-out runs in %1").arg(modeName);
    // Finds an open window by its name among the user's top-level windows, for the flags below
    // that must agree with an open dialog.
    const auto shown = [](const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (UserWindow(w) && WindowName(w) == name)
                return true;
        return false;
    };
    // While the run is ending, the message may already be closed with the flag still set, so the
    // check waits until no end is asked for. Otherwise a waiting message needs a visible message
    // box.
    if (env.ShowingMessage() && !env.Ending()) {
        bool message = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            message = message || (qobject_cast<frmMsgBox*>(w) && w->isVisible());
        if (!message)
            faults << QStringLiteral("a play-out message waits, but none shows");
    }
    // The modes in which the panel's clicks go to a window, and the window.
    if (env.AssignmentMode() != shown(QStringLiteral("dlgAssignment")))
        faults << (env.AssignmentMode() ? QStringLiteral("the panel's clicks go to an assignment, but its dialog is closed")
                                        : QStringLiteral("the assignment dialog is open, but the panel's clicks do not go to it"));
    // One flag serves two windows, so either being open satisfies it. The comparison works both
    // ways: the flag set without a window and a window open without the flag are each a fault.
    if (env.InitConfMode() != (shown(QStringLiteral("frmConfiguration")) || shown(QStringLiteral("frmAssumption"))))
        faults << (env.InitConfMode()
                       ? QStringLiteral("the panel's clicks go to a jump start or a default assumption, but no such window is open")
                       : QStringLiteral("a jump start or default assumption window is open, but the panel's clicks do not go to it"));
    return faults;
}

// ---------------------------------------------------------------------------
// The views against what View > Refresh draws

namespace {

// Where two pictures differ, in words: the first text drawn differently,
// else the first figure.
QString pictureDifference(const QStringList& shown, const QStringList& drawn, const QStringList& shownTexts,
                          const QStringList& drawnTexts)
{
    // The loop runs to the longer list, and the missing side reads "nothing". With texts A, B
    // shown and A, B, C drawn, the answer is that it shows "nothing" where it draws "C".
    for (qsizetype i = 0; i < std::max(shownTexts.size(), drawnTexts.size()); ++i) {
        const QString was = shownTexts.value(i, QStringLiteral("nothing"));
        const QString is = drawnTexts.value(i, QStringLiteral("nothing"));
        if (was != is)
            return QStringLiteral("shows \"%1\" where it draws \"%2\"").arg(was, is);
    }
    // Reached only when the texts agree, since a text tells a reader more than a figure's
    // description. Figures are numbered from 1 in the report.
    for (qsizetype i = 0; i < std::max(shown.size(), drawn.size()); ++i)
        if (shown.value(i) != drawn.value(i))
            return QStringLiteral("shows the figure %1 as [%2] where it draws [%3]")
                .arg(i + 1)
                .arg(shown.value(i), drawn.value(i));
    return QString();
}

} // namespace

// Finds stale views by reading each one, having it refreshed and reading it again; what differs
// had not followed the work. The views are left as the refresh drew them, so a repeated call does
// not start from the same pictures.
QStringList ViewsNotAsRefreshDraws()
{
    // The explorer's check runs ahead of the test for the main window, so its findings are
    // returned even when there is none.
    QStringList out = ExplorerNotAsTheWork();
    frmMain* main = MainModule::MainWindow();
    if (!main)
        return out;
    for (IChartWindow* w : main->OpenDiagrams().Windows()) {
        auto* diagram = dynamic_cast<frmDiagram*>(w);
        if (!diagram || !diagram->isVisible() || !diagram->Chart())
            continue;
        const QString title = diagram->windowTitle();
        // Figures, texts and title must all be read before the refresh below, which replaces what
        // the board shows.
        const QStringList shown = DrawnFigures(diagram->Board());
        const QStringList shownTexts = DrawnTexts(diagram->Board());
        diagram->Chart()->NotifyLSCUpdated();
        const QStringList drawn = DrawnFigures(diagram->Board());
        if (diagram->windowTitle() != title)
            out << QStringLiteral("the chart window \"%1\" is titled so where View > Refresh titles it \"%2\"")
                       .arg(title, diagram->windowTitle());
        // The figures decide whether there is a fault; the texts only help to word it. The old
        // title is used, as that is what the user saw.
        if (drawn != shown)
            out << QStringLiteral("the chart window \"%1\" %2 (View > Refresh)")
                       .arg(title, pictureDifference(shown, drawn, shownTexts, DrawnTexts(diagram->Board())));
    }
    mgrObjectMapMgr& maps = Singletons::Get<mgrObjectMapMgr>();
    // Asked only once shown: the map's window is made on first use.
    auto* map = maps.MapShown() ? dynamic_cast<frmObjectMap*>(maps.ObjectMap()) : nullptr;
    if (map && map->isVisible()) {
        const QStringList shown = DrawnFigures(map->Board());
        const QStringList shownTexts = DrawnTexts(map->Board());
        // The map is refreshed by its own call; as with the charts, the lines above have to read
        // it first.
        maps.NotifyMapUpdated();
        const QStringList drawn = DrawnFigures(map->Board());
        if (drawn != shown)
            out << QStringLiteral("the %1 %2 (View > Refresh)")
                       .arg(map->windowTitle(), pictureDifference(shown, drawn, shownTexts, DrawnTexts(map->Board())));
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window and the object map are left out here, the map because it was compared by
        // its picture just above.
        if (w == main || !w->isVisible() || w == map)
            continue;
        // Read before the window is asked to read the work again, which may change these very
        // controls.
        const QStringList shown = controlTexts(*w);
        // A window that does not read the work afresh has nothing to compare with and is passed
        // over.
        if (!ReadWorkAfresh(*w))
            continue;
        const QStringList read = controlTexts(*w);
        for (qsizetype i = 0; i < std::max(shown.size(), read.size()); ++i)
            if (shown.value(i) != read.value(i)) {
                out << QStringLiteral("the %1 window shows [%2] where it shows [%3] once it read the work again")
                           .arg(w->windowTitle(), shown.value(i), read.value(i));
                // One line a window is enough: a control that appears or goes shifts all later
                // positions, so the following differences would mostly repeat the first.
                break;
            }
    }
    return out;
}

} // namespace korrin::test
