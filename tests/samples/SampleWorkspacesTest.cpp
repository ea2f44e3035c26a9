// The sample workspaces that come with the program: each opens headless
// through the File menu's own workspace routine with no message, and every
// chart's objects, properties and functions resolve in the application (and
// extension) the workspace names.
#include "ExplorerFixture.h"

#include "application/IAppObject.h"
#include "core/mgrOptionsMgr.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repProperty.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repVariable.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/clsFileCommands.h"

#include "application/mgrGuiMgr.h"
#include "application/repGUIObject.h"
#include "model/ChartHooks.h"
#include "playout/mgrExecutionMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>

namespace korrin::test {
namespace {

const char* const kSamples[] = {"SpeedKeeper", "OvenShop", "LineDialer", "BlendStation",
                                "StateToy",    "Reckoner", "Handset"};

class SampleWorkspaces : public ExplorerFixture {
protected:
    static QString SamplesDir() { return QStringLiteral(KORRIN_TEST_SAMPLES_DIR); }
};

TEST_F(SampleWorkspaces, EverySamplePanelHasAWorkspaceBesideTheProgram)
{
    QStringList folders = QDir(SamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList expected;
    for (const char* s : kSamples)
        expected << QString::fromLatin1(s);
    // Beside them, PanelComposer's sample panel project and
    // RoutineComposer's sample library project, which have no workspace.
    QStringList all = expected;
    all << QStringLiteral("Dimmer") << QStringLiteral("BakeKit");
    all.sort();
    EXPECT_EQ(folders, all);
    for (const QString& s : expected) {
        EXPECT_TRUE(QFileInfo::exists(QDir(SamplesDir()).filePath(s + "/" + s + ".ews"))) << s.toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(SamplesDir()).filePath(s + "/" + s + ".xml"))) << s.toStdString();
    }
}

TEST_F(SampleWorkspaces, EachOpensWithoutAMessageAndEveryChartResolves)
{
    for (const char* title : kSamples) {
        SCOPED_TRACE(title);
        Singletons::Release();
        tree = std::make_unique<QTreeWidget>();
        explorer().InitBrowser(tree.get());
        prompts->Clear();
        const QString folder = QDir(SamplesDir()).filePath(QString::fromLatin1(title));
        // The open dialog makes the chosen file's folder the current one.
        ASSERT_TRUE(QDir::setCurrent(folder));
        clsFileCommands files;
        files.SetViewUserApplication([] {});
        ASSERT_TRUE(files.OpenWorkspaceFile(QDir(folder).filePath(QString::fromLatin1(title) + ".ews")));
        for (const PromptRecord& r : prompts->Records())
            ADD_FAILURE() << r.title.toStdString() << ": " << r.text.toStdString();

        const clsWorkSpace& workspace = Singletons::Get<mgrWorkspaceMgr>().Workspace();
        EXPECT_EQ(workspace.ApplicationFile(), QString::fromLatin1(title) + ".so");
        EXPECT_EQ(workspace.SpecificationFile(), QString::fromLatin1(title) + ".xml");
        ASSERT_GT(app()->GUIObjects(), 0);
        ASSERT_GE(spec()->UseCases(), 1);
        // Smart play-out is off; when the user turns it on, "CMU - PC"
        // answers through the scripts below the program's folder.
        const clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
        EXPECT_FALSE(options.PlayOutModelCheck());
        EXPECT_TRUE(options.MCCmuPC());
        EXPECT_FALSE(options.MCCmuUnix() || options.MCTLVUnix() || options.MCTLVPC() || options.MCNuSMVPC());
        EXPECT_EQ(options.CMUPCLocation(), QStringLiteral(".\\TOOLS\\SMV\\"));
        EXPECT_EQ(options.NuSMVPCLocation(), QStringLiteral(".\\TOOLS\\NuSMV\\"));

        int universal = 0;
        int existential = 0;
        int messages = 0;
        int conditions = 0;
        int functions = 0;
        for (int u = 1; u <= spec()->UseCases(); ++u) {
            const auto useCase = spec()->UseCase(u);
            for (int c = 1; c <= useCase->LSCs(); ++c) {
                const auto chart = useCase->LSC(c);
                SCOPED_TRACE(chart->Name().toStdString());
                (chart->Mode() == repLSC::kExistential ? existential : universal) += 1;
                for (int i = 1; i <= chart->Instances(); ++i) {
                    const auto instance = chart->Instance(i);
                    EXPECT_TRUE(instance->AppObject()) << instance->AppObjectID().toStdString();
                }
                for (int e = 1; e <= chart->Elements(); ++e) {
                    if (const auto condition = std::dynamic_pointer_cast<repCondition>(chart->Element(e))) {
                        ++conditions;
                        const auto expression = condition->Expression();
                        ASSERT_TRUE(expression);
                        for (int k = 1; k <= expression->Sections(); ++k) {
                            const auto section = expression->Section(k);
                            if (section->SectionKind() != repCondSection::kProperty)
                                continue;
                            ASSERT_TRUE(section->AppObject() && section->AppProperty());
                            EXPECT_EQ(section->AppObject()->GetPropertyByID(section->AppProperty()->ID()),
                                      section->AppProperty());
                        }
                    }
                    const auto message = std::dynamic_pointer_cast<repMessage>(chart->Element(e));
                    if (!message)
                        continue;
                    ++messages;
                    if (message->MessageKind() == repMessage::kPropertyChange) {
                        const auto property = message->ToProperty();
                        ASSERT_TRUE(property) << message->MessageValue().toStdString();
                        // The property is one of its object's: the receiver's when the user
                        // acts, else the sender's.
                        const auto from = message->FromInst();
                        ASSERT_TRUE(from && message->ToInst());
                        const auto owner = Singletons::Get<repRepository>().IsUserOrEnv(from->AppObjectID())
                                               ? message->ToInst()
                                               : from;
                        ASSERT_TRUE(owner->AppObject());
                        EXPECT_EQ(owner->AppObject()->GetPropertyByID(property->ID()), property);
                    }
                    if (const auto term = message->FuncInfo()) {
                        // An implemented function is bound and computes the
                        // value the message shows.
                        ++functions;
                        ASSERT_EQ(term->FuncKind(), repFunctionInfo::kImpFunc);
                        ASSERT_TRUE(term->ImpFunc());
                        EXPECT_EQ(term->ApplyFunction(), message->Variable()->Value());
                    }
                }
            }
        }
        EXPECT_GE(universal, 2);
        EXPECT_GE(existential, 1);
        EXPECT_GE(messages, 2 * (universal + existential) - conditions);
        // OvenShop holds the super-step that smart play-out orders: a hot
        // condition that a naive order violates.
        if (QLatin1String(title) == QLatin1String("OvenShop")) {
            EXPECT_EQ(conditions, 1);
        }
        // Reckoner calls its own ComputeDisplay and, through its extension,
        // ShapeKit's Dist and AngleKit's Cos.
        if (QLatin1String(title) == QLatin1String("Reckoner")) {
            EXPECT_EQ(functions, 3);
            EXPECT_EQ(workspace.ExtensionFile(), "Reckoner.ext");
            EXPECT_TRUE(app()->GetFuncLibByName("ShapeKit"));
            EXPECT_TRUE(app()->GetFuncLibByName("AngleKit"));
        }
    }
}

} // namespace
} // namespace korrin::test

namespace korrin::test {
namespace {

// A user starts the program, opens the Reckoner sample with File > Open
// Workspace, enters play-out and turns the calculator's switch on. (Play-out
// does not yet advance live copies of the charts, so the light that the
// chart turns on is not checked.)
class SamplePlayOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        Singletons::Release();
        ChartHooks::Reset();
    }
    void TearDown() override
    {
        // Nothing is saved into the sample beside the program.
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        if (frame)
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Singletons::Release();
        ChartHooks::Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(previous);
    }

    QString previous;
    QPointer<frmMain> frame;
    PromptScope prompts;
};

TEST_F(SamplePlayOut, TheSwitchPowersTheCalculator)
{
    MainModule::Main();
    frame = MainModule::MainWindow();
    ASSERT_FALSE(frame.isNull());
    const QString workspace = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/Reckoner/Reckoner.ews");
    prompts->EnqueueText(workspace);
    frame->Commands().MenuClick(QStringLiteral("mnuFileOpenWorkspace"));
    for (const PromptRecord& r : prompts->Records())
        if (r.kind != PromptRecord::Kind::OpenFile)
            ADD_FAILURE() << r.title.toStdString() << ": " << r.text.toStdString();
    ASSERT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile(), workspace);
    ASSERT_EQ(Singletons::Get<repRepository>().Specification()->UseCases(), 1);

    // Charts that end close without waiting for the user's OK.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    gui.ShowGUI();
    QWidget* panel = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmCalculator") && w->isVisible())
            panel = w;
    ASSERT_NE(panel, nullptr);
    QWidget* power = panel->findChild<QWidget*>(QStringLiteral("Switch"));
    ASSERT_NE(power, nullptr);
    const std::size_t stepsBefore = Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps().size();
    QTest::mouseClick(power, Qt::LeftButton);
    // The user's change reaches play-out (its first step; the system's
    // reaction follows) as a message of the switch: the
    // prechart of "The switch powers the calculator".
    const auto& steps = Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps();
    ASSERT_GT(steps.size(), stepsBefore);
    const auto message = steps[stepsBefore].msg;
    ASSERT_TRUE(message && message->ToProperty());
    EXPECT_EQ(message->MessageValue(), "On");
    const auto sw = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(QStringLiteral("ID1010"));
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->GetPropertyByID(1), message->ToProperty());
    EXPECT_EQ(gui.GetGUIValue(*sw, *sw->GetPropertyByID(1)), "On");
}

} // namespace
} // namespace korrin::test
