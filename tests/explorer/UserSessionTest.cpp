// A user's whole session through the main window's menus and the explorer's
// commands: open the sample GUI application, build an application extension
// and a specification on it, save the workspace, shut down, start again and
// open the workspace; everything built must be back, in the model and in the
// explorer's tree.
#include "TestSupport.h"

#include "application/clsTree.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repConfigObject.h"
#include "application/repConfiguration.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlHType.h"
#include "application/ui/dlgAppObject.h"
#include "application/ui/dlgProperty.h"
#include "application/ui/dlgType.h"
#include "application/ui/frmConfiguration.h"
#include "application/utlConfigHandler.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "core/Singletons.h"
#include "core/clsChartWindowRegistry.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/clsFileCommands.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/dlgUseCase.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korrin::test {
namespace {

// --- operating controls as the user does ------------------------------------

template <class W>
W* child(const QWidget& parent, const char* name)
{
    // Searches all levels below parent by object name. A missing control is reported without
    // stopping the caller, so null is returned and has to be checked.
    W* w = parent.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
}

// Sends mouse press and release events, so a disabled button does not react, just as for a user. A
// missing button has already been reported by child() and is skipped.
void click(const QWidget& parent, const char* button)
{
    if (auto* b = child<QAbstractButton>(parent, button))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Selecting all and deleting first makes the keys replace the old text instead of adding to it.
// Real key events also raise textEdited, which QLineEdit::setText() would not.
void typeInto(const QWidget& parent, const char* box, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(parent, box);
    if (!edit)
        return;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void choose(const QWidget& parent, const char* combo, const QString& text)
{
    QComboBox* box = child<QComboBox>(parent, combo);
    if (!box)
        return;
    const int index = box->findText(text);
    // findText() gives -1 for an unknown entry. The assertion then leaves only this helper, and
    // the failure is caught later by the HasFailure() check.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, which Qt reserves for a choice made by the user,
    // so it is emitted by hand for handlers that listen to it.
    emit box->activated(index);
}

// --- the explorer -------------------------------------------------------------

mgrBrowserMgr& explorer()
{
    // Asked for at each call, since shutDown() releases the singletons and a reference kept across
    // the restart would dangle.
    return Singletons::Get<mgrBrowserMgr>();
}
std::shared_ptr<repApplication> app()
{
    return Singletons::Get<repRepository>().Application();
}
std::shared_ptr<repSpecification> spec()
{
    return Singletons::Get<repRepository>().Specification();
}

// Keys come in the order of the tree, so comparisons check the order too. An unknown key gives the
// same empty list as a node without children.
QStringList children(const QString& key)
{
    QStringList keys;
    if (QTreeWidgetItem* node = explorer().Node(key))
        for (int i = 0; i < node->childCount(); ++i)
            keys << mgrBrowserMgr::KeyOf(node->child(i));
    return keys;
}
// The marker tells a missing node apart from one whose text is empty.
QString text(const QString& key)
{
    QTreeWidgetItem* node = explorer().Node(key);
    return node ? node->text(0) : QStringLiteral("<none>");
}
// A top-level node has no parent and gives the same marker as an unknown key.
QString parentKey(const QString& key)
{
    QTreeWidgetItem* node = explorer().Node(key);
    return node && node->parent() ? mgrBrowserMgr::KeyOf(node->parent()) : QStringLiteral("<none>");
}

// Runs an item of the pop-up menu of the node with `key`, as a right-click
// on the node and a choice in its menu do.
void popup(const QString& key, const char* item)
{
    QTreeWidgetItem* node = explorer().Node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    // Has to come before MenuKey(), which is read to find the menu that belongs to the clicked
    // node.
    explorer().TreeNodeClick(node);
    QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
    ASSERT_NE(menu, nullptr) << key.toStdString();
    auto* action = menu->findChild<QAction*>(QLatin1String(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// What the session built, to be found again after the restart.
struct Built {
    // The record holds plain strings and numbers, not pointers into the model, because the model
    // is dropped at the restart and only values can be compared with the one loaded afterwards.
    QStringList guiObjects; // IDs
    QStringList guiNames;
    QString type;
    QString object;
    int property = 0;
    QString useCase;
    QString chart;
    QString treeText; // the type's values as written out
    QString jumpStart;
    QStringList jumpStartEntries; // "object ID: number of values"
};

// Turns the whole tree into one string, so a single comparison covers its nodes, order and
// attributes. The indent of -1 adds no white space or line breaks.
QString treeText(const clsTree& tree)
{
    QDomDocument doc;
    doc.appendChild(tree.SaveXML(doc));
    return doc.toString(-1);
}

// Gives one line per recorded object, in order. An object with a single recorded property ends in
// ": 1". The lists count from 1, hence the loop's bounds.
QStringList entries(const repConfiguration& jump)
{
    QStringList out;
    for (int i = 1; i <= jump.ObjConfigs(); ++i)
        out << QStringLiteral("%1: %2").arg(jump.ObjConfig(i)->ObjID()).arg(jump.ObjConfig(i)->PropConfigs());
    return out;
}

class UserSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears managers left by an earlier test in the same process before anything here touches
        // them.
        Singletons::Release();
        ASSERT_TRUE(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        // Makes the temporary folder the current one, so that a file written under a bare name
        // lands there; the old folder is kept for TearDown().
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override
    {
        // Also reached when an assertion ended the test early, with the window still open. After
        // shutDown() the pointer is null and deleting it does nothing. The window goes first, then
        // pending deletions, and only then the managers they may still use.
        delete m_frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        utlConfigHandler::ResetHooks();
        Singletons::Release();
        // Done before m_dir is destroyed, since some platforms cannot remove a folder that is
        // still the current one.
        QDir::setCurrent(m_oldDir);
    }

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The program's start: the main window with its File routines and the
    // jump-start window owned by it.
    void start()
    {
        // Made before the frame, which receives only a plain pointer to it; m_files has to live as
        // long as the frame may call it.
        m_files = std::make_unique<clsFileCommands>();
        m_frame = new frmMain();
        m_frame->SetFileCommands(m_files.get());
        // With the frame as its owner, the jump-start window can later be found among the frame's
        // children and goes away with it.
        frmConfiguration::Install({Singletons::Get<mgrGuiMgr>(), Singletons::Get<repRepository>()}, m_frame);
        ASSERT_EQ(explorer().TreeView(), m_frame->TreeView());
    }
    // The program's end: the main window closes (chart windows, the GUI
    // application and the managers go with it).
    void shutDown()
    {
        // close() comes first so that the window's own closing steps run as at a user's exit.
        // Should closing already destroy the window, the QPointer becomes null and the delete is
        // harmless.
        m_frame->close();
        delete m_frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only now may the File routines go, as the frame that pointed to them is gone; the
        // singletons follow last.
        m_files.reset();
        Singletons::Release();
    }
    void menu(const char* control) { m_frame->Commands().MenuClick(QLatin1String(control)); }

    // Counts from the start of the test or the last prompts->Clear(), not from the latest start().
    QStringList fileDialogs()
    {
        QStringList titles;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::OpenFile || r.kind == PromptRecord::Kind::SaveFile)
                titles << r.title;
        return titles;
    }
    // Message boxes shown, as "title: text".
    QStringList messages()
    {
        // Failure messages arrive as message boxes, so an empty list means that the steps so far
        // reported nothing.
        QStringList out;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::MessageBox)
                out << r.title + QStringLiteral(": ") + r.text;
        return out;
    }

    // The checks after the restart: everything of `built` in model and tree.
    void expectAllBack(const Built& built)
    {
        // The panel's objects.
        ASSERT_EQ(app()->GUIObjects(), built.guiObjects.size());
        // Collected into lists so that one comparison checks number, order and content; the tree
        // is then held against the same lists.
        QStringList ids, names;
        for (int i = 1; i <= app()->GUIObjects(); ++i) {
            ids << app()->GUIObject(i)->ID();
            names << app()->GUIObject(i)->strName();
        }
        EXPECT_EQ(ids, built.guiObjects);
        EXPECT_EQ(names, built.guiNames);
        EXPECT_EQ(children(QStringLiteral("GUI Objects")), built.guiObjects);
        for (int i = 0; i < built.guiObjects.size(); ++i)
            EXPECT_EQ(text(built.guiObjects.at(i)), built.guiNames.at(i));

        // The type with its tree of values.
        const std::shared_ptr<repType> type = app()->GetAppTypeByID(built.type);
        // The type is looked up by the ID it had before the restart, so finding it shows that IDs
        // survive saving and loading.
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->Name(), QStringLiteral("Vehicle"));
        EXPECT_EQ(type->Kind(), type_kind::kTree);
        EXPECT_FALSE(type->IsOriginal());
        ASSERT_NE(type->Tree(), nullptr);
        EXPECT_EQ(type->Tree()->TreeName(), QStringLiteral("Vehicle"));
        EXPECT_TRUE(type->Tree()->AIsUnderB(QStringLiteral("Car"), QStringLiteral("Vehicle")));
        EXPECT_TRUE(type->Tree()->AIsUnderB(QStringLiteral("Bike"), QStringLiteral("Vehicle")));
        // Sedan lies under Car and not under Bike, so the two branches must not have been merged
        // or flattened.
        EXPECT_TRUE(type->Tree()->AIsUnderB(QStringLiteral("Sedan"), QStringLiteral("Car")));
        EXPECT_FALSE(type->Tree()->AIsUnderB(QStringLiteral("Sedan"), QStringLiteral("Bike")));
        // Catches differences that the single questions above would miss, such as a changed order
        // or an extra value.
        EXPECT_EQ(treeText(*type->Tree()), built.treeText);
        EXPECT_EQ(text(built.type), QStringLiteral("Vehicle"));
        EXPECT_EQ(parentKey(built.type), QStringLiteral("Types"));

        // The internal object with its property of that type.
        const std::shared_ptr<repInternalObject> object = app()->GetIntObjectByID(built.object);
        ASSERT_NE(object, nullptr);
        // Exactly one object: a second would mean that loading had added the section twice.
        EXPECT_EQ(app()->IntObjects(), 1);
        EXPECT_EQ(object->strName(), QStringLiteral("Recipe"));
        ASSERT_EQ(object->AppProperties(), 1);
        const std::shared_ptr<repProperty> property = object->AppProperty(1);
        // The property's own number is saved too, not given afresh on loading.
        EXPECT_EQ(property->ID(), built.property);
        EXPECT_EQ(property->Name(), QStringLiteral("Model"));
        EXPECT_EQ(property->AppType(), type); // the very type, not a copy
        EXPECT_EQ(children(QStringLiteral("Internal Objects")), QStringList{built.object});
        EXPECT_EQ(text(built.object), QStringLiteral("Recipe"));

        // The use case with its chart.
        ASSERT_EQ(spec()->UseCases(), 1);
        const std::shared_ptr<repUseCase> useCase = spec()->UseCase(1);
        EXPECT_EQ(useCase->ID(), built.useCase);
        EXPECT_EQ(useCase->Name(), QStringLiteral("Blending"));
        ASSERT_EQ(useCase->LSCs(), 1);
        EXPECT_EQ(useCase->LSC(1)->ID(), built.chart);
        EXPECT_EQ(children(QStringLiteral("Use Cases")), QStringList{built.useCase});
        EXPECT_EQ(text(built.useCase), QStringLiteral("Blending"));
        EXPECT_EQ(children(built.useCase), QStringList{built.chart});
        EXPECT_EQ(text(built.chart), useCase->LSC(1)->Name());

        // The jump start with what it recorded.
        ASSERT_EQ(spec()->InitConfs(), 1);
        const std::shared_ptr<repConfiguration> jump = spec()->InitConf(1);
        EXPECT_EQ(jump->ID(), built.jumpStart);
        EXPECT_EQ(jump->Name(), QStringLiteral("Morning"));
        EXPECT_TRUE(jump->AutoApply());
        // Compares which objects were recorded, their order and how many values each has; the
        // values themselves are not part of these strings.
        EXPECT_EQ(entries(*jump), built.jumpStartEntries);
        EXPECT_EQ(children(QStringLiteral("Jump Starts")), QStringList{built.jumpStart});
        EXPECT_EQ(text(built.jumpStart), QStringLiteral("Morning"));

        // New elements are numbered above everything that came back.
        for (const QString& id : {built.useCase, built.chart, built.jumpStart})
            EXPECT_GE(explorer().GetLastNodeID(), repRepository::RevRepIndex(repRepository::ElemType(id), id))
                << id.toStdString();
    }

    PromptScope prompts;
    // Becomes null by itself when the window is destroyed, by whichever path, so TearDown() can
    // delete it without asking.
    QPointer<frmMain> m_frame;
    std::unique_ptr<clsFileCommands> m_files;

private:
    // Removes the folder and all files in it when the test object is destroyed, which is after
    // TearDown().
    QTemporaryDir m_dir;
    QString m_oldDir;
};

TEST_F(UserSessionTest, AWorkspaceBuiltThroughTheMenusComesBackWhole)
{
    // Every modal dialog of the session is answered here, as the user fills it.
    std::function<void(QDialog&)> onDialog;
    QStringList dialogs;
    // The handler calls onDialog through a reference, so each step changes the answers just by
    // assigning a new function. The titles are collected to show later that opening the workspace
    // brings up no dialog.
    DialogRunner::HandlerScope answer([&](QDialog& d) {
        dialogs << d.windowTitle();
        // When no function is set, a dialog is only noted and gets no input.
        if (onDialog)
            onDialog(d);
    });
    start();
    Built built;

    // 1. File > Open GUI Application: the sample panel.
    const QString plugin = QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("BlendStation.so"));
    // Queued before the menu call, since the file dialog takes its answer while that call is
    // running.
    prompts->EnqueueText(plugin);
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(fileDialogs(), QStringList{"Open GUI Application"});
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    // first() below needs at least one object.
    ASSERT_GT(app()->GUIObjects(), 0);
    for (int i = 1; i <= app()->GUIObjects(); ++i) {
        built.guiObjects << app()->GUIObject(i)->ID();
        built.guiNames << app()->GUIObject(i)->strName();
    }
    EXPECT_EQ(children(QStringLiteral("GUI Objects")), built.guiObjects);
    EXPECT_EQ(text(built.guiObjects.first()), built.guiNames.first());
    EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().ApplicationFile(), QStringLiteral("BlendStation.so"));

    // 2a. Types > Add Type: a tree of values typed into the tree editor.
    onDialog = [&](QDialog& d) {
        // An assertion here leaves only the lambda; the outer test goes on and meets the failure
        // in its own checks.
        ASSERT_NE(qobject_cast<dlgType*>(&d), nullptr) << d.windowTitle().toStdString();
        typeInto(d, "txtName", QStringLiteral("Vehicle"));
        choose(d, "cmbKind", QStringLiteral("Tree"));
        auto* editor = child<ctlHType>(d, "ctlHType1");
        ASSERT_NE(editor, nullptr);
        // Checked after Tree is chosen as the kind, as the values can only be typed into a visible
        // editor.
        ASSERT_TRUE(editor->isVisible());
        // cmdAdd puts the new value under the current item and asks for its name through prompts.
        // So the item is made current and the name queued before each click: Car goes under the
        // root, Sedan under Car.
        editor->TreeView()->setCurrentItem(editor->RootNode());
        prompts->EnqueueText(QStringLiteral("Car"));
        click(d, "cmdAdd");
        ASSERT_NE(editor->FindNode(QStringLiteral("Car")), nullptr);
        editor->TreeView()->setCurrentItem(editor->FindNode(QStringLiteral("Car")));
        prompts->EnqueueText(QStringLiteral("Sedan"));
        click(d, "cmdAdd");
        // Back to the root, so that Bike ends up beside Car and not below it.
        editor->TreeView()->setCurrentItem(editor->RootNode());
        prompts->EnqueueText(QStringLiteral("Bike"));
        click(d, "cmdAdd");
        click(d, "OKButton");
    };
    // The application may already have types, so the check is for one more than before, not for a
    // fixed number.
    const int typesBefore = app()->AppTypes();
    popup(QStringLiteral("Types"), "pmnuTypesAdd");
    ASSERT_EQ(app()->AppTypes(), typesBefore + 1);
    // The new type is the last one; since the list counts from 1, its index equals the count.
    const std::shared_ptr<repType> type = app()->AppType(app()->AppTypes());
    built.type = type->ID();
    EXPECT_EQ(type->Name(), QStringLiteral("Vehicle"));
    EXPECT_EQ(type->Kind(), type_kind::kTree);
    ASSERT_NE(type->Tree(), nullptr);
    EXPECT_TRUE(type->Tree()->AIsUnderB(QStringLiteral("Sedan"), QStringLiteral("Car")));
    built.treeText = treeText(*type->Tree());
    EXPECT_EQ(text(built.type), QStringLiteral("Vehicle"));

    // 2b. Edit > New > Internal Object; "Add ..." a property of that type.
    std::shared_ptr<repProperty> shownProperty;
    // One function answers two dialogs, because the property dialog opens from inside the object
    // dialog. It is called again while its first call still waits in the click on cmdAddProperty,
    // and the cast tells which dialog is meant.
    onDialog = [&](QDialog& d) {
        if (auto* propertyDialog = qobject_cast<dlgProperty*>(&d)) {
            // Kept to check that the object takes over the very property the dialog edited.
            shownProperty = propertyDialog->AppProperty();
            typeInto(d, "txtName", QStringLiteral("Model"));
            choose(d, "cmbType", QStringLiteral("Vehicle"));
            click(d, "OKButton");
            return;
        }
        ASSERT_NE(qobject_cast<dlgAppObject*>(&d), nullptr) << d.windowTitle().toStdString();
        typeInto(d, "txtName", QStringLiteral("Recipe"));
        click(d, "cmdAddProperty");
        // Clicked only after the property dialog has closed, so the object is accepted with its
        // property already in it.
        click(d, "OKButton");
    };
    menu("mnuNewIntObject");
    ASSERT_EQ(app()->IntObjects(), 1);
    const std::shared_ptr<repInternalObject> object = app()->IntObject(1);
    built.object = object->ID();
    EXPECT_EQ(object->strName(), QStringLiteral("Recipe"));
    ASSERT_EQ(object->AppProperties(), 1);
    EXPECT_EQ(object->AppProperty(1), shownProperty);
    // The same pointer, not just an equal name: the property refers to the type made in the step
    // before.
    EXPECT_EQ(object->AppProperty(1)->AppType(), type);
    built.property = object->AppProperty(1)->ID();
    EXPECT_EQ(children(QStringLiteral("Internal Objects")), QStringList{built.object});

    // 2c. Edit > New > Use Case, named in its dialog.
    onDialog = [&](QDialog& d) {
        ASSERT_NE(qobject_cast<dlgUseCase*>(&d), nullptr) << d.windowTitle().toStdString();
        typeInto(d, "txtName", QStringLiteral("Blending"));
        click(d, "cmdOK");
    };
    menu("mnuNewUseCase");
    ASSERT_EQ(spec()->UseCases(), 1);
    built.useCase = spec()->UseCase(1)->ID();
    EXPECT_EQ(spec()->UseCase(1)->Name(), QStringLiteral("Blending"));
    EXPECT_EQ(children(QStringLiteral("Use Cases")), QStringList{built.useCase});

    // 2d. The use case's "Add LSC": the chart opens in its window.
    onDialog = [](QDialog& d) {
        // Confirms whatever dialog appears with a cmdOK button, so the chart keeps its default
        // name.
        if (auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("cmdOK")))
            ok->click();
    };
    popup(built.useCase, "pmnuAddLSC");
    ASSERT_EQ(spec()->UseCase(1)->LSCs(), 1);
    built.chart = spec()->UseCase(1)->LSC(1)->ID();
    EXPECT_EQ(children(built.useCase), QStringList{built.chart});
    // Windows are registered under the chart's ID, and this is the only one open.
    EXPECT_EQ(m_frame->OpenDiagrams().Keys(), QStringList{built.chart});

    // 2e. Jump Starts > Add Jump Start: the modeless window takes the
    // application's state, a name and automatic apply, and is closed.
    onDialog = nullptr;
    popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
    ASSERT_EQ(spec()->InitConfs(), 1);
    built.jumpStart = spec()->InitConf(1)->ID();
    // This window is modeless, so it does not pass through the dialog handler but is found as a
    // child of the frame.
    frmConfiguration* window = m_frame->findChild<frmConfiguration*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    typeInto(*window, "txtName", QStringLiteral("Morning"));
    child<QCheckBox>(*window, "chkAutoApply")->setChecked(true);
    // Takes the state at this moment, which is why the panel and the internal object had to be
    // built first.
    click(*window, "cmdGetApp");
    click(*window, "cmdClose");
    // The closed window is deleted through a posted event, and no event loop runs here, so the
    // event is delivered by hand before the window is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_frame->findChild<frmConfiguration*>(), nullptr);
    // The object Recipe has one property, Model, so its entry must be its ID followed by ": 1".
    // For the first panel object only the ID and colon are looked for.
    built.jumpStartEntries = entries(*spec()->InitConf(1));
    // The panel's objects and the internal object, each with its values.
    EXPECT_TRUE(built.jumpStartEntries.join(QLatin1Char(' ')).contains(built.object + QStringLiteral(": 1")))
        << built.jumpStartEntries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(built.jumpStartEntries.join(QLatin1Char(' ')).contains(built.guiObjects.first() + QLatin1Char(':')))
        << built.jumpStartEntries.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(spec()->InitConf(1)->Name(), QStringLiteral("Morning"));
    EXPECT_EQ(text(built.jumpStart), QStringLiteral("Morning"));

    // 3. File > Save Workspace: the three names asked in their order.
    prompts->Clear();
    prompts->EnqueueText(path("session.ews"));
    prompts->EnqueueText(path("session.ext"));
    prompts->EnqueueText(path("session.xml"));
    menu("mnuFileSaveWorkspace");
    EXPECT_EQ(fileDialogs(),
              (QStringList{"Save Korrin Workspace", "Save Application Extensions", "Save Specification"}));
    // The one message says why the extension's dialog follows.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Korrin: ") + clsFileCommands::ExtensionFileNotice()});
    for (const char* file : {"session.ews", "session.ext", "session.xml"})
        ASSERT_TRUE(QFileInfo::exists(path(QLatin1String(file)))) << file;
    // Zero means that each of the three names was asked for and none is left to answer a later
    // dialog by mistake.
    EXPECT_EQ(prompts->PendingAnswers(), 0u);
    // Earlier EXPECT failures and assertions inside helpers or lambdas did not end the test. They
    // are gathered here, as comparing a restart with a half-built session would only add
    // misleading failures; TearDown() cleans up.
    EXPECT_FALSE(HasFailure()) << "the session was not built as intended; the restart is not checked";
    if (HasFailure())
        return;

    // The program ends; everything it held is gone.
    shutDown();
    // The repository asked here is a new one. Elements the test still holds through shared
    // pointers stay alive but do not belong to it.
    EXPECT_EQ(app()->GUIObjects(), 0);
    EXPECT_EQ(app()->IntObjects(), 0);
    // Types are not expected to number zero, as a new application may have some of its own; only
    // Vehicle must be gone.
    for (int i = 1; i <= app()->AppTypes(); ++i)
        EXPECT_NE(app()->AppType(i)->Name(), QStringLiteral("Vehicle"));
    EXPECT_EQ(spec()->UseCases(), 0);
    EXPECT_EQ(spec()->InitConfs(), 0);

    // 4. A new start, in the working folder again; File > Open Workspace.
    QDir::setCurrent(path(QString()));
    start();
    // The save's records and dialog titles are dropped, so the checks after opening speak of the
    // new run alone.
    prompts->Clear();
    dialogs.clear();
    // One name is enough: the application, extension and specification are all found through the
    // workspace file.
    prompts->EnqueueText(path("session.ews"));
    menu("mnuFileOpenWorkspace");
    EXPECT_EQ(fileDialogs(), QStringList{"Open Korrin Workspace"});
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    // Loading must build the use case, chart and the rest without showing the dialogs that making
    // them by hand brings up.
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('\n')).toStdString();
    // The reference is taken after the restart, because the workspace object of the first run went
    // with its singletons.
    const clsWorkSpace& workspace = Singletons::Get<mgrWorkspaceMgr>().Workspace();
    EXPECT_EQ(workspace.WorkspaceFile(), path("session.ews"));
    EXPECT_EQ(workspace.ApplicationFile(), QStringLiteral("BlendStation.so"));
    EXPECT_EQ(workspace.ExtensionFile(), QStringLiteral("session.ext"));
    EXPECT_EQ(workspace.SpecificationFile(), QStringLiteral("session.xml"));
    expectAllBack(built);
}

// Each sample panel opens as the application through File > Open GUI
// Application, fills the explorer with its objects, and View > User
// Application shows its window, on which the user plays.
TEST_F(UserSessionTest, EachSamplePanelOpensAsTheApplication)
{
    // Each row gives the plugin file, the object name of its window, the number of objects it must
    // bring and the window's title.
    struct Sample {
        const char* file;
        const char* form;
        int objects;
        const char* title;
    };
    const Sample samples[] = {
        {"SpeedKeeper.so", "frmCruiser", 4, "Car Panel"},
        {"OvenShop.so", "frmBakery", 15, "Bakery Control Panel"},
        {"LineDialer.so", "frmNet", 9, "Telephone Network"},
        {"StateToy.so", "frmAutomaton", 3, "General Automaton User Interface"},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        // The records are not cleared between passes, so the dialogs add up: the second pass
        // begins with 1 and must end with 2.
        const qsizetype dialogsBefore = fileDialogs().size();
        start();
        prompts->EnqueueText(QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QLatin1String(sample.file)));
        menu("mnuFileOpenUserApp");
        ASSERT_EQ(fileDialogs().size(), dialogsBefore + 1);
        EXPECT_EQ(fileDialogs().last(), "Open GUI Application");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(app()->GUIObjects(), sample.objects);
        EXPECT_EQ(children(QStringLiteral("GUI Objects")).size(), sample.objects);
        // Each pass starts with new managers, so the name must be this pass's file and not the one
        // before.
        EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().ApplicationFile(), QLatin1String(sample.file));
        // View > User Application shows the panel.
        menu("mnuViewUserApp");
        // The panel is searched among the application's top-level windows by object name. Hidden
        // windows are passed over, so one that exists but was not shown still fails the test.
        QWidget* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(sample.form) && w->isVisible())
                panel = w;
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->windowTitle(), sample.title);
        // Ends the program within the pass, so that the next panel opens into an empty
        // application. If an assertion leaves the loop earlier, TearDown() does the closing
        // instead.
        shutDown();
    }
}

} // namespace
} // namespace korrin::test
