// The tool as a developer uses it: started through its one start-up
// routine, offscreen, with scripted prompts and a dialog handler; it opens
// the fixture project through the menu, defines types, binds controls
// selected on the form preview (by the mouse, the pop-up menu and the
// keyboard), loads a function library, saves, loads the file again and
// saves the same text; through its toolbar, loads the fixture's library and
// description and generates the panel's code; and generates a copy of the
// fixture again without loading its library.
#include "ComposerProgram.h"

namespace korrin::panelcomposer::test {
namespace {

TEST_F(ComposerProgramTest, ComposesTheFixturePanelsDescriptionSavesAndReloadsIt)
{
    EXPECT_EQ(window->windowTitle(), "PanelComposer");
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    ASSERT_NE(window->Session().Form(), nullptr);
    EXPECT_EQ(window->windowTitle(), "PanelComposer - Dimmer.ui - Untitled");

    // Types: Button (Click, LongClick), Level (0..100), Text.
    expect([this](QDialog& d) {
        ASSERT_EQ(d.windowTitle(), "Application Types");
        defineType(QStringLiteral("Button"), QStringLiteral("Enum"), [this](QDialog& t) {
            prompts->EnqueueText(QStringLiteral("Click"));
            Click(t, QStringLiteral("cmdAdd"));
            prompts->EnqueueText(QStringLiteral("LongClick"));
            Click(t, QStringLiteral("cmdAdd"));
        });
        Click(d, QStringLiteral("cmdAdd"));
        defineType(QStringLiteral("Level"), QStringLiteral("Range"), [](QDialog& t) {
            TypeInto(t, QStringLiteral("txtMinVal"), QStringLiteral("0"));
            TypeInto(t, QStringLiteral("txtMaxVal"), QStringLiteral("100"));
            TypeInto(t, QStringLiteral("txtDelta"), QStringLiteral("1"));
        });
        Click(d, QStringLiteral("cmdAdd"));
        defineType(QStringLiteral("Text"), QStringLiteral("String"),
                   [](QDialog& t) { TypeInto(t, QStringLiteral("txtLength"), QStringLiteral("64")); });
        Click(d, QStringLiteral("cmdAdd"));
        Click(d, QStringLiteral("cmdClose"));
    });
    menu("Types");
    EXPECT_EQ(window->windowTitle(), "PanelComposer - Dimmer.ui - Untitled*");

    // The buttons through the pop-up menu, the label and the slider
    // through Edit > Properties... after a click and the arrow key.
    defineObject(QStringLiteral("On"), 1,
                 property(QStringLiteral("Press"), QStringLiteral("Button"), false, {}, {}));
    popupProperties(QStringLiteral("btnOn"), -1);
    defineObject(QStringLiteral("Off"), 2,
                 property(QStringLiteral("Press"), QStringLiteral("Button"), false, {}, {}));
    popupProperties(QStringLiteral("btnOff"), -1);
    click(QStringLiteral("lblLevel"), -1);
    defineObject(QStringLiteral("Display"), 3,
                 property(QStringLiteral("Caption"), QStringLiteral("Text"), true, QStringLiteral("text"), {}));
    menu("Properties");
    QTest::keyClick(&preview(), Qt::Key_Right);
    ASSERT_EQ(preview().SelectedControl()->Name, "sldLevel");
    defineObject(QStringLiteral("Dial"), 4,
                 property(QStringLiteral("Value"), QStringLiteral("Level"), true, QStringLiteral("value"),
                          QStringLiteral("Change")));
    menu("Properties");
    // The control array: element 0 holds the properties, the others only
    // their names and numbers.
    defineObject(QStringLiteral("Preset_0"), 5,
                 property(QStringLiteral("Press"), QStringLiteral("Button"), false, {}, {}));
    popupProperties(QStringLiteral("btnPreset"), 0);
    for (int i = 1; i <= 2; ++i) {
        defineObject(QStringLiteral("Preset_%1").arg(i), 5 + i);
        popupProperties(QStringLiteral("btnPreset"), i);
    }
    EXPECT_TRUE(dialogs->AllGiven());
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblSelection"))
                    ->text()
                    .endsWith(QLatin1String("GUI object Preset_2, ID 7")));

    prompts->EnqueueFiles({FixtureProjectFolder() + QStringLiteral("/LevelFuncs.xml")});
    menu("LoadFunction");

    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    menu("SaveXML");
    EXPECT_EQ(window->windowTitle(), "PanelComposer - Dimmer.ui - appDimmer.xml");
    const QString saved = ReadText(path(QStringLiteral("appDimmer.xml")));
    EXPECT_EQ(saved, ReadText(FixtureProjectFolder() + QStringLiteral("/appDimmer.xml")).trimmed());

    // Loaded again in place of itself (the question answered Yes), it is
    // saved to the same text.
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    prompts->Enqueue(MsgResult::Yes);
    menu("LoadXML");
    prompts->EnqueueText(path(QStringLiteral("again.xml")));
    menu("SaveXML");
    EXPECT_EQ(ReadText(path(QStringLiteral("again.xml"))), saved);

    QStringList unexpected;
    for (const QString& m : Messages(*prompts))
        if (!m.startsWith(QLatin1String("Currently loaded functions:"))
            && m != QLatin1String("Load the new application and discard the old data?"))
            unexpected << m;
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char('\n')).toStdString();

    // Nothing unsaved: Exit asks nothing.
    prompts->Clear();
    menu("Exit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(prompts->Records().empty());
}

// Edit > Types... > New..., a name typed and Enter: the type takes the
// name. A second type of that name is refused, naming it, and the dialog
// stays open for another name.
TEST_F(ComposerProgramTest, ANameTypedInANewTypeAndEnterStickAndASecondTypeOfThatNameIsRefused)
{
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    const auto enter = [](QDialog& d, const QString& name) {
        ASSERT_EQ(d.windowTitle(), "Application Defined Type");
        QLineEdit* box = Child<QLineEdit>(d, QStringLiteral("txtName"));
        box->selectAll();
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    };
    expect([&](QDialog& d) {
        ASSERT_EQ(d.windowTitle(), "Application Types");
        expect([&](QDialog& t) { enter(t, QStringLiteral("Sig")); });
        Click(d, QStringLiteral("cmdAdd"));
        expect([&](QDialog& t) {
            enter(t, QStringLiteral("Sig"));
            EXPECT_TRUE(t.isVisible());
            EXPECT_EQ(Messages(*prompts),
                      QStringList{"A type named \"Sig\" already exists.\r\nGive this type another name."});
            enter(t, QStringLiteral("Sag"));
            EXPECT_FALSE(t.isVisible());
        });
        Click(d, QStringLiteral("cmdAdd"));
        QStringList listed;
        for (int i = 0; i < Child<QListWidget>(d, QStringLiteral("lstTypes"))->count(); ++i)
            listed << Child<QListWidget>(d, QStringLiteral("lstTypes"))->item(i)->text();
        EXPECT_EQ(listed, (QStringList{"Sig", "Sag"}));
        Click(d, QStringLiteral("cmdClose"));
    });
    menu("Types");
    EXPECT_TRUE(dialogs->AllGiven());
    QStringList names;
    for (const auto& type : window->Session().Application()->Types())
        names << type->Name();
    EXPECT_EQ(names, (QStringList{"Sig", "Sag"}));
}

// "Add Value..." of a new Enum type asks for the value in the prompt
// service's input box, shown for real here: titled with the tool's name,
// which its title bar shows whole beside the window's icon and buttons, with
// the prompt and the value's box whole.
TEST_F(ComposerProgramTest, TheAddValueBoxIsWideEnoughForItsTitleAndItsFields)
{
    const QString program = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("PanelComposer")); // as main() names it
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    QString title;
    QStringList values;
    expect([&](QDialog& d) {
        ASSERT_EQ(d.windowTitle(), "Application Types");
        expect([&](QDialog& t) {
            ASSERT_EQ(t.windowTitle(), "Application Defined Type");
            Choose(t, QStringLiteral("cmbKind"), QStringLiteral("Enum"));
            QTimer::singleShot(0, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                auto* box = qobject_cast<QInputDialog*>(modal);
                if (!box) {
                    ADD_FAILURE() << "no input box";
                    if (modal)
                        modal->close();
                    return;
                }
                title = box->windowTitle();
                EXPECT_EQ(box->labelText(), "Enter new value");
                // A title bar: the title in bold, somewhat larger than the
                // dialog's type, beside an icon and three buttons.
                QFont bold = box->font();
                bold.setBold(true);
                bold.setPointSizeF(bold.pointSizeF() * 1.2);
                EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100) << box->width();
                for (QWidget* field : {static_cast<QWidget*>(box->findChild<QLabel*>()),
                                       static_cast<QWidget*>(box->findChild<QLineEdit*>())}) {
                    if (!field) {
                        ADD_FAILURE() << "a field is missing";
                        continue;
                    }
                    EXPECT_GE(field->width(), field->sizeHint().width()) << field->metaObject()->className();
                    EXPECT_TRUE(box->rect().contains(QRect(field->mapTo(box, QPoint(0, 0)), field->size())));
                }
                box->setTextValue(QStringLiteral("Click"));
                static_cast<QDialog*>(box)->accept();
            });
            std::unique_ptr<IPromptService> scripted = Prompts::Install(std::make_unique<QtPrompts>());
            Click(t, QStringLiteral("cmdAdd"));
            Prompts::Install(std::move(scripted));
            QListWidget* list = Child<QListWidget>(t, QStringLiteral("lstValues"));
            for (int i = 0; i < list->count(); ++i)
                values << list->item(i)->text();
            Click(t, QStringLiteral("cmdCancel"));
        });
        Click(d, QStringLiteral("cmdAdd"));
        Click(d, QStringLiteral("cmdClose"));
    });
    menu("Types");
    QCoreApplication::setApplicationName(program);
    EXPECT_TRUE(dialogs->AllGiven());
    EXPECT_EQ(title, "PanelComposer");
    EXPECT_EQ(values, QStringList{"Click"});
}

// File > Load Predefined Types... with a file naming a type the
// description has: the description keeps its own type of that name, adds
// the others, and the user is told which was left out.
TEST_F(ComposerProgramTest, PredefinedTypesNamedAsATypeHeldAreLeftOutAndTheUserIsTold)
{
    WriteText(path(QStringLiteral("appDimmer.xml")), ReadText(FixtureProjectFolder() + QStringLiteral("/appDimmer.xml")));
    WriteText(path(QStringLiteral("more.xml")),
              QStringLiteral("<Application><Types><Type><ID>1</ID><Name>Level</Name><Description/>"
                             "<Symbolic>True</Symbolic><Kind>String</Kind><Length>3</Length></Type><Type><ID>2</ID>"
                             "<Name>Mode</Name><Description/><Symbolic>True</Symbolic><Kind>String</Kind>"
                             "<Length>4</Length></Type></Types></Application>"));
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    menu("LoadXML");
    prompts->Clear();
    prompts->EnqueueFiles({path(QStringLiteral("more.xml"))});
    menu("LoadTypes");

    QStringList names;
    for (const auto& type : window->Session().Application()->Types())
        names << type->Name();
    EXPECT_EQ(names, (QStringList{"Button", "Level", "Text", "Mode"}));
    EXPECT_EQ(window->Session().Application()->GetAppTypeByName(QStringLiteral("Level"))->Kind(), type_kind::kRange);
    EXPECT_EQ(Messages(*prompts),
              QStringList{QStringLiteral("These types were not added: the description already has a type of the same "
                                         "name, which it keeps.\r\nLevel (from %1)")
                              .arg(QDir::toNativeSeparators(path(QStringLiteral("more.xml"))))});
}

// A description whose implemented function has a number Korrin cannot
// read (Korrin reads the same element the same way) is refused when it is
// loaded, with the file and the function named, and the loaded description
// stays as it was.
TEST_F(ComposerProgramTest, AFunctionNumberKorrinCannotReadRefusesTheDescriptionAndKeepsTheHeldOne)
{
    const QString good = ReadText(FixtureProjectFolder() + QStringLiteral("/appDimmer.xml"));
    WriteText(path(QStringLiteral("appDimmer.xml")), good);
    QString bad = good;
    bad.replace(QStringLiteral("<Implemented_Function><ID>2</ID>"), QStringLiteral("<Implemented_Function><ID>two</ID>"));
    ASSERT_NE(bad, good);
    WriteText(path(QStringLiteral("bad.xml")), bad);
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    menu("LoadXML");
    const auto app = window->Session().Application();
    const int functions = app->ImpFuncs();
    ASSERT_GE(functions, 2);
    prompts->Clear();

    prompts->EnqueueText(path(QStringLiteral("bad.xml")));
    menu("LoadXML");
    const QStringList messages = Messages(*prompts);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("Implemented_Functions item 2"))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("ID"))) << messages.last().toStdString();
    EXPECT_EQ(window->Session().Application()->ImpFuncs(), functions);
    EXPECT_EQ(window->Session().Application()->impFunc(2)->ID(), 2);
    EXPECT_EQ(window->windowTitle(), "PanelComposer - Dimmer.ui - appDimmer.xml");
}

// Properties... on controls without objects: each new object is proposed
// a free number, so OK asks nothing; a button's property dialog says how
// its presses reach Korrin.
TEST_F(ComposerProgramTest, NewObjectsAreProposedFreeNumbersAndAButtonSaysHowItReportsPresses)
{
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    expect([this](QDialog& d) {
        defineType(QStringLiteral("Text"), QStringLiteral("String"), [](QDialog&) {});
        Click(d, QStringLiteral("cmdAdd"));
        Click(d, QStringLiteral("cmdClose"));
    });
    menu("Types");
    prompts->Clear();
    const struct {
        const char* control;
        int index;
        const char* proposed;
        bool button;
    } cases[] = {
        {"btnOn", -1, "1", true},
        {"lblLevel", -1, "2", false},
        {"btnPreset", 0, "3", true},
        {"btnPreset", 2, "5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        expect([this, c](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), "GUI Object");
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), QLatin1String(c.proposed));
            EXPECT_FALSE(Child<QWidget>(d, QStringLiteral("txtControl"))->toolTip().isEmpty());
            if (c.index <= 0) {
                expect([c](QDialog& p) {
                    ASSERT_EQ(p.windowTitle(), "Property Details");
                    EXPECT_EQ(Child<QLabel>(p, QStringLiteral("lblButtonNote"))->isVisible(), c.button);
                    Click(p, QStringLiteral("cmdCancel"));
                });
                Click(d, QStringLiteral("cmdAdd"));
            }
            Click(d, QStringLiteral("OKButton"));
            EXPECT_FALSE(d.isVisible());
        });
        click(QLatin1String(c.control), c.index);
        menu("Properties");
        EXPECT_TRUE(dialogs->AllGiven());
    }
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('|')).toStdString();
    QList<int> numbers;
    for (int i = 1; i <= window->Session().Application()->GUIObjects(); ++i)
        numbers << window->Session().Application()->GUIObject(i)->ID();
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 5}));
}

// Korrin finds an object and a property by number, a call text names a
// function by name: a description that gives two of them one number or
// one name is refused at Load from XML, so is a library whose function
// takes a name held, and the object and property dialogs refuse them at OK.
TEST_F(ComposerProgramTest, TwoObjectsPropertiesOrFunctionsOfOneNumberOrNameAreRefusedAtLoadAndInTheDialogs)
{
    const QString good = ReadText(FixtureProjectFolder() + QStringLiteral("/appDimmer.xml"));
    const QString press = good.mid(good.indexOf(QStringLiteral("<Property>")),
                                   good.indexOf(QStringLiteral("</Property>")) + 11 - good.indexOf(QStringLiteral("<Property>")));
    ASSERT_TRUE(press.startsWith(QStringLiteral("<Property><Name>Press</Name><ID>1</ID>")));
    const struct {
        const char* what;
        QString from;
        QString to;
        const char* reason;
    } cases[] = {
        {"two functions of one name", QStringLiteral("<ID>2</ID><Name>FullLevel</Name>"),
         QStringLiteral("<ID>2</ID><Name>Percent</Name>"),
         "Implemented_Functions item 2: the function name \"Percent\" is held by another function too."},
        {"two objects of one number", QStringLiteral("<ENGName>btnOff</ENGName><EngCtrlIndx>-1</EngCtrlIndx><ID>2</ID>"),
         QStringLiteral("<ENGName>btnOff</ENGName><EngCtrlIndx>-1</EngCtrlIndx><ID>1</ID>"),
         "GUI_Objects item 2: the object ID 1 is held by the GUI object \"On\" too."},
        {"two types of one name", QStringLiteral("<Type><ID>3</ID><Name>Text</Name>"),
         QStringLiteral("<Type><ID>3</ID><Name>Level</Name>"),
         "Types item 3: the type name \"Level\" is held by another type too."},
        {"two properties of one name", press + QStringLiteral("</Properties>"),
         press + QString(press).replace(QStringLiteral("<ID>1</ID>"), QStringLiteral("<ID>2</ID>"))
             + QStringLiteral("</Properties>"),
         "Properties item 2: the property name \"Press\" is held by another property too."},
    };
    WriteText(path(QStringLiteral("appDimmer.xml")), good);
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    menu("LoadXML");
    const auto app = window->Session().Application();
    const QString held = window->Session().DescriptionText();
    ASSERT_EQ(app->ImpFuncs(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString bad = good;
        ASSERT_TRUE(bad.contains(c.from));
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);
        WriteText(path(QStringLiteral("bad.xml")), bad);
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("bad.xml")));
        menu("LoadXML");
        const QStringList messages = Messages(*prompts);
        ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.front().contains(QLatin1String(c.reason))) << messages.front().toStdString();
        EXPECT_EQ(window->Session().DescriptionText(), held);
    }

    // The description holds the functions of LevelFuncs already.
    prompts->Clear();
    prompts->EnqueueFiles({FixtureProjectFolder() + QStringLiteral("/LevelFuncs.xml")});
    menu("LoadFunction");
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts).front().contains(
        QLatin1String("Implemented_Functions item 1: the function name \"Percent\" is held by another function too.")))
        << Messages(*prompts).front().toStdString();
    EXPECT_EQ(app->ImpFuncs(), 2);

    // The object Off given the number of On, and a second property named
    // Press added to On: each OK is refused, the dialog stays, Cancel.
    prompts->Clear();
    expect([this](QDialog& d) {
        ASSERT_EQ(d.windowTitle(), "GUI Object");
        TypeInto(d, QStringLiteral("txtID"), QStringLiteral("1"));
        Click(d, QStringLiteral("OKButton"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Messages(*prompts), QStringList{QStringLiteral("The object was not changed: the object ID 1 is held "
                                                                 "by the GUI object \"On\" too.\r\nGive the object a "
                                                                 "number of its own.")});
        Click(d, QStringLiteral("cmdCancel"));
    });
    click(QStringLiteral("btnOff"), -1);
    menu("Properties");
    EXPECT_TRUE(dialogs->AllGiven());
    prompts->Clear();
    expect([this](QDialog& d) {
        expect([this](QDialog& p) {
            ASSERT_EQ(p.windowTitle(), "Property Details");
            TypeInto(p, QStringLiteral("txtName"), QStringLiteral("Press"));
            Click(p, QStringLiteral("OKButton"));
            EXPECT_TRUE(p.isVisible());
            EXPECT_EQ(Messages(*prompts),
                      QStringList{QStringLiteral("The property was not changed: the property name \"Press\" is held by "
                                                 "another property too.\r\nGive the property a name of its own.")});
            Click(p, QStringLiteral("cmdCancel"));
        });
        Click(d, QStringLiteral("cmdAdd"));
        Click(d, QStringLiteral("cmdCancel"));
    });
    click(QStringLiteral("btnOn"), -1);
    menu("Properties");
    EXPECT_TRUE(dialogs->AllGiven());
    EXPECT_EQ(window->Session().DescriptionText(), held);
}

// Save to XML goes through the one check every save makes: through a link
// it does not write over the form, nor over the project's code by its name.
TEST_F(ComposerProgramTest, SaveToXmlWritesOverNeitherTheFormNorTheProjectsCode)
{
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    const QString form = ReadText(path(QStringLiteral("Dimmer.ui")));
    WriteText(path(QStringLiteral("Dimmer_engine.cpp")), QStringLiteral("// the developer's engine code\n"));
    ASSERT_TRUE(QFile::link(QStringLiteral("Dimmer.ui"), path(QStringLiteral("desc.xml"))));
    const struct {
        const char* chosen;
        const char* what;
    } cases[] = {
        {"desc.xml", "it leads to the file of the panel's form"},
        {"Dimmer_engine.cpp", "it is the file of the project's code (Dimmer_engine.cpp)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(c.chosen)));
        menu("SaveXML");
        const QStringList messages = Messages(*prompts);
        ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.front().contains(QLatin1String(c.what))) << messages.front().toStdString();
        EXPECT_TRUE(window->Session().DescriptionPath().isEmpty());
    }
    EXPECT_EQ(ReadText(path(QStringLiteral("Dimmer.ui"))), form);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("desc.xml"))).isSymLink());
    EXPECT_EQ(ReadText(path(QStringLiteral("Dimmer_engine.cpp"))), QStringLiteral("// the developer's engine code\n"));
}

// A function library's descriptor the session loaded is a file of the
// project no save of the tool replaces: Save to XML onto it, by its name or
// through a hard link, is refused naming it, and it stays as it was.
TEST_F(ComposerProgramTest, SaveToXmlDoesNotWriteOverALoadedLibrarysDescriptor)
{
    const QDir sample(FixtureProjectFolder());
    for (const QString& name : sample.entryList(QDir::Files))
        WriteText(path(name), ReadText(sample.filePath(name)));
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueFiles({path(QStringLiteral("LevelFuncs.xml"))});
    menu("LoadFunction");
    ASSERT_EQ(window->Session().Libraries().size(), 1u);
    const QString descriptor = ReadText(path(QStringLiteral("LevelFuncs.xml")));
    const QByteArray named = QFile::encodeName(path(QStringLiteral("LevelFuncs.xml")));
    ASSERT_EQ(::link(named.constData(), QFile::encodeName(path(QStringLiteral("funcs.xml"))).constData()), 0);
    for (const char* chosen : {"LevelFuncs.xml", "funcs.xml"}) {
        SCOPED_TRACE(chosen);
        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(chosen)));
        menu("SaveXML");
        const QStringList messages = Messages(*prompts);
        ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.front().contains(QStringLiteral("the file of the function library's descriptor (LevelFuncs.xml)")))
            << messages.front().toStdString();
        EXPECT_TRUE(window->Session().DescriptionPath().isEmpty());
    }
    EXPECT_EQ(ReadText(path(QStringLiteral("LevelFuncs.xml"))), descriptor);
}

// A file Load Predefined Types read is a file of the project no save of the
// tool replaces, as RoutineComposer keeps it: Save to XML onto it is
// refused naming it, and it stays as it was.
TEST_F(ComposerProgramTest, SaveToXmlDoesNotWriteOverTheFileThePredefinedTypesCameFrom)
{
    const QString types = QStringLiteral("<Application><Types><Type><ID>1</ID><Name>Level</Name><Description/>"
                                         "<Symbolic>True</Symbolic><Kind>String</Kind><Length>3</Length></Type>"
                                         "</Types></Application>");
    WriteText(path(QStringLiteral("types.xml")), types);
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueFiles({path(QStringLiteral("types.xml"))});
    menu("LoadTypes");
    ASSERT_NE(window->Session().Application()->GetAppTypeByName(QStringLiteral("Level")), nullptr);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("types.xml")));
    menu("SaveXML");
    const QStringList messages = Messages(*prompts);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.front().contains(QStringLiteral("the loaded types (types.xml)"))) << messages.front().toStdString();
    EXPECT_TRUE(window->Session().DescriptionPath().isEmpty());
    EXPECT_EQ(ReadText(path(QStringLiteral("types.xml"))), types);
}

// Korrin's files name GUI objects and types by number: the number of a
// deleted last object or type is not proposed to the next new one, in the
// session nor after the description is saved and loaded again.
TEST_F(ComposerProgramTest, ADeletedObjectsOrTypesNumberIsNotGivenAgain)
{
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    const auto app = [this] { return window->Session().Application(); };
    // The Types dialog: New... each name given, then the last type deleted.
    const auto newTypes = [this](const QStringList& names, bool deleteLast) {
        expect([this, names, deleteLast](QDialog& d) {
            for (const QString& name : names) {
                defineType(name, QStringLiteral("String"), [](QDialog&) {});
                Click(d, QStringLiteral("cmdAdd"));
            }
            if (deleteLast) {
                auto* list = Child<QListWidget>(d, QStringLiteral("lstTypes"));
                list->setCurrentRow(list->count() - 1);
                Click(d, QStringLiteral("cmdDelete"));
            }
            Click(d, QStringLiteral("cmdClose"));
        });
        menu("Types");
    };
    // The control's Properties...: the number proposed for a new object,
    // and OK (or Delete Object, answered Yes).
    const auto properties = [this](const char* control, bool remove) {
        QString proposed;
        expect([&proposed, remove](QDialog& d) {
            proposed = Child<QLineEdit>(d, QStringLiteral("txtID"))->text();
            Click(d, remove ? QStringLiteral("cmdDeleteObject") : QStringLiteral("OKButton"));
        });
        prompts->Enqueue(MsgResult::Yes);
        click(QLatin1String(control), -1);
        menu("Properties");
        return proposed;
    };

    newTypes({QStringLiteral("Text"), QStringLiteral("Mode")}, true);
    newTypes({QStringLiteral("Kind")}, true);
    newTypes({QStringLiteral("Size")}, false);
    QStringList types;
    for (const auto& type : app()->Types())
        types << type->ID();
    EXPECT_EQ(types, (QStringList{"1", "4"}));
    EXPECT_EQ(properties("btnOn", false), QStringLiteral("1"));
    EXPECT_EQ(properties("lblLevel", false), QStringLiteral("2"));
    EXPECT_EQ(properties("lblLevel", true), QStringLiteral("2"));
    ASSERT_EQ(app()->GUIObjects(), 1);
    EXPECT_EQ(properties("lblLevel", false), QStringLiteral("3"));
    EXPECT_EQ(properties("lblLevel", true), QStringLiteral("3"));
    expect([](QDialog& d) {
        auto* list = Child<QListWidget>(d, QStringLiteral("lstTypes"));
        list->setCurrentRow(list->count() - 1);
        Click(d, QStringLiteral("cmdDelete"));
        Click(d, QStringLiteral("cmdClose"));
    });
    menu("Types");
    ASSERT_EQ(app()->AppTypes(), 1);

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("d.xml")));
    menu("SaveXML");
    ASSERT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('|')).toStdString();
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueText(path(QStringLiteral("d.xml")));
    menu("LoadXML");
    ASSERT_EQ(app()->GUIObjects(), 1);
    ASSERT_EQ(app()->AppTypes(), 1);
    EXPECT_EQ(properties("lblLevel", false), QStringLiteral("4"));
    newTypes({QStringLiteral("Mode")}, false);
    ASSERT_EQ(app()->AppTypes(), 2);
    EXPECT_EQ(app()->AppType(2)->ID(), QStringLiteral("5"));
}

TEST_F(ComposerProgramTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindow)
{
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    expect([](QDialog& d) {
        Click(d, QStringLiteral("cmdAdd"));
        Click(d, QStringLiteral("cmdClose"));
    });
    // New... opens the type dialog inside the types window.
    expect([](QDialog& d) { Click(d, QStringLiteral("OKButton")); });
    menu("Types");
    prompts->Enqueue(MsgResult::Cancel);
    menu("Exit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(Messages(*prompts), QStringList{"Save changes to the description?"});

    // Coming back to the window reads the form again when it changed.
    QString ui = ReadText(path(QStringLiteral("Dimmer.ui")));
    ui.replace(QLatin1String("name=\"btnOff\""), QLatin1String("name=\"btnStop\""));
    WriteText(path(QStringLiteral("Dimmer.ui")), ui);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.data(), &activate);
    EXPECT_NE(preview().Form()->GetControlByNameAndIndex(QStringLiteral("btnStop"), -1), nullptr);
    EXPECT_TRUE(preview().Select(QStringLiteral("btnStop"), -1));
}

TEST_F(ComposerProgramTest, TheToolbarShownByItsMenuItemGeneratesTheFixturePanelsCode)
{
    for (const char* name : {"appDimmer.xml", "LevelFuncs.xml", "LevelFuncs.cpp"})
        WriteText(path(QLatin1String(name)), ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(name)));
    QToolBar* bar = window->ToolBar();
    EXPECT_EQ(bar->objectName(), "PanelComposerToolBar");
    EXPECT_FALSE(bar->isVisible());
    QAction* toggle = window->MenuAction(QStringLiteral("TogglePanelComposer"));
    EXPECT_EQ(toggle->text(), "&Toggle PanelComposer toolbar");
    menu("TogglePanelComposer");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(toggle->isChecked());
    QStringList captions;
    for (QAction* action : bar->actions()) {
        captions << action->toolTip();
        EXPECT_EQ(QString(action->text()).remove(QLatin1Char('&')), action->toolTip());
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"Generate code", "Types...", "Load from XML...", "Save to XML...", "Properties...",
                                     "Load Predefined Types...", "Load Function Libraries..."}));

    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueFiles({path(QStringLiteral("LevelFuncs.xml"))});
    press(QStringLiteral("Load Function Libraries..."));
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
    press(QStringLiteral("Load from XML..."));
    ASSERT_EQ(window->windowTitle(), "PanelComposer - Dimmer.ui - appDimmer.xml");
    // The toolbar's Properties... is the menu's: it opens the selected
    // control's object.
    click(QStringLiteral("btnPreset"), 1);
    expect([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "GUI Object");
        Click(d, QStringLiteral("cmdCancel"));
    });
    press(QStringLiteral("Properties..."));
    EXPECT_TRUE(dialogs->AllGiven());

    prompts->Clear();
    press(QStringLiteral("Generate code"));
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    for (const char* name : {"Dimmer_engine.h", "Dimmer_engine.cpp", "clsUserApp.h", "clsUserApp.cpp", "clsImpFuncs.h",
                             "clsImpFuncs.cpp", "Dimmer_factory.cpp", "engine_sources.cmake"})
        EXPECT_EQ(ReadText(path(QLatin1String(name))),
                  ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(name)))
            << name;
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QLatin1String("Generated in ")));

    // The menu item hides the toolbar again; closing stores the setting.
    menu("TogglePanelComposer");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(toggle->isChecked());
    menu("Exit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(SettingsStore::Get(QStringLiteral("PanelComposer"), QStringLiteral("Settings"),
                                 QStringLiteral("DisplayOnConnect")),
              "0");
}

// A copy of the sample project opened in a new session, its description
// loaded and its function library not: the code generated again is the
// code that stands, the library's module still listed beside the calls of
// its routines.
TEST_F(ComposerProgramTest, ACopiedProjectGeneratedWithoutItsLibraryLoadedKeepsTheLibrarysModule)
{
    const QDir sample(FixtureProjectFolder());
    for (const QString& name : sample.entryList(QDir::Files))
        WriteText(path(name), ReadText(sample.filePath(name)));
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    menu("LoadXML");
    ASSERT_EQ(window->Session().Application()->ImpFuncs(), 2);
    ASSERT_TRUE(window->Session().Libraries().empty());
    prompts->Clear();
    menu("GenerateCode");
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    for (const QString& name : sample.entryList(QDir::Files))
        EXPECT_EQ(ReadText(path(name)), ReadText(sample.filePath(name))) << name.toStdString();
    EXPECT_TRUE(ReadText(path(QStringLiteral("engine_sources.cmake")))
                    .contains(QLatin1String("\n\t\"${CMAKE_CURRENT_LIST_DIR}/LevelFuncs.cpp\"\n")));
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QLatin1String("up to date")))
        << window->statusBar()->currentMessage().toStdString();
}

// A copy of the sample project opened and its code generated at once,
// before its description is loaded: No to saving a description first
// leaves the code without one, and the code generated before is replaced
// only after a question that says so. Yes (keep it) writes nothing; No
// generates the panel composed (nothing) with no description file.
TEST_F(ComposerProgramTest, GenerateCodeWithoutADescriptionAsksBeforeReplacingTheCodeGeneratedBefore)
{
    const QDir sample(FixtureProjectFolder());
    for (const QString& name : sample.entryList(QDir::Files))
        WriteText(path(name), ReadText(sample.filePath(name)));
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    ASSERT_EQ(window->Session().Application()->GUIObjects(), 0);

    prompts->Clear();
    prompts->Enqueue(MsgResult::No);  // no description saved first
    prompts->Enqueue(MsgResult::Yes); // the code generated before is kept
    menu("GenerateCode");
    const QStringList asked = Messages(*prompts);
    ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(asked.at(0), "Save the application to an XML file first?");
    const QString question = asked.at(1);
    EXPECT_TRUE(question.startsWith(QStringLiteral("No description is loaded: the code would name no description "
                                                   "file (\".\") and hold only what was composed since the project "
                                                   "was opened (0 GUI objects, 0 functions).\r\n")))
        << question.toStdString();
    // The files it would change: the form's code and the plug-in class,
    // which names the description file.
    for (const char* name : {"Dimmer_engine.h", "Dimmer_engine.cpp", "clsUserApp.cpp"})
        EXPECT_TRUE(question.contains(QLatin1String(name))) << name << "\n" << question.toStdString();
    EXPECT_EQ(prompts->Records().back().buttons, MsgButtons::YesNo);
    for (const QString& name : sample.entryList(QDir::Files))
        EXPECT_EQ(ReadText(path(name)), ReadText(sample.filePath(name))) << name.toStdString();
    EXPECT_FALSE(window->statusBar()->currentMessage().startsWith(QLatin1String("Generated in ")));

    // No: the user's choice, written as asked.
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    prompts->Enqueue(MsgResult::No);
    menu("GenerateCode");
    EXPECT_EQ(Messages(*prompts).size(), 2);
    EXPECT_TRUE(ReadText(path(QStringLiteral("clsUserApp.cpp")))
                    .contains(QLatin1String("FileBesideLibrary(&kUserAppAnchor, \".\");")));
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QLatin1String("Generated in ")));

    // Generated again as it stands, nothing is replaced: nothing is asked
    // beyond the offer to save a description.
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    menu("GenerateCode");
    EXPECT_EQ(Messages(*prompts), QStringList{"Save the application to an XML file first?"});
}

// Names that cannot be written into the generated code, met through the
// tool: a form file whose name holds a line break, and a form named like a
// type the generated code uses. Nothing is written.
TEST_F(ComposerProgramTest, GenerateCodeRefusesNamesThatCannotBeWrittenIntoTheCodeAndWritesNothing)
{
    const struct {
        const char* formFile;
        const char* formName;
        const char* reason;
    } cases[] = {
        {"Dim\nmer.ui", "Dimmer",
         "The form's file name \"Dim mer.ui\" cannot be written into the generated code: it holds a line break"},
        {"Dimmer.ui", "QString",
         "The form's name \"QString\" cannot name the form's class: it is a name the generated code uses."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formName);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString form = folder.filePath(QString::fromUtf8(c.formFile));
        WriteText(form, ReadText(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui"))
                            .replace(QStringLiteral("Dimmer</class>"), QLatin1String(c.formName) + QStringLiteral("</class>"))
                            .replace(QStringLiteral("name=\"Dimmer\""),
                                     QStringLiteral("name=\"%1\"").arg(QLatin1String(c.formName))));
        for (const char* name : {"appDimmer.xml", "LevelFuncs.xml", "LevelFuncs.cpp"})
            WriteText(folder.filePath(QLatin1String(name)),
                      ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(name)));
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        prompts->Clear();
        prompts->EnqueueText(form);
        menu("OpenProject");
        menu("TogglePanelComposer");
        prompts->EnqueueFiles({folder.filePath(QStringLiteral("LevelFuncs.xml"))});
        press(QStringLiteral("Load Function Libraries..."));
        prompts->EnqueueText(folder.filePath(QStringLiteral("appDimmer.xml")));
        prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
        press(QStringLiteral("Load from XML..."));
        ASSERT_EQ(window->Session().Application()->GUIObjects(), 7);
        prompts->Clear();
        press(QStringLiteral("Generate code"));
        const QStringList shown = Messages(*prompts);
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.first().contains(QLatin1String(c.reason))) << shown.first().toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
        menu("TogglePanelComposer");
    }
}


// What Korrin refuses or cannot tell apart is warned of where it is made
// and at Save to XML and Generate code, and taken all the same: a button of
// the control array copied in the designer (the copy keeps engName and
// engIndex), a description whose objects have an ID Korrin refuses or share
// a control, an ID typed into the GUI Object dialog.
TEST_F(ComposerProgramTest, TheDeveloperIsWarnedOfObjectIDsKorrinRefusesAndOfTwoControlsOrObjectsOfOneKey)
{
    QString form = ReadText(path(QStringLiteral("Dimmer.ui")));
    const QString last = QStringLiteral("  <widget class=\"QPushButton\" name=\"btnPreset_2\">");
    const qsizetype at = form.indexOf(last);
    ASSERT_GE(at, 0);
    const QString closing = QStringLiteral("  </widget>\n");
    const qsizetype end = form.indexOf(closing, at) + closing.size();
    QString copy = form.mid(at, end - at);
    copy.replace(QStringLiteral("name=\"btnPreset_2\""), QStringLiteral("name=\"btnPreset_3\""));
    copy.replace(QStringLiteral("<x>180</x>"), QStringLiteral("<x>260</x>"));
    form.insert(end, copy);
    WriteText(path(QStringLiteral("Copied.ui")), form);

    QString description = ReadText(FixtureProjectFolder() + QStringLiteral("/appDimmer.xml"));
    const QString on = QStringLiteral("<GUI_Object><Name>On</Name>");
    const qsizetype onAt = description.indexOf(on);
    ASSERT_GE(onAt, 0);
    QString onAgain = description.mid(onAt, description.indexOf(QStringLiteral("</GUI_Object>"), onAt) + 13 - onAt);
    ASSERT_TRUE(onAgain.contains(QStringLiteral("<ID>1</ID><Kind>")));
    onAgain.replace(QStringLiteral("<Name>On</Name>"), QStringLiteral("<Name>OnAgain</Name>"));
    onAgain.replace(QStringLiteral("<ID>1</ID><Kind>"), QStringLiteral("<ID>8</ID><Kind>"));
    description.replace(QStringLiteral("</GUI_Objects>"), onAgain + QStringLiteral("</GUI_Objects>"));
    const QString dial = QStringLiteral("<ENGName>sldLevel</ENGName><EngCtrlIndx>-1</EngCtrlIndx><ID>4</ID>");
    ASSERT_TRUE(description.contains(dial));
    description.replace(dial, QStringLiteral("<ENGName>sldLevel</ENGName><EngCtrlIndx>-1</EngCtrlIndx><ID>1500</ID>"));
    WriteText(path(QStringLiteral("Edited.xml")), description);

    const QString heading = QStringLiteral("Check the panel before Korrin reads it:\r\n");
    const auto idLine = [](const char* name, int id) {
        return QStringLiteral("The GUI object \"%1\" has the ID %2: Korrin reads a description only when every GUI "
                              "object's ID lies from 0 to 999.")
            .arg(QLatin1String(name))
            .arg(id);
    };
    const QString controls = QStringLiteral("The controls btnPreset_2 and btnPreset_3 of the form are all bound as "
                                            "btnPreset(2) (engName and engIndex): a GUI object stands for one "
                                            "control, and the panel would report them as one.");
    const QString objects = QStringLiteral("The GUI objects \"On\" (ID 1) and \"OnAgain\" (ID 8) are all bound to the "
                                           "control btnOn: only one of them stands for it in the panel.");

    // The form is read as the project opens, and again as the window comes
    // back from the designer: warned once.
    prompts->EnqueueText(path(QStringLiteral("Copied.ui")));
    menu("OpenProject");
    EXPECT_EQ(Messages(*prompts), QStringList{heading + controls});
    prompts->Clear();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.data(), &activate);
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();

    // The description brings an ID Korrin refuses and two objects of one
    // control.
    prompts->EnqueueText(path(QStringLiteral("Edited.xml")));
    menu("LoadXML");
    EXPECT_EQ(Messages(*prompts), QStringList{heading + idLine("Dial", 1500) + QStringLiteral("\r\n") + objects});
    ASSERT_EQ(window->Session().Application()->GUIObjects(), 8);

    // A number typed into the GUI Object dialog, taken with the warning.
    prompts->Clear();
    expect([](QDialog& d) {
        ASSERT_EQ(d.windowTitle(), "GUI Object");
        TypeInto(d, QStringLiteral("txtID"), QStringLiteral("2000"));
        Click(d, QStringLiteral("OKButton"));
    });
    popupProperties(QStringLiteral("btnOff"), -1);
    EXPECT_TRUE(dialogs->AllGiven());
    EXPECT_EQ(Messages(*prompts), QStringList{heading + idLine("Off", 2000)});
    EXPECT_EQ(window->Session().Application()->GUIObject(2)->ID(), 2000);

    // Save to XML lists all of it, and the save is made; Generate code
    // lists what it does not refuse itself (two objects of one control it
    // refuses, naming both).
    const QStringList ids{idLine("Off", 2000), idLine("Dial", 1500)};
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("appCopied.xml")));
    menu("SaveXML");
    EXPECT_EQ(Messages(*prompts), QStringList{heading + (ids + QStringList{controls, objects}).join(QStringLiteral("\r\n"))});
    EXPECT_TRUE(ReadText(path(QStringLiteral("appCopied.xml"))).contains(QStringLiteral("<ID>2000</ID>")));
    prompts->Clear();
    menu("GenerateCode");
    ASSERT_EQ(Messages(*prompts).size(), 2) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Messages(*prompts).front(), heading + (ids + QStringList{controls}).join(QStringLiteral("\r\n")));
    EXPECT_TRUE(Messages(*prompts).back().contains(QStringLiteral("for the GUI object On and for the GUI object OnAgain")))
        << Messages(*prompts).back().toStdString();
}

} // namespace
} // namespace korrin::panelcomposer::test
