// Editing chart elements in the assembled program: a value typed into the
// New Value dialog during play-in is recorded, and its variable goes with
// its message; messages drawn by hand
// in message mode are edited in their own Message Properties dialogs, an
// instance is made symbolic from its chart window, an assignment is edited
// in the Assignment dialog from its element menu, and a chart's
// default-assumption box opens the assumption's editor.
#include "ProgramTestSupport.h"
#include "ScreenShots.h"

#include "application/repClass.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/repCondExpression.h"
#include "model/repCondition.h"
#include "playin/ui/dlgCondSection.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/ui/dlgMessage.h"
#include "playin/ui/frmConditionForm.h"
#include "playin/ui/frmCondAssistant.h"
#include "playin/utlAssignmentHandler.h"
#include "model/repAssignment.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "playin/clsAssumptionEditor.h"
#include "playin/ui/frmAssumption.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "core/clsChartWindowRegistry.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPointer>
#include <QScreen>
#include <QTest>

namespace korrin::test {
namespace {

class ElementEditingThroughTheProgramTest : public ProgramTest {
protected:
    // The Message Properties dialogs open now, oldest first.
    QList<dlgMessage*> messageDialogs() const
    {
        QList<dlgMessage*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<dlgMessage*>(w); d && d->isVisible())
                open << d;
        std::sort(open.begin(), open.end(), [](dlgMessage* a, dlgMessage* b) {
            return a->Message()->DisplayOrder() < b->Message()->DisplayOrder();
        });
        return open;
    }

    // The default-assumption editors shown now.
    static QList<frmAssumption*> assumptionWindows()
    {
        QList<frmAssumption*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<frmAssumption*>(w); shown && shown->isVisible())
                open << shown;
        return open;
    }


    // The sample panel, a new chart in its window, the main window at
    // `size`; play-in records the panel's Start and opens the Condition Form
    // for an assertion.
    struct ConditionFormInPlayIn {
        std::shared_ptr<repLSC> chart;
        frmDiagram* diagram = nullptr;
        frmConditionForm* form = nullptr;
    };
    void openConditionForm(QSize size, ConditionFormInPlayIn& opened)
    {
        openSamplePanel();
        opened.chart = newChart();
        ASSERT_NE(opened.chart, nullptr);
        opened.diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
        ASSERT_NE(opened.diagram, nullptr);
        window()->resize(size);
        QCoreApplication::processEvents();
        button("PlayIn");
        QPushButton* start = panelButton(QStringLiteral("Start"));
        ASSERT_NE(start, nullptr);
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_GE(opened.chart->Instances(), 2);

        button("Assertion");
        opened.form = shownWindow<frmConditionForm>();
        ASSERT_NE(opened.form, nullptr);
    }
};

TEST_F(ElementEditingThroughTheProgramTest, ATypedValueIsRecordedAndItsVariableGoesWithItsMessage)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
    ASSERT_NE(diagram, nullptr);
    button("PlayIn");
    const int before = chart->Elements();

    // Play-in: a right click on the panel's Display, Caption in its menu.
    std::shared_ptr<IAppObject> display;
    for (int i = 1; i <= app()->GUIObjects(); ++i)
        if (app()->GUIObject(i)->strName() == QLatin1String("Display"))
            display = app()->GUIObject(i);
    ASSERT_NE(display, nullptr);
    mgrPropertyMenuMgr::SetPresenter([](const PropertyMenu& model) { return model.Find(QStringLiteral("Caption")); });
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(display);
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    dlgSetNewVal* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<dlgSetNewVal*>(w); shown && shown->isVisible())
            dialog = shown;
    ASSERT_NE(dialog, nullptr);

    // What the user types lands in the value box; Enter confirms it.
    QWidget* focused = dialog->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, dialog->ValueBox());
    QTest::keyClicks(focused, QStringLiteral("O to move"));
    QTest::keyClick(focused, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(chart->Elements(), before + 1);
    std::shared_ptr<repMessage> message;
    for (int e = 1; e <= chart->Elements() && !message; ++e)
        message = std::dynamic_pointer_cast<repMessage>(chart->Element(e));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->MessageValue(), QStringLiteral("O to move"));
    const std::shared_ptr<repVariable> variable = message->Variable();
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->Value(), QStringLiteral("O to move"));
    button("Stop");

    // Deleting the message removes its variable from the symbol table and
    // from the saved file.
    prompts->Enqueue(MsgResult::Yes);
    ChooseInElementMenu(*diagram, message, "pmnuGrpElemDelete");
    EXPECT_EQ(chart->Elements(), before);
    for (const auto& v : spec()->SymbolTable().LSCVariables(chart->ID()))
        EXPECT_NE(v, variable) << v->Name().toStdString();
    prompts->EnqueueText(path(QStringLiteral("spec.xml")));
    menu("mnuFileSaveSpecAs");
    QFile saved(path(QStringLiteral("spec.xml")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("O to move")));
    EXPECT_FALSE(text.contains(QStringLiteral("<strName>%1</strName>").arg(variable->Name())));
}

TEST_F(ElementEditingThroughTheProgramTest, MessagesDrawnByHandAreEditedInTheirOwnDialogs)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto panel = chart->AddNewInstance(app()->GUIObject(1)->ID(), 0);
    ASSERT_TRUE(user && panel);
    auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
    ASSERT_NE(diagram, nullptr);
    diagram->RefreshPicture();
    QWidget* board = diagram->Viewport();
    const int before = chart->Elements();

    // Edit > New > Enter Message Mode; two messages, each from a click on
    // one instance line to a click on the other (the panel's to the user,
    // then back), the second drawn while the first one's dialog is still
    // open.
    menu("mnuNewMessageMode");
    ASSERT_EQ(diagram->DiagramMode(), 2);
    for (const auto& [y, from, to] : {std::tuple{170, 160, 80}, std::tuple{195, 80, 160}}) {
        QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(board, QPoint((from + to) / 2, y));
        QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(to, y));
    }
    ASSERT_EQ(chart->Elements(), before + 2);
    const QList<dlgMessage*> open = messageDialogs();
    ASSERT_EQ(open.size(), 2);
    QPointer<dlgMessage> first = open[0];
    QPointer<dlgMessage> second = open[1];
    const auto one = first->Message();
    const auto two = second->Message();
    EXPECT_EQ(one->FromInst(), panel);
    EXPECT_EQ(one->ToInst(), user);
    EXPECT_EQ(two->FromInst(), user);
    EXPECT_EQ(one->MessageKind(), repMessage::kLabel);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Message Properties"));
    auto* firstLabel = first->findChild<QLineEdit*>(QStringLiteral("txtLabel"));
    ASSERT_NE(firstLabel, nullptr);
    EXPECT_EQ(firstLabel->text(), QStringLiteral("Msg%1").arg(one->Position()));

    // Each dialog writes its own message.
    firstLabel->setText(QStringLiteral("Start"));
    second->findChild<QLineEdit*>(QStringLiteral("txtLabel"))->setText(QStringLiteral("Stop"));
    press(*second, "cmdOK");
    press(*first, "cmdOK");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(one->Label(), QStringLiteral("Start"));
    EXPECT_EQ(two->Label(), QStringLiteral("Stop"));
    EXPECT_TRUE(first.isNull() && second.isNull());
    menu("mnuNewMessageMode");
    EXPECT_EQ(diagram->DiagramMode(), 1);
}

TEST_F(ElementEditingThroughTheProgramTest, AnInstanceIsMadeSymbolicFromItsChartWindow)
{
    openSamplePanel();
    const std::shared_ptr<IAppObject> object = app()->GUIObject(1);
    auto cls = std::make_shared<repClass>();
    ASSERT_TRUE(cls->InitSelf(*app(), object.get()));
    ASSERT_GT(cls->Properties(), 0);
    object->SetClass(cls);
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto panel = chart->AddNewInstance(object->ID(), 0);
    auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
    ASSERT_NE(diagram, nullptr);
    // The panel's first event is a message of its own in the main chart: it
    // needs a binding.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto message = std::make_shared<repMessage>();
    message->InitSelf(*chart, repMessage::kLabel, panel, user, nullptr, QString());
    ASSERT_TRUE(chart->AddElement(message, true));

    // "Symbolic" on the instance: the wizard, then the binding section.
    onDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Symbolic Instance Wizard"));
        d.findChild<QRadioButton*>(QStringLiteral("optUniv"))->setChecked(true);
        press(d, "cmdNext");
    };
    ChooseInElementMenu(*diagram, panel, "pmnuGrpElemSymbolic");
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(dialogs.last(), QStringLiteral("Symbolic Instance Wizard"));
    dlgCondSection* section = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<dlgCondSection*>(w); shown && shown->isVisible())
            section = shown;
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(panel->Symbolic());
    section->ValueBox()->setText(QStringLiteral("1"));
    section->OkButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel->Symbolic());
    EXPECT_EQ(panel->Quantification(), repInstance::kUniversal);
    ASSERT_NE(panel->BindingCondition(), nullptr);

    // "Properties" of the instance: Instance Properties lists the binding.
    int rows = -1;
    onDialog = [&rows](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Instance Properties"));
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("chkSymbolic"))->isChecked());
        rows = d.findChild<QListWidget*>(QStringLiteral("lstExpr"))->count();
        d.findChild<QRadioButton*>(QStringLiteral("optExist"))->setChecked(true);
        press(d, "cmdOK");
    };
    ChooseInElementMenu(*diagram, panel, "pmnuGrpElemProperties");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(panel->Quantification(), repInstance::kExistential);
}

TEST_F(ElementEditingThroughTheProgramTest, AnAssignmentIsEditedFromItsElementMenu)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    const auto panel = chart->AddNewInstance(app()->GUIObject(1)->ID(), 0);
    auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
    ASSERT_NE(diagram, nullptr);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    const auto variable = spec()->SymbolTable().GetNewVariable(*chart);
    ASSERT_NE(variable, nullptr);
    const auto assignment = utlAssignmentHandler::NewAssignment(*chart, variable);
    ASSERT_NE(assignment, nullptr);
    assignment->SetAssignmentKind(repAssignment::kValue);
    assignment->SetValue(QStringLiteral("1"));
    assignment->AddInstance(panel);
    ASSERT_TRUE(chart->AddElement(assignment, true));
    const int elements = chart->Elements();

    // "Properties" opens the Assignment dialog on it, modeless; OK stores
    // the new value in place.
    ChooseInElementMenu(*diagram, assignment, "pmnuGrpElemProperties");
    dlgAssignment* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<dlgAssignment*>(w); shown && shown->isVisible())
            dialog = shown;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Assignment"));
    EXPECT_TRUE(dialog->ValueOption()->isChecked());
    EXPECT_EQ(dialog->ValueBox()->text(), QStringLiteral("1"));
    dialog->ValueBox()->setText(QStringLiteral("7"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(assignment->Value(), QStringLiteral("7"));
    EXPECT_EQ(chart->Elements(), elements);
    EXPECT_EQ(chart->Element(assignment->DisplayOrder()), assignment);
}

// The Condition Form opens clear of the chart whose condition it edits:
// the chart's lifelines and rows, drawn from its window's top left, stay in
// sight.
TEST_F(ElementEditingThroughTheProgramTest, TheConditionFormOpensClearOfItsChart)
{
    ConditionFormInPlayIn opened;
    ASSERT_NO_FATAL_FAILURE(openConditionForm(QSize(1000, 700), opened));
    const std::shared_ptr<repLSC> chart = opened.chart;
    frmDiagram* diagram = opened.diagram;
    frmConditionForm* form = opened.form;
    // The chart drawn so far: its lifelines' heads and first rows.
    QWidget* board = diagram->Viewport();
    const QRect drawn(board->mapToGlobal(QPoint(0, 0)), QSize(80 * (chart->Instances() + 1), 200));
    if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QCoreApplication::processEvents();
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(dir + QStringLiteral("/condition-form.png"));
    }
    EXPECT_FALSE(form->frameGeometry().intersects(drawn))
        << "form " << form->frameGeometry().x() << "," << form->frameGeometry().y() << " chart " << drawn.x() << ","
        << drawn.y();
    QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
    button("Stop");
}

// The Condition Section box of a panel property chosen in the Condition
// Form opens clear of the chart whose condition it edits (its lifelines'
// heads and its prechart, drawn from its window's top left), and covers
// neither the Condition Form nor the panel the user picks from.
TEST_F(ElementEditingThroughTheProgramTest, TheConditionSectionBoxOpensClearOfItsChart)
{
    // A desktop's main window, room for the box beside the Condition Form.
    ConditionFormInPlayIn opened;
    ASSERT_NO_FATAL_FAILURE(openConditionForm(QSize(1200, 800), opened));
    const std::shared_ptr<repLSC> chart = opened.chart;
    frmDiagram* diagram = opened.diagram;
    frmConditionForm* form = opened.form;
    // A right click on the panel's Display, Caption in its menu.
    std::shared_ptr<IAppObject> display;
    for (int i = 1; i <= app()->GUIObjects(); ++i)
        if (app()->GUIObject(i)->strName() == QLatin1String("Display"))
            display = app()->GUIObject(i);
    ASSERT_NE(display, nullptr);
    mgrPropertyMenuMgr::SetPresenter([](const PropertyMenu& model) { return model.Find(QStringLiteral("Caption")); });
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(display);
    mgrPropertyMenuMgr::SetPresenter(nullptr);
    dlgCondSection* section = form->SectionDialog();
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(section->isVisible());
    QCoreApplication::processEvents();

    QWidget* board = diagram->Viewport();
    const QRect drawn(board->mapToGlobal(QPoint(0, 0)), QSize(80 * (chart->Instances() + 1), 200));
    SaveScreenShot(QStringLiteral("condition-section"));
    const QRect box = section->frameGeometry();
    EXPECT_FALSE(box.intersects(drawn)) << "box " << box.x() << "," << box.y() << " chart " << drawn.x() << ","
                                        << drawn.y();
    EXPECT_FALSE(box.intersects(form->frameGeometry()))
        << "box " << box.x() << "," << box.y() << " form " << form->frameGeometry().x() << ","
        << form->frameGeometry().y();
    EXPECT_FALSE(box.intersects(panelButton(QStringLiteral("Start"))->window()->frameGeometry()));
    press(*section, "CancelButton");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
    button("Stop");
}

// The If-Then's assistant is wide enough for the window manager to show its
// whole title, "Condition Assistant - Level: 1", which a narrower window
// shows cut in the middle.
TEST_F(ElementEditingThroughTheProgramTest, TheConditionAssistantShowsItsWholeTitle)
{
    openSamplePanel();
    ASSERT_NE(newChart(), nullptr);
    button("PlayIn");
    button("IfThen");
    frmConditionForm* form = shownWindow<frmConditionForm>();
    ASSERT_NE(form, nullptr);
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseClick(form->OkButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCondAssistant* assistant = shownWindow<frmCondAssistant>();
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(assistant->windowTitle(), QStringLiteral("Condition Assistant - Level: 1"));
    // Title bars draw the title in a bold, somewhat larger type, beside an
    // icon and the window's buttons.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    EXPECT_GE(assistant->width(), QFontMetrics(bold).horizontalAdvance(assistant->windowTitle()) + 100)
        << assistant->width();
    SaveScreenShot(QStringLiteral("condition-assistant"));
    QTest::mouseClick(assistant->EndIfButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button("Stop");
}

TEST_F(ElementEditingThroughTheProgramTest, TheDefaultAssumptionBoxOpensTheAssumptionsEditor)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    auto* diagram = dynamic_cast<frmDiagram*>(window()->OpenDiagrams().Windows().front());
    ASSERT_NE(diagram, nullptr);

    // A default assumption made in the explorer: its editor opens, the user
    // presses Start on the panel (a section) and closes the editor.
    popup(QStringLiteral("Default Assumptions"), "pmnuAddAssumption");
    ASSERT_EQ(spec()->Assumptions(), 1);
    const std::shared_ptr<repAssumption> assumption = spec()->Assumption(1);
    ASSERT_EQ(assumptionWindows().size(), 1);
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    const QStringList lines = assumptionWindows().front()->Editor().Lines();
    ASSERT_EQ(lines.size(), 1);
    assumptionWindows().front()->CloseButton()->click();
    ASSERT_TRUE(assumptionWindows().isEmpty());

    // The chart takes it as its default assumption; "Properties" on its box
    // opens the same editor on it.
    chart->SetDefaultAssumption(clsLSCAssumption::ForID(*chart, assumption->ID(), spec()->DefaultAssumptions()));
    ASSERT_NE(chart->DefaultAssumption(), nullptr);
    ChooseInElementMenu(*diagram, chart->DefaultAssumption(), "pmnuGrpElemProperties");
    const QList<frmAssumption*> open = assumptionWindows();
    ASSERT_EQ(open.size(), 1);
    frmAssumption* editor = open.front();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Default Assumption"));
    EXPECT_EQ(editor->Editor().Assumption(), assumption);
    EXPECT_EQ(editor->NameBox()->text(), assumption->Name());
    ASSERT_EQ(editor->Lines()->count(), 1);
    EXPECT_EQ(editor->Lines()->item(0)->text(), lines.front());
    EXPECT_TRUE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());

    // A new name takes effect on Close.
    editor->NameBox()->setText(QStringLiteral("Calm"));
    editor->CloseButton()->click();
    EXPECT_EQ(assumption->Name(), QStringLiteral("Calm"));
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode());
}

} // namespace
} // namespace korrin::test
