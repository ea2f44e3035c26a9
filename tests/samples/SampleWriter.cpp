// Writes the sample workspaces with the program's own writers: each panel
// is opened as the application, a use case of charts is built on its
// objects, and the specification and the workspace are saved. Run once,
// when the samples change, with KORRIN_SAMPLES_OUT naming the source tree's
// samples/ folder:
//   KORRIN_SAMPLES_OUT=$PWD/build/samples build/bin/samples_tests --gtest_filter=SampleWriter.*
// Without it the test is skipped. A sample with function libraries names
// their descriptors relative to its folder (../../plugins/), so write into
// build/samples/ and copy the result back to samples/.
#include "ExplorerFixture.h"

#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repProperty.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "core/mgrOptionsMgr.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/clsFileCommands.h"

namespace korrin::test {
namespace {

// A property message: from the user (from = 0) to object `to`, or the system
// changing object `to`, shown to the user (from > 0) or to the Env (from =
// -1). Objects are numbered as in the panel's description file.
// With `function`, the value is that implemented function ("Library.Name",
// "GUIApp" for the panel's own) of the constant arguments.
struct M {
    int from, to, prop;
    const char* value;
    const char* function = nullptr;
    std::vector<const char*> arguments = {};
};
// A hot condition: object's property equals the value.
struct K {
    int object, prop;
    const char* value;
};
// A chart: its prechart (universal charts only) and main chart.
struct C {
    const char* name;
    bool existential;
    std::vector<M> pre, main;
    std::vector<K> conditions = {};
};
// A sample: its panel and its use case.
// A sample: its panel, its use case and the function libraries its
// extension loads (descriptors relative to the sample's folder).
struct S {
    const char* title;
    const char* useCase;
    std::vector<C> charts;
    std::vector<const char*> libraries = {};
};

class SampleWriter : public ExplorerFixture {};

// The samples' checker options, whatever PATH holds where they are written:
// "CMU - PC" chosen, which the scripts below the program's folder answer
// with the program's own checker; smart play-out off until the user turns
// it on. The folders of the checkers on another computer stay as the
// samples have always held them.
void SetSampleCheckerOptions(clsOptions& options)
{
    options.SetMCCmuUnix(false);
    options.SetMCCmuPC(true);
    options.SetMCTLVUnix(false);
    options.SetMCTLVPC(false);
    options.SetMCNuSMVPC(false);
    options.SetPlayOutModelCheck(false);
    options.SetCMUUnixLocation(QStringLiteral("I:\\TOOLS\\SMV\\"));
    options.SetCMUPCLocation(QStringLiteral(".\\TOOLS\\SMV\\"));
    options.SetTLVUnixLocation(QStringLiteral("I:\\TOOLS\\TLV\\"));
    options.SetTLVPCLocation(QStringLiteral(".\\TOOLS\\TLV\\"));
    options.SetNuSMVPCLocation(QStringLiteral(".\\TOOLS\\NuSMV\\"));
}

std::shared_ptr<repInstance> InstOf(repLSC& lsc, int n)
{
    const QString id = n == 0    ? QStringLiteral("ID0001")
                       : n == -1 ? QStringLiteral("ID0002")
                                 : QStringLiteral("ID%1").arg(1000 + n);
    if (auto instance = lsc.GetInstanceByAppObjID(id))
        return instance;
    return lsc.AddNewInstance(id, 0);
}

void AddCond(repLSC& lsc, const K& k)
{
    auto inst = InstOf(lsc, k.object);
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(inst->AppObject());
    section->SetAppProperty(inst->AppObject()->GetPropertyByID(k.prop));
    section->SetOperator(repCondSection::kOpEqual);
    section->SetValue(QString::fromLatin1(k.value));
    auto expression = std::make_shared<repCondExpression>();
    expression->AddSection(section);
    auto condition = std::make_shared<repCondition>();
    condition->SetRootLSC(&lsc);
    condition->SetDisplayOrder(lsc.GetNextDisplayOrder());
    condition->SetTemperature(Temperature::Hot);
    condition->SetForbidden(false);
    condition->SetForbiddenLevel(ForbiddenLevel::ThisElement);
    condition->SetForbiddenScope(ForbiddenScope::Chart);
    condition->SetExpression(expression);
    condition->SetID(lsc.GetNewElemID());
    condition->SetPosition(lsc.GetNextPosition(LSCKind::Condition));
    condition->AddInstance(inst);
    lsc.AddElement(condition, true);
}

void AddMsg(repLSC& lsc, const M& m)
{
    // The system's action: the object shows its new value to the user.
    auto from = m.from == 0 ? InstOf(lsc, 0) : InstOf(lsc, m.to);
    auto to = m.from == 0 ? InstOf(lsc, m.to) : InstOf(lsc, m.from == -1 ? -1 : 0);
    auto object = m.from == 0 ? to : from;
    auto property = object->AppObject()->GetPropertyByID(m.prop);
    ASSERT_TRUE(property) << m.to << "/" << m.prop;
    auto message = std::make_shared<repMessage>();
    message->InitSelf(lsc, repMessage::kPropertyChange, from, to, property, QString::fromLatin1(m.value));
    repSymbolTable& table = Singletons::Get<repRepository>().Specification()->SymbolTable();
    auto var = table.GetNewVariable(lsc);
    var->SetValue(QString::fromLatin1(m.value));
    message->SetVariable(var);
    if (m.function) {
        const QStringList name = QString::fromLatin1(m.function).split(QLatin1Char('.'));
        const auto app = Singletons::Get<repRepository>().Application();
        const auto library = name[0] == QLatin1String("GUIApp") ? app->GUIFuncLib() : app->GetFuncLibByName(name[0]);
        ASSERT_TRUE(library) << m.function;
        std::shared_ptr<repImpFunc> function;
        for (int i = 1; i <= library->ImpFuncs(); ++i)
            if (library->ImpFunc(i)->Name() == name[1])
                function = library->ImpFunc(i);
        ASSERT_TRUE(function) << m.function;
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(function);
        term->SetWithParams(!m.arguments.empty());
        int slot = 0;
        for (const char* argument : m.arguments) {
            auto parameter = table.GetNewVariable(lsc);
            parameter->SetValue(QString::fromLatin1(argument));
            parameter->SetIsConstant(true);
            term->SetParam(++slot, parameter);
        }
        message->SetFuncInfo(term);
    }
    lsc.AddElement(message, true);
}

TEST_F(SampleWriter, WritesEverySample)
{
    const QString root = qEnvironmentVariable("KORRIN_SAMPLES_OUT");
    if (root.isEmpty())
        GTEST_SKIP() << "KORRIN_SAMPLES_OUT names no folder";
    const std::vector<S> samples = {
        {"SpeedKeeper", "Cruise control", {
            {"Switching on shows the speed", false, {{0, 2, 1, "On"}}, {{2, 1, 1, "50"}}},
            {"Braking stops the car", false, {{0, 3, 1, "Click"}}, {{3, 1, 1, "0"}}},
            {"Gas speeds up", true, {}, {{0, 4, 1, "Click"}, {4, 1, 1, "60"}}}}},
        {"OvenShop", "Baking", {
            {"The main switch turns the light on", false, {{0, 1, 1, "On"}}, {{1, 2, 1, "On"}}},
            {"A station set to High raises its thermometer", false, {{0, 4, 1, "High"}}, {{4, 7, 1, "200"}, {4, 10, 1, "Red"}}},
            {"The switch goes off", false, {{0, 1, 1, "Off"}}, {{1, 2, 1, "Off"}}},
            // Two results in either order; once the lamp is red, the next
            // chart asks for the thermometer at 100.
            {"Station 2 heats and shows red", false, {{0, 5, 1, "High"}}, {{-1, 11, 1, "Red"}, {5, 8, 1, "100"}}},
            {"Red only when hot", false, {{-1, 11, 1, "Red"}}, {}, {{8, 1, "100"}}},
            {"Warming up a station", true, {}, {{0, 1, 1, "On"}, {1, 2, 1, "On"}, {0, 5, 1, "Med"}, {5, 8, 1, "120"}}}}},
        {"LineDialer", "Telephone network", {
            {"Dialling shows the digit", false, {{0, 1, 4, "5"}}, {{1, 5, 3, "5"}}},
            {"Calling lights the channel", false, {{0, 1, 3, "Call"}}, {{1, 5, 2, "Green"}, {5, 2, 2, "Ringing"}}},
            {"Hanging up frees the channel", false, {{0, 1, 3, "Hang"}}, {{1, 5, 2, "White"}}},
            {"A call is answered", true, {}, {{0, 1, 3, "Call"}, {1, 5, 2, "Green"}, {0, 2, 3, "Answer"}, {2, 5, 2, "Blue"}}}}},
        {"BlendStation", "A game on the board", {
            {"Start begins the game", false, {{0, 1, 1, "Click"}}, {{1, 2, 1, "Your move"}}},
            {"A square takes a mark", false, {{0, 3, 1, "Click"}}, {{3, 2, 1, "X played"}}},
            {"The first move", true, {}, {{0, 1, 1, "Click"}, {1, 2, 1, "Your move"}, {0, 7, 1, "Click"}, {7, 2, 1, "X played"}}}}},
        {"StateToy", "An automaton", {
            {"A one moves to q1", false, {{0, 2, 1, "1"}}, {{2, 1, 1, "q1"}, {2, 3, 1, "True"}}},
            {"A zero moves to q0", false, {{0, 2, 1, "0"}}, {{2, 1, 1, "q0"}, {2, 3, 1, "False"}}},
            {"Accepting 10", true, {}, {{0, 2, 1, "1"}, {2, 3, 1, "True"}, {0, 2, 1, "0"}, {2, 3, 1, "False"}}}}},
        {"Reckoner", "Calculator", {
            {"The switch powers the calculator", false, {{0, 10, 1, "On"}}, {{10, 9, 1, "On"}, {10, 2, 3, "On"}}},
            {"Switching off darkens it", false, {{0, 10, 1, "Off"}}, {{10, 9, 1, "Off"}, {10, 2, 3, "Off"}}},
            {"Clear shows zero", false, {{0, 3, 1, "Click"}}, {{3, 2, 1, "0"}}},
            {"A key appends its digit", false, {{0, 1, 1, "3"}},
             {{1, 2, 1, "123", "GUIApp.ComputeDisplay", {"12", "3"}}}},
            {"The slider places the circle", false, {{0, 12, 1, "50"}},
             {{12, 11, 1, "50", "ShapeKit.Dist", {"0", "0", "30", "40"}},
              {12, 11, 3, "1", "AngleKit.Cos", {"0"}}}},
            {"Typing a seven", true, {}, {{0, 10, 1, "On"}, {10, 2, 3, "On"}, {0, 1, 1, "7"}, {1, 2, 1, "7"}}}},
         {"../../plugins/ShapeKit.xml", "../../plugins/AngleKit.xml"}},
        {"Handset", "Mobile telephone", {
            {"Power shows the time", false, {{0, 8, 1, "Click"}}, {{8, 2, 6, "Time"}}},
            {"Send rings out", false, {{0, 6, 1, "Click"}}, {{6, 5, 1, "Out"}, {6, 2, 6, "Number"}}},
            {"End falls silent", false, {{0, 7, 1, "Click"}}, {{7, 5, 1, "Silent"}}},
            {"Opening the cover to dial", true, {}, {{0, 3, 1, "Open"}, {3, 2, 6, "Number"}, {0, 1, 1, "5"}, {1, 2, 4, "5"}}}}},
    };
    for (const S& s : samples) {
        SCOPED_TRACE(s.title);
        Singletons::Release();
        tree = std::make_unique<QTreeWidget>();
        explorer().InitBrowser(tree.get());
        const QString dir = root + "/" + s.title;
        QDir().mkpath(dir);
        QDir::setCurrent(dir);
        clsFileCommands files;
        files.SetViewUserApplication([] {});
        ASSERT_TRUE(files.OpenGUIApplication(QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QString(s.title) + ".so")));
        for (const char* descriptor : s.libraries) {
            auto library = std::make_shared<repFuncLib>();
            bool loaded = false;
            library->LoadLibFromFile(QString::fromLatin1(descriptor), *app(), loaded);
            ASSERT_TRUE(loaded) << descriptor;
            app()->AddFuncLib(library);
        }
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 100));
        useCase->SetName(QString::fromLatin1(s.useCase));
        spec()->AddUseCase(useCase);
        int n = 100;
        for (const C& c : s.charts) {
            auto lsc = std::make_shared<repLSC>();
            if (c.existential)
                lsc->SetMode(repLSC::kExistential);
            lsc->InitSelf(++n);
            lsc->SetName(QString::fromLatin1(c.name));
            useCase->AddLSC(lsc);
            if (!c.existential) {
                lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
                lsc->Cursor()->SetDisplayOrder(lsc->PreChart()->ChartEnd()->DisplayOrder());
                for (const M& m : c.pre)
                    AddMsg(*lsc, m);
                lsc->Cursor()->SetPositionKind(clsCursor::kMainEnd);
            }
            for (const M& m : c.main)
                AddMsg(*lsc, m);
            for (const K& k : c.conditions)
                AddCond(*lsc, k);
        }
        explorer().SetLastNodeID(200);
        if (!s.libraries.empty()) {
            ASSERT_TRUE(files.SaveExtensionFile(dir + "/" + s.title + ".ext"));
        }
        ASSERT_TRUE(files.SaveSpecificationFile(dir + "/" + s.title + ".xml"));
        SetSampleCheckerOptions(Singletons::Get<mgrOptionsMgr>().Options());
        ASSERT_TRUE(Singletons::Get<mgrWorkspaceMgr>().SaveWorkspaceFile(dir + "/" + s.title + ".ews"));
        EXPECT_TRUE(prompts->Records().empty());
    }
}

} // namespace
} // namespace korrin::test
