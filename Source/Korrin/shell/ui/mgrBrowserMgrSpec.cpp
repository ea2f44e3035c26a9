// The explorer's specification section: use cases with their charts and
// HLSC nodes, jump starts, default assumptions and scenario records, and the
// commands on them.
#include "mgrBrowserMgr.h"
#include "shell/ui/ExplorerNames.h"

#include "MainModule.h"
#include "dlgLSC.h"
#include "dlgUseCase.h"
#include "frmMain.h"

#include "FileNames.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/repApplication.h"
#include "application/repConfiguration.h"
#include "application/repInitConfigurations.h"
#include "application/utlConfigHandler.h"
#include "model/OperationHolds.h"
#include "model/SpecificationUses.h"
#include "model/clsAssumptionList.h"
#include "core/ItemDigest.h"
#include "core/ItemHolders.h"
#include "core/clsClipBoard.h"
#include "model/ChartPaste.h"
#include "model/clsCursor.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repScenarioRec.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "shell/mgrWorkspaceMgr.h"
#include "playin/mgrSequenceMgr.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace korrin {

namespace {


// The exporter lives in a function-local static, made at the first call and empty until
// SetChartExporter fills it. It is returned by reference so that the setter can replace it, and
// ConvertLSCToBelgian tests it before calling.
mgrBrowserMgr::ChartExporter& chartExporter()
{
    static mgrBrowserMgr::ChartExporter exporter;
    return exporter;
}

// Kept like the chart exporter: empty until it is set, and StartViewAssumptionProperties does
// nothing while it is empty.
mgrBrowserMgr::AssumptionWindow& assumptionWindow()
{
    static mgrBrowserMgr::AssumptionWindow window;
    return window;
}

// Asks the repository anew at each call instead of keeping a pointer, so the commands work on the
// specification that is current when they run.
std::shared_ptr<repSpecification> specification()
{
    return Singletons::Get<repRepository>().Specification();
}

// Turns an ID back into the number RepIndex built it from, for comparison with the node counter.
int numberOf(int kind, const QString& id)
{
    return repRepository::RevRepIndex(kind, id);
}

} // namespace

void mgrBrowserMgr::SetChartExporter(ChartExporter exporter)
{
    chartExporter() = std::move(exporter);
}

void mgrBrowserMgr::SetAssumptionWindow(AssumptionWindow window)
{
    assumptionWindow() = std::move(window);
}

namespace {

mgrBrowserMgr::SymbolTableWindow& symbolTableWindow()
{
    static mgrBrowserMgr::SymbolTableWindow window;
    return window;
}

} // namespace

void mgrBrowserMgr::SetSymbolTableWindow(SymbolTableWindow window)
{
    symbolTableWindow() = std::move(window);
}

// While no window has been set, the command is noted as the last one and nothing opens.
void mgrBrowserMgr::ShowSymbolTable()
{
    m_lastCommand = QStringLiteral("ShowSymbolTable");
    if (const auto& window = symbolTableWindow())
        window();
}

// --- loading ---------------------------------------------------------------------

void mgrBrowserMgr::addLSCNode(const QString& useCaseKey, const repLSC& lsc)
{
    // The counter is raised to the chart's number, so that a chart created later does not get a
    // number already in use here.
    if (QTreeWidgetItem* node = AddNode(useCaseKey, lsc.ID(), lsc.Name(), imgLSC, explorer::kTagLSC)) {
        setSelected(node);
        raiseCounterTo(numberOf(elem_type::kChart, lsc.ID()));
    }
}

// Fills the four folders and raises the shared node counter to the numbers it meets. Use cases,
// charts, jump starts and assumptions take their new numbers from that counter, so leaving out one
// kind here could let a number be given twice.
void mgrBrowserMgr::LoadSpecification(const repSpecification& spec)
{
    for (int i = 1; i <= spec.UseCases(); ++i) {
        const std::shared_ptr<repUseCase> useCase = spec.UseCase(i);
        if (!useCase)
            continue;
        QTreeWidgetItem* node = AddNode(explorer::kUseCases, useCase->ID(), useCase->Name(), imgUseCase, explorer::kTagUseCase);
        if (!node)
            continue;
        setSelected(node);
        raiseCounterTo(numberOf(elem_type::kUseCase, useCase->ID()));
        // Use cases start closed; the one that holds the last opened chart is opened again further
        // down.
        node->setExpanded(false);
        for (int j = 1; j <= useCase->LSCs(); ++j)
            if (const std::shared_ptr<repLSC> lsc = useCase->LSC(j))
                addLSCNode(useCase->ID(), *lsc);
    }
    for (int i = 1; i <= spec.InitConfs(); ++i)
        if (const auto conf = spec.InitConf(i))
            if (QTreeWidgetItem* node = AddNode(explorer::kJumpStarts, conf->ID(), conf->Name(), imgJumpStart, explorer::kTagJumpStart)) {
                setSelected(node);
                raiseCounterTo(numberOf(elem_type::kJumpStart, conf->ID()));
            }
    for (int i = 1; i <= spec.Assumptions(); ++i)
        if (const auto assumption = spec.Assumption(i))
            if (QTreeWidgetItem* node =
                    AddNode(explorer::kAssumptions, assumption->ID(), assumption->Name(), imgAssumption, explorer::kTagAssumption)) {
                setSelected(node);
                raiseCounterTo(numberOf(elem_type::kAssumption, assumption->ID()));
            }
    for (int i = 1; i <= spec.ScenarioRecs(); ++i)
        if (const auto record = spec.ScenarioRec(i))
            if (QTreeWidgetItem* node =
                    AddNode(explorer::kScenarioRecs, record->ID(), record->Name(), imgScenarioRecording, explorer::kTagScenarioRec)) {
                setSelected(node);
                raiseCounterTo(numberOf(elem_type::kScenarioRecord, record->ID()));
            }
    for (const QString& folder : {explorer::kUseCases, explorer::kJumpStarts, explorer::kAssumptions, explorer::kScenarioRecs})
        setExpanded(folder, true);

    // The last chart is reopened if the user's options ask for it and its node was made above.
    // This has to follow the loading loops, since the chart is found through its node.
    const std::shared_ptr<repLSC> last = spec.LastOpenedLSC();
    if (last && Singletons::Get<mgrOptionsMgr>().Options().OpenLastLSC()) {
        if (QTreeWidgetItem* node = Node(last->ID())) {
            setSelected(node);
            if (node->parent())
                node->parent()->setExpanded(true);
            if (m_tree)
                m_tree->setCurrentItem(node);
            openChart(last);
        }
    }
}

// Lists the top nodes of the section. Charts are left out, because their nodes sit below their use
// case's node. The result is plain text, so it can be taken while the specification exists and
// used after it is gone.
QStringList mgrBrowserMgr::SpecificationKeys(const repSpecification& spec)
{
    QStringList keys;
    for (int i = 1; i <= spec.UseCases(); ++i)
        if (const auto useCase = spec.UseCase(i))
            keys << useCase->ID();
    for (int i = 1; i <= spec.InitConfs(); ++i)
        if (const auto conf = spec.InitConf(i))
            keys << conf->ID();
    for (int i = 1; i <= spec.Assumptions(); ++i)
        if (const auto assumption = spec.Assumption(i))
            keys << assumption->ID();
    for (int i = 1; i <= spec.ScenarioRecs(); ++i)
        if (const auto record = spec.ScenarioRec(i))
            keys << record->ID();
    return keys;
}

// Works from keys alone and needs no specification, unlike ClearSpecificationSection, which reads
// the keys from one first.
void mgrBrowserMgr::RemoveSpecificationNodes(const QStringList& keys)
{
    for (const QString& key : keys)
        RemoveNode(key);
    for (const QString& folder : {explorer::kUseCases, explorer::kJumpStarts, explorer::kAssumptions, explorer::kScenarioRecs})
        setExpanded(folder, false);
    // When the selected node has been removed, the selection falls back to the application, so
    // that later commands do not look up a key without a node.
    if (!SelectedNode())
        m_selectedKey = QStringLiteral("Application");
}

void mgrBrowserMgr::ClearSpecificationSection(const repSpecification& spec)
{
    RemoveSpecificationNodes(SpecificationKeys(spec));
}

// --- charts on screen ------------------------------------------------------------

namespace {
// The main frame that holds the explorer's tree, else the program's one.
frmMain* mainFrame(const QTreeWidget* tree)
{
    // The cast gives null when there is no tree or its top window is of another kind; the
    // program's main window is then used, which callers test for null.
    if (auto* frame = tree ? qobject_cast<frmMain*>(tree->window()) : nullptr)
        return frame;
    return MainModule::MainWindow();
}
} // namespace

// With a main frame the chart opens in a window there. Without one it just becomes the sequence
// manager's current chart, so the command still has an effect when no frame exists. A null chart
// is ignored, which lets callers pass a lookup straight in.
void mgrBrowserMgr::openChart(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc)
        return;
    const std::shared_ptr<LSCChartSeam> seam = LSCChartSeam::For(lsc);
    if (frmMain* main = mainFrame(m_tree))
        main->OpenLSCDiagram(seam, true);
    else
        Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(seam);
}

// Closes the windows of deleted charts and clears the current chart if it is one of them, so that
// neither goes on with a chart the specification no longer has. It needs just the IDs and can
// therefore run after the deletion.
void mgrBrowserMgr::forgetCharts(const QStringList& chartIds)
{
    if (frmMain* main = mainFrame(m_tree))
        for (const QString& id : chartIds)
            main->CloseLSCDiagram(id);
    mgrSequenceMgr& sequence = Singletons::Get<mgrSequenceMgr>();
    if (const std::shared_ptr<IChartSeam> current = sequence.CurrentLSC(); current && chartIds.contains(current->ID()))
        sequence.SetCurrentLSC(nullptr);
}

void mgrBrowserMgr::OpenLSCDiagram()
{
    record("OpenLSCDiagram");
    if (!m_tree)
        return;
    openChart(specification()->GetLSCByID(m_selectedKey));
}

void mgrBrowserMgr::OpenHLSCDiagram()
{
    record("OpenHLSCDiagram");
    if (!m_tree)
        return;
    // HLSC nodes have no chart behind them; one that does opens it.
    openChart(specification()->GetHLSCByID(m_selectedKey));
}

// --- creating ----------------------------------------------------------------------

void mgrBrowserMgr::newUseCase()
{
    record("newUseCase");
    if (!m_tree)
        return;
    const std::shared_ptr<repSpecification> spec = specification();
    // The limit is checked before a number is taken and before the dialog opens, so a refusal
    // costs neither a number nor the user's input.
    if (spec->UseCases() >= repSpecification::kMaxUseCases) {
        explorer::warn(QStringLiteral("The specification holds %1 use cases, the most it can hold.")
                 .arg(repSpecification::kMaxUseCases));
        return;
    }
    const int n = raiseCounter();
    if (n < 0)
        return;
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, n));
    useCase->SetName(QStringLiteral("UseCase") + QString::number(n));
    // Cancel creates nothing and gives the number back.
    if (!dlgUseCase::Edit(useCase) || !spec->AddUseCase(useCase)) {
        // Lowering the counter by one is right as long as no other number was taken while the
        // dialog was open; n was then the last one given out.
        --m_counter;
        return;
    }
    AddNode(explorer::kUseCases, useCase->ID(), useCase->Name(), imgUseCase, explorer::kTagUseCase);
    setExpanded(explorer::kUseCases, true);
}

// The jump start is added first and its properties are opened afterwards. Closing that window does
// not take it back here, unlike Cancel for a use case.
void mgrBrowserMgr::NewInitConf()
{
    record("NewInitConf");
    if (!m_tree)
        return;
    const std::shared_ptr<repSpecification> spec = specification();
    if (spec->InitConfs() >= repInitConfigurations::kMaxInitConfs) {
        explorer::warn(QStringLiteral("The specification holds %1 jump starts, the most it can hold.")
                 .arg(repInitConfigurations::kMaxInitConfs));
        return;
    }
    // A negative number means that none could be given; nothing has been created by then.
    const int n = raiseCounter();
    if (n < 0)
        return;
    auto conf = std::make_shared<repConfiguration>();
    conf->SetID(repRepository::RepIndex(elem_type::kJumpStart, n));
    conf->SetName(QStringLiteral("JumpStart") + QString::number(n));
    if (!spec->AddInitConf(conf))
        return;
    AddNode(explorer::kJumpStarts, conf->ID(), conf->Name(), imgJumpStart, explorer::kTagJumpStart);
    setExpanded(explorer::kJumpStarts, true);
    StartViewInitConfProperties(conf);
}

// Follows the order of NewInitConf: limit, number, model, tree, and then the properties window.
// The assumption stays in the specification even when no window is available to show it.
void mgrBrowserMgr::NewAssumption()
{
    record("NewAssumption");
    if (!m_tree)
        return;
    const std::shared_ptr<repSpecification> spec = specification();
    if (spec->Assumptions() >= clsAssumptionList::kMaxAssumptions) {
        explorer::warn(QStringLiteral("The specification holds %1 default assumptions, the most it can hold.")
                 .arg(clsAssumptionList::kMaxAssumptions));
        return;
    }
    const int n = raiseCounter();
    if (n < 0)
        return;
    auto assumption = std::make_shared<repAssumption>();
    assumption->SetID(repRepository::RepIndex(elem_type::kAssumption, n));
    assumption->SetName(QStringLiteral("Assumption") + QString::number(n));
    if (!spec->AddAssumption(assumption))
        return;
    AddNode(explorer::kAssumptions, assumption->ID(), assumption->Name(), imgAssumption, explorer::kTagAssumption);
    setExpanded(explorer::kAssumptions, true);
    StartViewAssumptionProperties(assumption);
}

// Adds a chart to the selected use case and returns it, or null if a check, the dialog or the use
// case stopped it. It does not open the chart; addLSCFromMenu does that with the result.
std::shared_ptr<repLSC> mgrBrowserMgr::NewLSC()
{
    record("NewLSC");
    if (!m_tree)
        return nullptr;
    const std::shared_ptr<repUseCase> useCase = specification()->GetUseCaseByID(m_selectedKey);
    if (!useCase)
        return nullptr;
    if (useCase->LSCs() >= repUseCase::kMaxLSCs) {
        explorer::warn(QStringLiteral("The use case holds %1 LSCs, the most it can hold.").arg(repUseCase::kMaxLSCs));
        return nullptr;
    }
    const int n = raiseChartCounter();
    if (n < 0)
        return nullptr;
    auto lsc = std::make_shared<repLSC>();
    // The dialog is shown only if InitSelf succeeded, as the second operand is not evaluated after
    // a failure. Either way the chart has not joined the use case, so dropping the pointer is
    // enough.
    if (!lsc->InitSelf(n) || !dlgLSC::Edit(lsc)) {
        --m_counter; // n is free again
        return nullptr;
    }
    if (!useCase->AddLSC(lsc)) {
        --m_counter;
        return nullptr;
    }
    AddNode(useCase->ID(), lsc->ID(), lsc->Name(), imgLSC, explorer::kTagLSC);
    if (QTreeWidgetItem* node = Node(useCase->ID()))
        node->setExpanded(true);
    // This applies to universal charts; for other modes the cursor keeps the position it already
    // has.
    if (lsc->Mode() == repLSC::kUniversal) {
        // The first recorded elements go into the prechart.
        const std::shared_ptr<repSubLSC> pre = lsc->PreChart();
        const std::shared_ptr<clsCursor> cursor = lsc->Cursor();
        if (pre && pre->ChartEnd() && cursor) {
            cursor->SetPositionKind(clsCursor::kMainBefore);
            // The cursor takes the display order of the prechart's end, so it stands at that end,
            // and kMainBefore tells on which side of the main chart it lies.
            cursor->SetDisplayOrder(pre->ChartEnd()->DisplayOrder());
        }
    }
    return lsc;
}

void mgrBrowserMgr::addLSCFromMenu()
{
    if (const std::shared_ptr<repLSC> lsc = NewLSC())
        openChart(lsc);
}

// Puts an existing chart into a use case under a new number. It works on the chart handed in, not
// on a copy, so the caller's chart changes its ID.
bool mgrBrowserMgr::AddLSCToUC(const std::shared_ptr<repUseCase>& useCase, const std::shared_ptr<repLSC>& lsc)
{
    if (!useCase || !lsc || !m_tree)
        return false;
    if (useCase->LSCs() >= repUseCase::kMaxLSCs) {
        explorer::warn(QStringLiteral("The use case holds %1 LSCs, the most it can hold.").arg(repUseCase::kMaxLSCs));
        return false;
    }
    const int n = raiseChartCounter();
    if (n < 0)
        return false;
    // InitSelf prepares the chart for its new number, so the name is saved before and set again
    // after it; the chart keeps the name it came with.
    const QString name = lsc->Name();
    lsc->InitSelf(n);
    lsc->SetName(name);
    if (!useCase->AddLSC(lsc))
        return false;
    AddNode(useCase->ID(), lsc->ID(), lsc->Name(), imgLSC, explorer::kTagLSC);
    if (QTreeWidgetItem* node = Node(useCase->ID()))
        node->setExpanded(true);
    return true;
}

// Nothing is copied to the clipboard if the selection is no chart, and what it held before stays.
void mgrBrowserMgr::CopyLSC()
{
    record("CopyLSC");
    if (!m_tree)
        return;
    // With the chart goes what it names as this application names it, for
    // a paste after another application was loaded.
    if (const std::shared_ptr<repLSC> lsc = specification()->GetLSCByID(m_selectedKey))
        Singletons::Get<mgrEnvironmentMgr>().ClipBoard().SetLSC(
            lsc, ChartPaste::NamedItems(*lsc, *specification(), *explorer::application()),
            repApplication::ContentChanges());
}

namespace {

// The holder's number while it has joined.
int g_clipboardHolder = 0;

} // namespace

// Registers the clipboard as a holder of items, since a copied chart can name items that are
// otherwise no longer used. The three functions let others take a digest of that chart, read it in
// written form, or make the clipboard give it up.
void mgrBrowserMgr::JoinItemHolders()
{
    ItemHolders::Holder clipboard;
    clipboard.name = QStringLiteral("clipboard");
    clipboard.digest = [](ItemDigest& digest) {
        // The environment manager is asked for only if it exists already; without one the
        // clipboard counts as empty.
        const std::shared_ptr<repLSC> chart =
            Singletons::Exists<mgrEnvironmentMgr>() ? Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC() : nullptr;
        // Whether there is a chart goes into the digest first, so that an empty clipboard and a
        // filled one differ from the start.
        digest.Add(chart != nullptr);
        if (chart)
            ChartPaste::Digest(*chart, *specification(), digest);
    };
    // Hands over the chart in written form with a phrase saying where it was found; with an empty
    // clipboard take is not called.
    clipboard.write = [](const ItemHolders::Take& take) {
        if (!Singletons::Exists<mgrEnvironmentMgr>())
            return;
        if (const std::shared_ptr<repLSC> chart = Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC())
            take(ChartPaste::Written(*chart, *specification()).documentElement(), QStringLiteral("on the clipboard"));
    };
    clipboard.release = [] {
        clsClipBoard& board = Singletons::Get<mgrEnvironmentMgr>().ClipBoard();
        // The name is read before Clear, because the message needs it and the clipboard has no
        // chart afterwards.
        const QString name = board.LSC() ? board.LSC()->Name() : QString();
        board.Clear();
        return QStringLiteral("The LSC \"%1\" on the clipboard named it: the clipboard is empty now.").arg(name);
    };
    // Join is given the variable that keeps the holder's number, and LeaveItemHolders passes the
    // same variable to end the membership.
    ItemHolders::Join(g_clipboardHolder, std::move(clipboard));
}

void mgrBrowserMgr::LeaveItemHolders()
{
    ItemHolders::Leave(g_clipboardHolder);
}

// Pastes the clipboard's chart into the selected use case. The chart is built under a fresh number
// first and joins the use case afterwards; messages about mending and the new node follow once it
// has been accepted.
void mgrBrowserMgr::PasteLSC()
{
    record("PasteLSC");
    if (!m_tree)
        return;
    const std::shared_ptr<repLSC> copied = Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC();
    const std::shared_ptr<repUseCase> useCase = specification()->GetUseCaseByID(m_selectedKey);
    if (!copied || !useCase)
        return;
    if (useCase->LSCs() >= repUseCase::kMaxLSCs) {
        explorer::warn(QStringLiteral("The use case holds %1 LSCs, the most it can hold.").arg(repUseCase::kMaxLSCs));
        return;
    }
    // The number is taken before the paste because the pasted chart is built under the ID made
    // from it.
    const int n = raiseChartCounter();
    if (n < 0)
        return;
    // Read into the work as the loader reads a chart, checked against what
    // the work names; refused with one warning that says why.
    const ChartPaste::Result pasted = ChartPaste::Paste(Singletons::Get<mgrEnvironmentMgr>().ClipBoard(),
                                                        Singletons::Get<repRepository>(),
                                                        repRepository::RepIndex(elem_type::kChart, n));
    const std::shared_ptr<repLSC> lsc = pasted.chart;
    if (!lsc) {
        --m_counter; // n is free again
        if (!pasted.refusal.isEmpty())
            explorer::warn(pasted.refusal);
        return;
    }
    if (!useCase->AddLSC(lsc)) {
        // The chart joins no use case, so its variables are taken out of the symbol table again;
        // otherwise they would remain there without a chart.
        specification()->SymbolTable().DeleteLSCVariables(*lsc);
        return;
    }
    // What was mended is told after the use case has accepted the chart, so the user does not read
    // about a chart that was then refused.
    if (!pasted.mended.isEmpty())
        Prompts::Get().MessageBox(QStringLiteral("The pasted LSC was mended as a file is when it opens:")
                                      + explorer::kLineBreak + pasted.mended.join(explorer::kLineBreak),
                                  MsgButtons::Ok, MsgIcon::Information, explorer::kTitle);
    AddNode(useCase->ID(), lsc->ID(), lsc->Name(), imgLSC, explorer::kTagLSC);
    if (QTreeWidgetItem* node = Node(useCase->ID()))
        node->setExpanded(true);
}

// Works in stages: find the target path, check that it may be written, ask about replacing a file,
// and then call the exporter. Each stage can end the command with the target file untouched.
void mgrBrowserMgr::ConvertLSCToBelgian()
{
    record("ConvertLSCToBelgian");
    if (!m_tree)
        return;
    const std::shared_ptr<repLSC> lsc = specification()->GetLSCByID(m_selectedKey);
    if (!lsc)
        return;
    const QString fileName = SafeFileName(lsc->Name(), QStringLiteral("LSC")) + QStringLiteral(".xml");
    // The file goes beside the workspace (the current folder while the
    // workspace has no file yet), and the message names it in full.
    const QString workspaceFile = Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile();
    // If the file name comes out as Login.xml and the workspace file is /work/a.xml, the target is
    // /work/Login.xml. Without a workspace file the same name goes into the current folder.
    const QString folder = workspaceFile.isEmpty() ? QDir::currentPath() : QFileInfo(workspaceFile).absolutePath();
    const QString path = QDir(folder).absoluteFilePath(fileName);
    const QString shown = QDir::toNativeSeparators(path);
    // A place no save may write (a file of the open work, a pipe, a folder)
    // is refused before the question whether to replace it.
    if (const xml::SaveTarget target = xml::ResolveSaveTarget(path); !target.ok()) {
        explorer::warn(QStringLiteral("The LSC could not be converted to file %1.").arg(shown) + explorer::kLineBreak
                       + target.refusal);
        return;
    }
    // The question is asked only when the file exists, because the right operand is skipped
    // otherwise; saying no ends the command quietly.
    if (QFileInfo::exists(path)
        && !explorer::confirm(QStringLiteral("The file %1 already exists.").arg(shown) + explorer::kLineBreak
                    + QStringLiteral("Do you want to replace it?")))
        return;
    if (!chartExporter()) {
        explorer::warn(QStringLiteral("The LSC cannot be converted: the chart export is not available."));
        return;
    }
    // The exporter reports through its return text: empty means success, anything else is the
    // reason shown to the user.
    const QString error = chartExporter()(*lsc, path);
    if (!error.isEmpty()) {
        explorer::warn(QStringLiteral("The LSC could not be converted to file %1.").arg(shown) + explorer::kLineBreak + error);
        return;
    }
    Prompts::Get().MessageBox(QStringLiteral("Converted LSC to file ") + shown, MsgButtons::Ok, MsgIcon::None,
                              explorer::kTitle);
}

// --- deleting -------------------------------------------------------------------------

void mgrBrowserMgr::DeleteLSC()
{
    record("DeleteLSC");
    if (!m_tree)
        return;
    // The node is needed as well as the chart, because the use case that owns the chart is found
    // through the parent node's key.
    QTreeWidgetItem* node = SelectedNode();
    const std::shared_ptr<repLSC> lsc = specification()->GetLSCByID(m_selectedKey);
    if (!node || !lsc || !node->parent())
        return;
    const std::shared_ptr<repUseCase> useCase = specification()->GetUseCaseByID(KeyOf(node->parent()));
    if (!useCase)
        return;
    // Refused before the question as the model would refuse it after.
    if (SpecificationUses::Refused(SpecificationUses::ChartRemovalRefusal(*lsc)))
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this LSC?"), QStringLiteral("LSC"), lsc->Name())))
        return;
    const QString key = lsc->ID();
    if (!useCase->DeleteLSC(*lsc, true))
        return;
    // The windows are closed after the model has agreed to the deletion, so a refused deletion
    // leaves the chart open. The selection is dealt with before the node goes.
    forgetCharts({key});
    selectAfterRemoval(key);
    RemoveNode(key);
}

// Deletes the charts one by one, then closes their windows, removes the node, and deletes the use
// case from the specification last. Removing the use case's node also covers the chart nodes below
// it.
void mgrBrowserMgr::DeleteUseCase()
{
    record("DeleteUseCase");
    if (!m_tree)
        return;
    const std::shared_ptr<repSpecification> spec = specification();
    const std::shared_ptr<repUseCase> useCase = spec->GetUseCaseByID(m_selectedKey);
    if (!useCase)
        return;
    // Refused before the question as the model would refuse it after.
    if (SpecificationUses::Refused(SpecificationUses::UseCaseRemovalRefusal(*useCase)))
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this Use case and all its LSCs?"), QStringLiteral("Use case"), useCase->Name())))
        return;
    QStringList charts;
    // One scope around the charts' deletions: what operations held in any
    // of them lets go with one notice.
    const std::shared_ptr<repLSC> first = useCase->LSC(1); // kept while the scope is open
    // The scope is optional because a use case without charts has no chart to open it with. Locals
    // are destroyed in reverse order, so holds ends before first releases the chart it was opened
    // on.
    std::optional<OperationHolds::DeleteScope> holds;
    if (first)
        holds.emplace(*first);
    // Counting down keeps the numbers still to be visited valid while charts are removed. Going up
    // through three charts, deleting number 1 would move the others forward, and number 2 would
    // then be the former third.
    for (int i = useCase->LSCs(); i >= 1; --i)
        if (const std::shared_ptr<repLSC> lsc = useCase->LSC(i)) {
            // The ID is noted before the deletion, for closing the windows in one call afterwards.
            charts << lsc->ID();
            useCase->DeleteLSC(*lsc, true);
        }
    forgetCharts(charts);
    const QString key = useCase->ID();
    selectAfterRemoval(key);
    RemoveNode(key);
    // The local pointer has kept the use case alive up to here, and it still does while the
    // specification takes it out.
    spec->DeleteUseCase(*useCase);
}

void mgrBrowserMgr::DeleteInitConf()
{
    record("DeleteInitConf");
    if (!m_tree)
        return;
    const std::shared_ptr<repConfiguration> conf = specification()->GetInitConfByID(m_selectedKey);
    if (!conf)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this jump start?"), QStringLiteral("Jump start"), conf->Name())))
        return;
    // The key is taken before the deletion, and the tree is brought into line afterwards.
    const QString key = conf->ID();
    specification()->DeleteInitConf(*conf);
    selectAfterRemoval(key);
    RemoveNode(key);
}

// An assumption that charts still refer to is not deleted. The search runs after the question, so
// a confirmed deletion can still end with the list of those charts.
void mgrBrowserMgr::DeleteAssumption()
{
    record("DeleteAssumption");
    if (!m_tree)
        return;
    const std::shared_ptr<repSpecification> spec = specification();
    const std::shared_ptr<repAssumption> assumption = spec->GetAssumptionByID(m_selectedKey);
    if (!assumption)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this default assumption?"), QStringLiteral("Default assumption"), assumption->Name())))
        return;
    QStringList users;
    // Goes through the charts of the whole specification, not just those of one use case, since an
    // assumption is not tied to a use case.
    for (const std::shared_ptr<repLSC>& lsc : spec->AllLSCs()) {
        const std::shared_ptr<clsLSCAssumption> link = lsc ? lsc->DefaultAssumption() : nullptr;
        // A chart refers to its assumption through a link object, and both the link and its target
        // may be missing. The comparison is by ID; one match is enough to list the chart.
        if (link && link->Assumption() && link->Assumption()->ID() == assumption->ID())
            users << lsc->Name();
    }
    if (!users.isEmpty()) {
        QString text = QStringLiteral("Default assumption cannot be deleted!") + explorer::kLineBreak
                       + QStringLiteral("It is used in the following LSCs:");
        for (const QString& name : users)
            text += explorer::kLineBreak + name;
        explorer::warn(text);
        return;
    }
    const QString key = assumption->ID();
    spec->DeleteAssumption(*assumption);
    selectAfterRemoval(key);
    RemoveNode(key);
}

// --- applying and editing ---------------------------------------------------------------

void mgrBrowserMgr::ApplyInitConf()
{
    record("ApplyInitConf");
    if (!m_tree)
        return;
    // A temporary handler applies the configuration. The member m_configHandler is left alone,
    // because it belongs to the properties dialog and may have one open.
    if (const std::shared_ptr<repConfiguration> conf = specification()->GetInitConfByID(m_selectedKey))
        utlConfigHandler().SetAppConfiguration(*conf);
}

void mgrBrowserMgr::ViewUseCaseProperties()
{
    record("ViewUseCaseProperties");
    if (!m_tree)
        return;
    const std::shared_ptr<repUseCase> useCase = specification()->GetUseCaseByID(m_selectedKey);
    if (!useCase)
        return;
    // The dialog's answer is not needed: the label takes whatever name the use case has
    // afterwards.
    dlgUseCase::Edit(useCase);
    if (QTreeWidgetItem* node = Node(useCase->ID()))
        node->setText(0, useCase->Name());
}

void mgrBrowserMgr::ViewLSCProperties()
{
    record("ViewLSCProperties");
    if (!m_tree)
        return;
    EditLSCProperties(specification()->GetLSCByID(m_selectedKey));
}

// Takes the chart as an argument, so it can be used for a chart that is not the selected one. Null
// is ignored, which covers a selection that is no chart.
void mgrBrowserMgr::EditLSCProperties(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc)
        return;
    dlgLSC::Edit(lsc);
    if (QTreeWidgetItem* node = Node(lsc->ID()))
        node->setText(0, lsc->Name());
    // The update is announced after the dialog whether or not it was accepted, so whoever listens
    // to the chart sees its present state.
    lsc->NotifyLSCUpdated();
}

void mgrBrowserMgr::ViewInitConfProperties()
{
    record("ViewInitConfProperties");
    if (!m_tree)
        return;
    if (const std::shared_ptr<repConfiguration> conf = specification()->GetInitConfByID(m_selectedKey))
        StartViewInitConfProperties(conf);
}

// Opens the dialog for a jump start and puts the environment into its jump start mode. The mode
// outlasts this call: EndViewInitConfProperties switches it off when the editing ends.
void mgrBrowserMgr::StartViewInitConfProperties(const std::shared_ptr<repConfiguration>& configuration)
{
    if (!configuration)
        return;
    // The handler is made at the first use and kept, so that a later call can ask it whether the
    // dialog is still open.
    if (!m_configHandler)
        m_configHandler = std::make_unique<utlConfigHandler>();
    // One dialog at a time: a second request is ignored while the first is open, and the mode is
    // left as it is.
    if (m_configHandler->ConfDialogOpen())
        return;
    mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
    environment.SetInitConfMode(true);
    m_configHandler->ShowConfDialog(configuration, environment);
    // The mode was switched on before the dialog was shown. If no dialog is open now, it has to be
    // switched off here, as the end of editing may not be reported.
    if (!m_configHandler->ConfDialogOpen())
        environment.SetInitConfMode(false); // no window could be shown
}

// The counterpart of StartViewInitConfProperties. The mode is switched off first and without
// condition, so it ends even if the jump start no longer has a node.
void mgrBrowserMgr::EndViewInitConfProperties(const repConfiguration& configuration)
{
    Singletons::Get<mgrEnvironmentMgr>().SetInitConfMode(false);
    if (QTreeWidgetItem* node = Node(configuration.ID()))
        node->setText(0, configuration.Name());
}

void mgrBrowserMgr::ViewAssumptionProperties()
{
    record("ViewAssumptionProperties");
    if (!m_tree)
        return;
    if (const std::shared_ptr<repAssumption> assumption = specification()->GetAssumptionByID(m_selectedKey))
        StartViewAssumptionProperties(assumption);
}

// The window is supplied from outside through SetAssumptionWindow; without one, or without an
// assumption, the call does nothing.
void mgrBrowserMgr::StartViewAssumptionProperties(const std::shared_ptr<repAssumption>& assumption)
{
    if (assumption && assumptionWindow())
        assumptionWindow()(assumption);
}

// Brings the label into line with a name changed in the window. The node is looked up by ID, so an
// assumption without a node is passed over.
void mgrBrowserMgr::EndViewAssumptionProperties(const repAssumption& assumption)
{
    if (QTreeWidgetItem* node = Node(assumption.ID()))
        node->setText(0, assumption.Name());
}

} // namespace korrin
