// An application of 40 panel objects in the assembled program: every user
// change of a play-out reaches the model and the charts, whatever the
// number of objects the played chart has met; the run recorded meanwhile
// is saved, opened and replayed without a box; Save as LSC of a run
// that one chart cannot hold says so once, before anything is made; and
// Open GUI Application's question naming the 40 objects keeps its buttons
// on the screen.
#include "RunsProgram.h"

#include "CallText.h"
#include "ManyObjectsPanel.h"
#include "QtPrompts.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "application/repUser.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmRunManager.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace korrin::test {
namespace {

constexpr int kObjects = 40;

class ManyObjectsEndToEndTest : public RunsProgram {
protected:
    void SetUp() override
    {
        RunsProgram::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadPanel(ManyObjectsPanel(kObjects)));
        for (int i = 1; i <= kObjects; ++i)
            ASSERT_NE(object(i), nullptr) << i;
    }

    static std::shared_ptr<repGUIObject> object(int i) { return app().GetGuiObjectByID(ManyObjectsID(i)); }
    static QString value(int i)
    {
        const auto o = object(i);
        return utlAppMgrUtils().GetObjValue(*o, *o->GetPropertyByID(1));
    }
    static void setValue(int i, const QString& v)
    {
        const auto o = object(i);
        utlAppMgrUtils().SetObjValue(*o, *o->GetPropertyByID(1), v);
    }
    // The user changes object i on the panel.
    static void userChanges(int i, const QString& v)
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(QString::fromStdString(
            contract::WriteFunctionInfo("Report", {std::to_string(i), "1", v.toStdString()})));
    }
    // What the user sets object i to in the play-out below: the last object
    // is set to "go", every other one to its own value.
    static QString playedValue(int i) { return i == kObjects ? QStringLiteral("go") : QStringLiteral("v%1").arg(i); }

    // A use case holding the chart "When the user sets the last object to
    // go, the first one answers done."
    static std::shared_ptr<repUseCase> waitingUseCase()
    {
        return reactionUseCase(QStringLiteral("Last one"), QStringLiteral("Panel"), object(kObjects),
                               QStringLiteral("go"), object(1), QStringLiteral("done"));
    }

    // Every panel object has a lifeline in the chart.
    static void expectEveryObjectIn(const repLSC& chart)
    {
        for (int i = 1; i <= kObjects; ++i)
            EXPECT_NE(chart.GetInstanceByAppObjID(ManyObjectsID(i)), nullptr) << i;
    }
    // The objects hold what the play-out below left: each the user's value,
    // the first one the chart's answer.
    void expectPlayedValues()
    {
        EXPECT_EQ(value(1), QStringLiteral("done"));
        for (int i = 2; i <= kObjects; ++i)
            EXPECT_EQ(value(i), playedValue(i)) << i;
    }

    // Edit > New > Use Case, confirmed in its dialog.
    std::shared_ptr<repUseCase> newUseCase()
    {
        onDialog = [](QDialog& d) {
            for (const char* name : {"cmdOK", "OKButton"})
                if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(name))) {
                    b->click();
                    return;
                }
        };
        const int before = spec().UseCases();
        menu("mnuNewUseCase");
        onDialog = nullptr;
        return spec().UseCases() == before + 1 ? spec().UseCase(spec().UseCases()) : nullptr;
    }
    // Run > Save as LSC... of the Run Manager, the dialog answered with the
    // chart's name and the first use case.
    void saveAsChart(frmRunManager& manager, const QString& name)
    {
        onDialog = [name](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(name);
            d.findChild<QListWidget*>(QStringLiteral("lstUC"))->setCurrentRow(0);
            press(d, "OKButton");
        };
        trigger(manager, "mnuRunSaveLSC");
        onDialog = nullptr;
    }
    static int messagesIn(const repLSC& chart)
    {
        int count = 0;
        for (int i = 1; i <= chart.Elements(); ++i)
            if (std::dynamic_pointer_cast<repMessage>(chart.Element(i)))
                ++count;
        return count;
    }
};

TEST_F(ManyObjectsEndToEndTest, FortyUserChangesArePlayedAndTheirRunIsSavedReopenedAndReplayedWithoutABox)
{
    waitingUseCase();
    ASSERT_NO_FATAL_FAILURE(startPlayOut());
    frmRunManager* manager = openRunManager();
    ASSERT_NE(manager, nullptr);
    manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();

    // The user changes every object in turn, the last one to "go": each
    // change reaches the model, and the chart waiting for the last starts
    // and answers.
    for (int i = 1; i <= kObjects; ++i)
        userChanges(i, playedValue(i));
    manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    expectPlayedValues();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const auto played = Singletons::Get<mgrExecutionMgr>().PlayedLSC();
    ASSERT_NE(played, nullptr);
    expectEveryObjectIn(*played);
    const QStringList recorded = lines(*manager);
    EXPECT_TRUE(recorded.contains(QStringLiteral("User -- Value(go) --> Obj%1 (Snd)").arg(kObjects)));
    EXPECT_TRUE(recorded.contains(QStringLiteral("Obj1 -- Value(done) --> User (Snd)")));

    // Saved, cleaned and opened again.
    prompts->EnqueueText(path(QStringLiteral("forty")));
    trigger(*manager, "mnuRunSave");
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("forty.xml"))));
    const QString saved = runs().Run().FileText();
    trigger(*manager, "mnuRunClean");
    prompts->EnqueueText(path(QStringLiteral("forty.xml")));
    trigger(*manager, "mnuRunOpen");
    EXPECT_EQ(runs().Run().FileText(), saved);
    EXPECT_EQ(lines(*manager), recorded);

    // Replayed whole with the universal charts, from a panel set back: every
    // object takes its value again and the chart answers again.
    for (int i = 1; i <= kObjects; ++i)
        setValue(i, QStringLiteral("x"));
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(QString::number(runs().Run().RunEvents()));
    manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
    expectPlayedValues();
    ASSERT_NE(runs().PlayedLSC(), nullptr);
    expectEveryObjectIn(*runs().PlayedLSC());
    EXPECT_EQ(messagesIn(*runs().PlayedLSC()), runs().Run().RunEvents());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    trigger(*manager, "mnuRunExit");
}

TEST_F(ManyObjectsEndToEndTest, SaveAsLSCOfARunOneChartCannotHoldAsksOnceBeforeMakingAnything)
{
    const auto useCase = newUseCase();
    ASSERT_NE(useCase, nullptr);
    const std::shared_ptr<IAppObject> user = Singletons::Get<repRepository>().User();
    auto send = [&user](int i, const QString& v) {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(user);
        e->SetToObj(object(i));
        e->SetToProperty(object(i)->GetPropertyByID(1));
        e->SetValue(v);
        e->SetEventKind(clsRunEvent::kSend);
        return e;
    };
    // A drawn (label) message's event: it names neither property nor method.
    auto label = [&user](int i) {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(user);
        e->SetToObj(object(i));
        e->SetValue(QStringLiteral("drawn"));
        e->SetEventKind(clsRunEvent::kSend);
        return e;
    };
    struct Case {
        const char* name;
        int labels;         // label events first, to objects 1..labels
        int objects;        // the run's sends go to objects 1..objects in turn
        int sends;          // how many
        const char* reason; // what the question gives as the reason
        int leftOut;
        int lifelines;      // the chart made
        int messages;
    } cases[] = {
        // The User and 29 objects fill the 30 lifelines.
        {"Forty objects", 0, kObjects, kObjects, "name objects beyond the 30 instances", 11, 30, 29},
        // The prechart's two markers, 97 messages and the anti-scenario's
        // condition fill the 100 elements.
        {"Long run", 0, 2, 120, "the most it can hold", 23, 3, 97},
        // Label events can never be messages: they take no room of the
        // chart, and the closing message names each with its reason.
        {"Long run with labels", 3, 2, 120, "the most it can hold", 23, 3, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsRun& run = runs().Run();
        run.Clean();
        for (int k = 0; k < c.labels; ++k)
            ASSERT_TRUE(run.AddRunEvent(label(1 + k)));
        for (int k = 0; k < c.sends; ++k)
            ASSERT_TRUE(run.AddRunEvent(send(1 + k % c.objects, QStringLiteral("s%1").arg(k))));
        frmRunManager* manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        const int charts = useCase->LSCs();

        // No: nothing is made, and nothing else is said.
        prompts->Clear();
        prompts->Enqueue(MsgResult::No);
        saveAsChart(*manager, QLatin1String(c.name));
        ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
        const PromptRecord question = prompts->Records().front();
        EXPECT_EQ(question.buttons, MsgButtons::YesNo);
        EXPECT_TRUE(question.text.contains(QStringLiteral("%1 of its %2 send events would be left out")
                                               .arg(c.leftOut)
                                               .arg(c.labels + c.sends)))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QLatin1String(c.reason))) << question.text.toStdString();
        EXPECT_EQ(useCase->LSCs(), charts);

        // Yes: the chart holds what fits, and the closing message names it
        // as the use case holds it.
        prompts->Clear();
        prompts->Enqueue(MsgResult::Yes);
        saveAsChart(*manager, QLatin1String(c.name));
        ASSERT_EQ(useCase->LSCs(), charts + 1);
        const auto chart = useCase->LSC(useCase->LSCs());
        EXPECT_EQ(chart->Name(), QLatin1String(c.name));
        EXPECT_EQ(chart->Instances(), c.lifelines);
        EXPECT_EQ(messagesIn(*chart), c.messages);
        ASSERT_EQ(messages().size(), 2) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(prompts->Records().front().text, question.text);
        const int number = repRepository::RevRepIndex(elem_type::kChart, chart->ID());
        EXPECT_NE(number, mgrRunManager::kReplayChart);
        QString closing = QStringLiteral("%1 event(s) of the run could not be turned into messages of LSC \"%2\" (ID %3).")
                              .arg(c.leftOut + c.labels)
                              .arg(QLatin1String(c.name))
                              .arg(number);
        for (int k = 1; k <= c.labels; ++k)
            closing += QStringLiteral("\nEvent %1 (User --  --> Obj%1 (Snd)): it records the label message \"drawn\", "
                                      "which names neither a property nor a method, so no message of an LSC can be made "
                                      "from it.")
                           .arg(k);
        EXPECT_EQ(messages().last(), closing);
    }
}

// The program's own message boxes, over the test's file names: what the
// user sees of a question, with the files chosen as the test scripts them.
class MessageBoxesOverScript : public IPromptService {
public:
    explicit MessageBoxesOverScript(IPromptService& script) : m_script(script) {}
    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override
    {
        return m_boxes.MessageBox(text, buttons, icon, title);
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& text) override
    {
        return m_script.InputBox(prompt, title, text);
    }
    QString OpenFileName(const QString& title, const QString& filter, const QString& initial) override
    {
        return m_script.OpenFileName(title, filter, initial);
    }
    QStringList OpenFileNames(const QString& title, const QString& filter, const QString& initial) override
    {
        return m_script.OpenFileNames(title, filter, initial);
    }
    QString SaveFileName(const QString& title, const QString& filter, const QString& initial) override
    {
        return m_script.SaveFileName(title, filter, initial);
    }

private:
    IPromptService& m_script;
    QtPrompts m_boxes;
};

// Charts that name the 40 objects, then File > Open GUI Application of a
// panel that names them otherwise: the question names the 40 objects with
// the charts of each, a text taller than the screen. The box stays inside
// the screen (at most 1000 pixels high), its Yes and No buttons on it, and
// its whole text can be scrolled to; No leaves the application as it was.
TEST_F(ManyObjectsEndToEndTest, OpenGUIApplicationsQuestionNamingFortyObjectsKeepsItsButtonsOnTheScreen)
{
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
    useCase->SetName(QStringLiteral("Panel"));
    spec().AddUseCase(useCase);
    // Eight charts, each naming half of the objects (a chart has at most
    // 30 lifelines): every object is named by four.
    for (int c = 1; c <= 8; ++c) {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(c);
        chart->SetName(QStringLiteral("Half of the panel's objects report to the user, round %1").arg(c));
        const int first = c % 2 == 1 ? 1 : kObjects / 2 + 1;
        for (int i = first; i < first + kObjects / 2; ++i)
            ASSERT_NE(chart->AddNewInstance(object(i)->ID(), 0), nullptr) << i;
        useCase->AddLSC(chart);
    }
    explorer().LoadSpecification(spec());
    Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
    // The same plug-in, its objects named otherwise.
    QFile description(path(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(QString::fromUtf8(ManyObjectsPanel(kObjects)).replace(QStringLiteral("<Name>Obj"),
                                                                            QStringLiteral("<Name>Part")).toUtf8());
    description.close();

    std::unique_ptr<IPromptService> script = Prompts::Install(nullptr);
    Prompts::Install(std::make_unique<MessageBoxesOverScript>(*script));
    struct Seen {
        QString text;
        QRect box;
        QRect screen;
        QList<QRect> buttons;
        int scrollRange = 0;
        bool lastLineShown = false;
    } seen;
    QTimer look;
    int ticks = 0;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++ticks > 1000)
                look.stop();
            return;
        }
        look.stop();
        seen.text = box->text();
        seen.box = box->frameGeometry();
        seen.screen = box->screen()->availableGeometry();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        // The text's area scrolls to its last line.
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() != seen.text)
                continue;
            for (QWidget* w = label->parentWidget(); w && w != box; w = w->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(w)) {
                    seen.scrollRange = area->verticalScrollBar()->maximum();
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                    const QPoint end = label->mapTo(area->viewport(), QPoint(0, label->height() - 1));
                    seen.lastLineShown = area->viewport()->rect().contains(end);
                    break;
                }
            }
        }
        if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty())
            box->grab().save(QDir(dir).filePath(QStringLiteral("question-naming-forty-objects.png")));
        box->button(QMessageBox::No)->click();
    });
    look.start();
    QDir::setCurrent(path(QStringLiteral(".")));
    prompts->Clear();
    prompts->EnqueueText(QStringLiteral("TestPlugin"));
    menu("mnuFileOpenUserApp");
    look.stop();
    Prompts::Install(std::move(script));

    ASSERT_FALSE(seen.text.isEmpty()) << "no question was shown";
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("The GUI application TestPlugin replaces the whole application "
                                                    "model.")))
        << seen.text.toStdString();
    EXPECT_TRUE(seen.text.contains(QStringLiteral("... and 20 more."))) << seen.text.toStdString();
    EXPECT_TRUE(seen.text.endsWith(QStringLiteral("Open the GUI application all the same?")));
    EXPECT_TRUE(seen.screen.contains(seen.box)) << "box " << seen.box.y() << "+" << seen.box.height() << " on a screen "
                                                << seen.screen.y() << "+" << seen.screen.height();
    EXPECT_LE(seen.box.height(), 1000);
    ASSERT_EQ(seen.buttons.size(), 2);
    for (const QRect& b : seen.buttons)
        EXPECT_TRUE(seen.screen.contains(b)) << "button at " << b.y() << "+" << b.height();
    EXPECT_GT(seen.scrollRange, 0);
    EXPECT_TRUE(seen.lastLineShown);
    // No: the objects keep their names.
    EXPECT_EQ(object(1)->strName(), QStringLiteral("Obj1"));
}

} // namespace
} // namespace korrin::test
