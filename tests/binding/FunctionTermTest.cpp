// Function terms: labels, evaluation through NumberKit and the test
// plug-in, the FunctionInfo element, and terms whose library is not loaded.
#include "BindingTestSupport.h"

#include "CallText.h"

#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "model/repLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin::test {
namespace {

// Builds function terms over three variables of one chart and follows them through labelling,
// evaluation, saving, loading and cloning. Term assembles a term in memory from a library
// function, while Saved and Loaded turn terms into XML text and back. Loading finds variables by
// ID in the chart and libraries by name in the application, so a library has to be added with
// AddLibrary before a loaded term can bind to it. A term that can't bind keeps its references as
// text, which the later tests rely on.
class FunctionTermTest : public BindingFixture {
protected:
    void SetUp() override
    {
        // The base resets the chart hooks, so it must run before the chart and its variables are
        // made through them.
        BindingFixture::SetUp();
        chart = std::make_shared<repLSC>();
        // The chart needs its ID before Var creates variables for it, since a variable records the
        // ID of its chart.
        chart->SetID(QStringLiteral("ID6001"));
        a = Var(QStringLiteral("a"), QStringLiteral("2"));
        b = Var(QStringLiteral("b"), QStringLiteral("3"));
        c = Var(QStringLiteral("c"), QStringLiteral("4"));
    }

    std::shared_ptr<repVariable> Var(const QString& name, const QString& value)
    {
        // Created through the symbol table and not directly, so that a loaded term can find the
        // variable again by its ID.
        auto v = ChartHooks::Get().SymbolTable().GetNewVariable(*chart);
        v->SetName(name);
        v->SetValue(value);
        return v;
    }

    // Loads a descriptor into a new library and adds it to the application.
    std::shared_ptr<repFuncLib> AddLibrary(const QString& descriptor)
    {
        // The library is loaded first and added afterwards, so the application receives one that
        // already has its name and functions. The checks are not fatal because the method returns
        // a value; a failed load still returns the library.
        auto lib = std::make_shared<repFuncLib>();
        bool success = false;
        lib->LoadLibFromFile(descriptor, App(), success);
        EXPECT_TRUE(success) << descriptor.toStdString();
        EXPECT_TRUE(App().AddFuncLib(lib));
        return lib;
    }
    std::shared_ptr<repFuncLib> AddNumberKit()
    {
        // Reads the descriptor straight from the plug-in folder, so nothing is copied. A test can
        // call this again after deleting the library.
        return AddLibrary(QDir(PluginDir()).filePath(QStringLiteral("NumberKit.xml")));
    }

    static std::shared_ptr<repImpFunc> Function(const repFuncLib& lib, const QString& name)
    {
        // The name must exist in the library: the result is dereferenced in the very next check.
        auto f = lib.ImpFunc(lib.GetFuncIndxByName(name));
        EXPECT_EQ(f->Name(), name);
        return f;
    }

    static std::shared_ptr<repFunctionInfo> Term(const std::shared_ptr<repImpFunc>& f,
                                                 std::vector<std::shared_ptr<repVariable>> params)
    {
        // The function is set before the parameters because it brings the slot count with it: a
        // PowerOf term made with {} still has 2 slots. Parameters left out of the list stay unset,
        // which is how the tests make incomplete terms. Vector index 0 goes to slot 1.
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(f);
        for (std::size_t i = 0; i < params.size(); ++i)
            term->SetParam(static_cast<int>(i) + 1, params[i]);
        return term;
    }

    static QString Saved(const repFunctionInfo& term)
    {
        // The term's element is created by this document but not yet placed in it; without
        // appendChild the text would be empty.
        QDomDocument doc;
        doc.appendChild(term.SaveXML(doc));
        return xml::DocumentText(doc);
    }

    std::shared_ptr<repFunctionInfo> Loaded(const QString& text)
    {
        // Parses the text and loads it against the fixture's chart. LoadXML returns an empty
        // string on success and a message otherwise, hence the comparison with "".
        const xml::LoadResult r = xml::LoadText(text);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        auto term = std::make_shared<repFunctionInfo>();
        EXPECT_EQ(term->LoadXML(*chart, r.document.documentElement()), "");
        return term;
    }

    std::shared_ptr<repLSC> chart;
    // Set to 2, 3 and 4 for each test, so a label or result shows which variable it came from.
    std::shared_ptr<repVariable> a, b, c;
};

TEST_F(FunctionTermTest, LabelsByKind)
{
    auto lib = AddNumberKit();
    // A term starts as the identity without parameters; this already counts as consistent.
    repFunctionInfo fresh;
    EXPECT_EQ(fresh.FuncKind(), repFunctionInfo::kIdentity);
    EXPECT_EQ(fresh.Label(true), "Identity()");
    EXPECT_TRUE(fresh.IsConsistent());

    // A null p makes a term with no slots, so the same helper covers texts with and without an
    // argument.
    auto stringTerm = [](const QString& text, bool withParams, std::shared_ptr<repVariable> p) {
        auto t = std::make_shared<repFunctionInfo>();
        t->SetFuncKind(repFunctionInfo::kStringFunc);
        t->SetStringFunc(text);
        t->SetWithParams(withParams);
        t->SetParams(p ? 1 : 0);
        t->SetParam(1, p);
        return t;
    };
    auto identity = std::make_shared<repFunctionInfo>();
    identity->SetParams(1);
    identity->SetParam(1, a);
    auto other = std::make_shared<repFunctionInfo>();
    // A kind that is none of the three used here. Its label is empty, and it counts as consistent
    // since nothing in it is known to be missing.
    other->SetFuncKind(7);

    struct Case {
        std::shared_ptr<repFunctionInfo> term;
        QString symbolic, values;
        bool consistent;
    };
    // Label(true) shows variable names and Label(false) their values. A binary operator stands
    // between its operands, other functions take brackets. An unset slot shows a placeholder in
    // angle brackets in both forms and makes the term inconsistent: PowerOf with only a reads
    // "PowerOf(2,<Exp>)".
    const Case cases[] = {
        {stringTerm("Hello", false, nullptr), "Hello", "Hello", true},
        {stringTerm("Hello", true, a), "Hello(a)", "Hello(2)", true},
        {identity, "Identity(a)", "Identity(2)", true},
        {Term(Function(*lib, "+"), {a, b}), "a + b", "2 + 3", true},
        {Term(Function(*lib, "+"), {nullptr, b}), "<Num1> + b", "<Num1> + 3", false},
        {Term(Function(*lib, "PowerOf"), {a, b}), "PowerOf(a,b)", "PowerOf(2,3)", true},
        {Term(Function(*lib, "PowerOf"), {a}), "PowerOf(a,<Exp>)", "PowerOf(2,<Exp>)", false},
        {Term(Function(*lib, "RandomState1"), {}), "RandomState1()", "RandomState1()", true},
        {other, "", "", true},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(cs.term->Label(true), cs.symbolic);
        EXPECT_EQ(cs.term->Label(false), cs.values);
        EXPECT_EQ(cs.term->IsConsistent(), cs.consistent) << cs.symbolic.toStdString();
    }
    // No parameter was given, so the 2 can come only from the function.
    EXPECT_EQ(Term(Function(*lib, "PowerOf"), {})->Params(), 2);
}

// Runs each operation on text values, since variables hold text, and checks the text that comes
// back.
TEST_F(FunctionTermTest, TermsEvaluateThroughNumberKit)
{
    auto lib = AddNumberKit();
    struct Case {
        const char* function;
        const char* p1;
        const char* p2;
        const char* result;
    };
    // Results carry at most 15 significant digits without trailing zeros: the root of 2 rounds to
    // 1.41421356237310 and loses its last zero. 1e200 squared exceeds a double and gives "N/A", as
    // does the root of -8. Mod rounds its operands to whole numbers first: 7.5 becomes 8, so Mod 2
    // is 0, and 0.4 becomes 0, which can't divide. For RandomState2 the limits 0 and 100 are used
    // because their outcome is certain. Text that is empty or no number, "1,5" included, gives
    // "N/A".
    const Case cases[] = {
        {"+", "2", "3", "5"},
        {"*", "2.5", "4", "10"},
        {"-", "1", "3", "-2"},
        {"/", "1", "3", "0.333333333333333"},
        {"/", "1", "0", "N/A"},
        {"/", "0", "0", "N/A"},
        {"*", "1e200", "1e200", "N/A"},
        {"+", "1e19", "1e19", "2E+19"},
        {"PowerOf", "2", "10", "1024"},
        {"PowerOf", "2", "0.5", "1.4142135623731"},
        {"PowerOf", "-8", "0.5", "N/A"},
        {"Mod", "7", "3", "1"},
        {"Mod", "-7", "3", "-1"},
        {"Mod", "7.5", "2", "0"},
        {"Mod", "5", "0.4", "N/A"},
        {"RandomState2", "Off", "100", "Off"},
        {"RandomState2", "Off", "0", "On"},
        {"RandomState2", "on", "0", "On"},
        {"RandomState2", "On", "x", "N/A"},
        {"+", "abc", "1", "N/A"},
        {"+", "", "1", "N/A"},
        {"+", "1,5", "1", "N/A"},
    };
    for (const Case& cs : cases) {
        // The values change in place before each evaluation; a and b remain the same variables.
        a->SetValue(QString::fromLatin1(cs.p1));
        b->SetValue(QString::fromLatin1(cs.p2));
        EXPECT_EQ(Term(Function(*lib, cs.function), {a, b})->ApplyFunction(), cs.result)
            << cs.function << "(" << cs.p1 << ", " << cs.p2 << ")";
    }
    // The outcome is random, so only membership in the two states can be checked.
    const QString coin = Term(Function(*lib, "RandomState1"), {})->ApplyFunction();
    EXPECT_TRUE(coin == "On" || coin == "Off") << coin.toStdString();
    // A term with an unset parameter is not evaluated.
    EXPECT_EQ(Term(Function(*lib, "+"), {a})->ApplyFunction(), "N/A");
}

// No library is added in this test, so the results come from the term alone.
TEST_F(FunctionTermTest, StringAndIdentityTermsEvaluateWithoutALibrary)
{
    repFunctionInfo t;
    t.SetParams(1);
    t.SetParam(1, b);
    // The identity returns the value of its parameter, here b.
    EXPECT_EQ(t.ApplyFunction(), "3");
    t.SetFuncKind(repFunctionInfo::kStringFunc);
    t.SetStringFunc(QStringLiteral("Go"));
    EXPECT_EQ(t.ApplyFunction(), "Go");
    t.SetWithParams(true);
    // The parameter set before the change of kind is still there: switching from identity to text
    // keeps the slots, and with WithParams on, b's value appears in brackets.
    EXPECT_EQ(t.ApplyFunction(), "Go(3)");
    // A kind that names no function evaluates to an empty text, not to "N/A".
    t.SetFuncKind(0);
    EXPECT_EQ(t.ApplyFunction(), "");
}

TEST_F(FunctionTermTest, TheCallTextCarriesTheNameAndTheValues)
{
    // The copy is renamed Tools.so and lies beside its descriptor, which names it without a
    // folder.
    CopyPlugin(QStringLiteral("TestPlugin"), QStringLiteral("tools/Tools.so"));
    auto lib = AddLibrary(Write(QStringLiteral("tools/Tools.xml"),
                                Descriptor(QStringLiteral("Tools"), QStringLiteral("Tools.so"),
                                           QStringLiteral("clsFuncs"), {QStringLiteral("Echo"), QStringLiteral("Throw")})));
    // Markup characters must be escaped in the call text and come back unescaped from the plug-in.
    // The null value of b checks that an unset text still sends its element, so later parameters
    // keep their numbers.
    a->SetValue(QStringLiteral("x < y & z"));
    b->SetValue(QString());
    auto echo = Term(Function(*lib, "Echo"), {a, b});
    QDomDocument doc;
    doc.appendChild(echo->CreateXMLForGUIApp(doc));
    EXPECT_EQ(xml::DocumentText(doc), "<Function_Info><Func_Name>Echo</Func_Name><Param1>x &lt; y &amp; z</Param1>"
                                      "<Param2/></Function_Info>");
    // Echo returns five slots joined by bars: the value of a, then four empty ones, which leaves
    // four bars at the end.
    EXPECT_EQ(echo->ApplyFunction(), "x < y & z||||");
    EXPECT_EQ(Term(Function(*lib, "Throw"), {a, b})->ApplyFunction(), "N/A");

    // Every call text the program builds reads back with its values
    // exactly, or none is built and no call is made: a character no XML
    // can carry gives "N/A".
    const QString values[] = {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("a\r\nb\r"),
                              QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("a\x01" "b"),
                              QStringLiteral("\x1F"), QString(QChar(0xFFFE)), QString(QChar(0xD800))};
    // The first four values can be carried, the last four can't: two control characters, a
    // noncharacter and half of a surrogate pair. The carriage returns are the delicate ones,
    // because an XML parser turns a bare one into a line feed unless it is written as a character
    // reference. "\x01" is kept apart from "b" because the compiler would otherwise read both as
    // one hexadecimal escape.
    for (const QString& value : values) {
        a->SetValue(value);
        QDomDocument call;
        const QDomElement element = echo->CreateXMLForGUIApp(call);
        // The expectation comes from the same check for unwritable characters, so a null element
        // and a refused value have to coincide in both directions.
        const bool carried = xml::UnwritableCharacter(value).isEmpty();
        EXPECT_EQ(element.isNull(), !carried) << value.toStdString();
        if (element.isNull()) {
            // There is no call text, so evaluating the term has to answer "N/A" and not send a
            // mangled value.
            EXPECT_EQ(echo->ApplyFunction(), "N/A");
            continue;
        }
        call.appendChild(element);
        const std::optional<contract::FuncInfoType> read = contract::FunctionInfo(xml::DocumentText(call).toStdString());
        ASSERT_TRUE(read) << xml::DocumentText(call).toStdString();
        // Params is indexed by slot number, so slot 1 is Params[1].
        EXPECT_EQ(QString::fromStdString(read->Params[1]), value);
        EXPECT_EQ(echo->ApplyFunction(), value + QStringLiteral("||||"));
    }

    // A function without parameters sends its name alone.
    repFunctionInfo none;
    none.SetFuncKind(repFunctionInfo::kImpFunc);
    none.SetImpFunc(Function(*lib, "Echo"));
    // Set after the function, whose own count of 2 it replaces. In the other order the function
    // would bring its slots back.
    none.SetParams(0);
    QDomDocument bare;
    bare.appendChild(none.CreateXMLForGUIApp(bare));
    EXPECT_EQ(xml::DocumentText(bare), "<Function_Info><Func_Name>Echo</Func_Name></Function_Info>");
    EXPECT_EQ(none.Label(true), "Echo()");
}

TEST_F(FunctionTermTest, SavingAndLoadingKeepTheTerm)
{
    auto lib = AddNumberKit();
    ASSERT_EQ(lib->ID(), "ID9001");
    // Terms are saved with the IDs of their variables, not with names or values, so a renamed or
    // changed variable still matches.
    const QString ids = QStringLiteral("<Param1>%1</Param1><Param2>%2</Param2>").arg(a->ID()).arg(b->ID());

    auto plus = Term(Function(*lib, "+"), {a, b});
    // The function is saved by its number within the library, 2 for "+", next to the library's
    // name. Both are needed to find it again.
    EXPECT_EQ(Saved(*plus), "<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>NumberKit</FuncLib_Name>"
                            "<Implemented_Func>2</Implemented_Func><Parameters>"
                                + ids + "</Parameters></FunctionInfo>");
    // The number as a repository ID selects the same function.
    for (const QString& ref : {QStringLiteral("2"), QStringLiteral("ID9002")}) {
        auto loaded = Loaded("<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>NumberKit</FuncLib_Name>"
                             "<Implemented_Func>" + ref + "</Implemented_Func><Parameters>" + ids
                             + "</Parameters></FunctionInfo>");
        // The pointers must be equal: a loaded term refers to the library's own function object
        // and does not make one of its own.
        EXPECT_EQ(loaded->ImpFunc(), Function(*lib, "+")) << ref.toStdString();
        EXPECT_EQ(loaded->Params(), 2);
        EXPECT_EQ(loaded->Param(1), a);
        EXPECT_EQ(loaded->ApplyFunction(), "5");
    }

    // A text term saves its text and the WithParams flag in place of a library reference. The "<"
    // in the text checks escaping on the way out and back.
    repFunctionInfo text;
    text.SetFuncKind(repFunctionInfo::kStringFunc);
    text.SetStringFunc(QStringLiteral("a<b"));
    text.SetWithParams(true);
    text.SetParams(1);
    text.SetParam(1, c);
    const QString savedText = Saved(text);
    EXPECT_EQ(savedText, QStringLiteral("<FunctionInfo><Func_Kind>1</Func_Kind><String_Func>a&lt;b</String_Func>"
                                        "<With_Params>True</With_Params><Parameters><Param1>%1</Param1></Parameters>"
                                        "</FunctionInfo>")
                             .arg(c->ID()));
    auto textBack = Loaded(savedText);
    EXPECT_EQ(textBack->StringFunc(), "a<b");
    EXPECT_TRUE(textBack->WithParams());
    EXPECT_EQ(textBack->Label(true), "a<b(c)");

    repFunctionInfo identity;
    identity.SetParams(1);
    identity.SetParam(1, a);
    EXPECT_EQ(Saved(identity), QStringLiteral("<FunctionInfo><Func_Kind>2</Func_Kind><Parameters><Param1>%1</Param1>"
                                              "</Parameters></FunctionInfo>")
                                   .arg(a->ID()));
    // A function without parameters still writes an empty Parameters element.
    EXPECT_EQ(Saved(*Term(Function(*lib, "RandomState1"), {})),
              "<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>NumberKit</FuncLib_Name>"
              "<Implemented_Func>7</Implemented_Func><Parameters/></FunctionInfo>");

    // A gap leaves its slot unset; Param6 is beyond the five slots.
    auto gap = Loaded(QStringLiteral("<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>NumberKit</FuncLib_Name>"
                                     "<Implemented_Func>1</Implemented_Func><Parameters><Param1>%1</Param1>"
                                     "<Param3>%2</Param3><Param6>%2</Param6></Parameters></FunctionInfo>")
                          .arg(a->ID())
                          .arg(b->ID()));
    // The count follows the highest usable slot, 3, and not the number of entries; Param6 is
    // ignored.
    EXPECT_EQ(gap->Params(), 3);
    EXPECT_FALSE(gap->Param(2));
    EXPECT_EQ(gap->Param(3), b);
    EXPECT_FALSE(gap->IsConsistent());
    // The slot count from the file outweighs the function's own count of 2, so a third argument is
    // shown. The empty middle slot takes the function's placeholder for its second parameter.
    EXPECT_EQ(gap->Label(true), "PowerOf(a,<Exp>,b)");
    EXPECT_EQ(gap->ApplyFunction(), "N/A");
    // The unset slot is written empty and reads back unset.
    auto gapBack = Loaded(Saved(*gap));
    // The empty element for slot 2 is what keeps b in slot 3 on the way back.
    EXPECT_EQ(gapBack->Params(), 3);
    EXPECT_FALSE(gapBack->Param(2));

    // A parameter naming no variable of the chart (the specification was
    // opened without it) stays unset but keeps its ID for the next save;
    // a copy keeps it too, and setting the slot drops it.
    auto unresolved = Loaded(QStringLiteral("<FunctionInfo><Func_Kind>2</Func_Kind><Parameters>"
                                            "<Param1>9876</Param1></Parameters></FunctionInfo>"));
    EXPECT_FALSE(unresolved->Param(1));
    // The raw ID stays available beside the unset slot, so opening and saving a specification
    // without its chart loses nothing.
    EXPECT_EQ(unresolved->ParamRef(1), "9876");
    const QString keptRef = "<FunctionInfo><Func_Kind>2</Func_Kind><Parameters><Param1>9876</Param1>"
                            "</Parameters></FunctionInfo>";
    EXPECT_EQ(Saved(*unresolved), keptRef);
    EXPECT_EQ(Saved(*unresolved->Clone(*chart)), keptRef);
    // Once a real variable fills the slot, the old ID must go, or the next save could write the
    // wrong one.
    unresolved->SetParam(1, a);
    EXPECT_EQ(unresolved->ParamRef(1), "");
    EXPECT_EQ(Saved(*unresolved), QStringLiteral("<FunctionInfo><Func_Kind>2</Func_Kind><Parameters><Param1>%1"
                                                 "</Param1></Parameters></FunctionInfo>")
                                      .arg(a->ID()));

    // An unreadable kind leaves the term as it was.
    const xml::LoadResult bad = xml::LoadText(QStringLiteral("<FunctionInfo><Func_Kind>x</Func_Kind></FunctionInfo>"));
    // LoadXML reports the error through its return value, and the label afterwards shows that
    // function and parameters are unchanged.
    EXPECT_FALSE(plus->LoadXML(*chart, bad.document.documentElement()).isEmpty());
    EXPECT_EQ(plus->Label(true), "a + b");
}

TEST_F(FunctionTermTest, WithoutFuncLibNameATermCallsTheApplicationsOwnLibrary)
{
    // The description's own functions form the library "GUIApp"; a term
    // without FuncLib_Name finds its function there.
    const QDomDocument description = xml::LoadText(Description(1)).document;
    // Only the description is loaded into the model; no GUI plug-in is started.
    ASSERT_EQ(App().LoadFromXML(description), "");
    ASSERT_TRUE(App().GUIFuncLib());
    auto term = Loaded(QStringLiteral("<FunctionInfo><Func_Kind>3</Func_Kind><Implemented_Func>1</Implemented_Func>"
                                      "<Parameters><Param1>%1</Param1><Param2>%2</Param2></Parameters></FunctionInfo>")
                           .arg(a->ID())
                           .arg(b->ID()));
    ASSERT_TRUE(term->ImpFunc());
    EXPECT_EQ(term->ImpFunc()->FuncLib(), App().GUIFuncLib());
    // Add is marked as a binary operator in the description, hence the infix form.
    EXPECT_EQ(term->Label(true), "a Add b");
    // Finding the function needs just the description, while calling it needs the running
    // application. A term can therefore be bound and well labelled and still answer "N/A".
    EXPECT_EQ(term->ApplyFunction(), "N/A") << "no application is loaded";
}

TEST_F(FunctionTermTest, ATermWhoseLibraryIsNotLoadedKeepsItsReference)
{
    // Written exactly as SaveXML lays it out, so that later checks can compare whole texts.
    const QString text = QStringLiteral("<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>NumberKit</FuncLib_Name>"
                                        "<Implemented_Func>ID9002</Implemented_Func><Parameters><Param1>%1</Param1>"
                                        "<Param2>%2</Param2></Parameters></FunctionInfo>")
                             .arg(a->ID())
                             .arg(b->ID());
    auto term = Loaded(text);
    EXPECT_FALSE(term->ImpFunc());
    EXPECT_EQ(term->FuncLibRef(), "NumberKit");
    EXPECT_EQ(term->FuncRef(), "ID9002");
    // With no function to ask, the label is put together from the stored library name and function
    // reference. The variables are resolved independently and appear by name.
    EXPECT_EQ(term->Label(true), "NumberKit:ID9002(a,b)");
    EXPECT_EQ(term->ApplyFunction(), "N/A");
    // The reference is saved as it was read, "ID9002" and not the number 2.
    EXPECT_EQ(Saved(*term), text);
    EXPECT_EQ(Saved(*term->Clone(*chart)), text);

    // A function number the library lacks is kept the same way.
    auto lib = AddNumberKit();
    // The library is there now, but no function has the number 42, so this term stays unbound
    // while the one above can bind.
    auto missing = Loaded(QString(text).replace(QStringLiteral("ID9002"), QStringLiteral("42")));
    EXPECT_FALSE(missing->ImpFunc());
    EXPECT_EQ(missing->Label(false), "NumberKit:42(2,3)");
    EXPECT_EQ(missing->ApplyFunction(), "N/A");

    // Once the library is loaded the term binds.
    EXPECT_EQ(term->ImpFunc(), Function(*lib, "+"));
    EXPECT_EQ(term->Label(true), "a + b");
    EXPECT_EQ(term->ApplyFunction(), "5");

    // Unloading the library unbinds it again; it keeps its label and its
    // reference, and binds to the library loaded anew.
    App().DeleteFuncLib(*lib);
    lib.reset();
    EXPECT_FALSE(term->ImpFunc());
    EXPECT_EQ(term->ApplyFunction(), "N/A");
    // Having been bound once, the term keeps the readable label and does not fall back to
    // "NumberKit:ID9002(a,b)".
    EXPECT_EQ(term->Label(true), "a + b");
    EXPECT_EQ(Saved(*term), text);
    // The return value can be dropped because the application holds the library. The term then
    // binds to the new object without further steps.
    AddNumberKit();
    EXPECT_EQ(term->ApplyFunction(), "5");
}

TEST_F(FunctionTermTest, VariablesAreComparedByIDAndCloned)
{
    auto lib = AddNumberKit();
    auto term = Term(Function(*lib, "PowerOf"), {a, b});

    // A separate variable object that shares only its ID with a and names another chart. It counts
    // as used, so neither the object's address nor its chart takes part in the comparison.
    repVariable sameID;
    sameID.SetID(a->ID());
    sameID.SetLSCID(QStringLiteral("ID6099"));
    EXPECT_TRUE(term->UsesVariable(sameID));
    EXPECT_FALSE(term->UsesVariable(*c));

    // Replaces each slot found for a with c: PowerOf(a,b) becomes PowerOf(c,b), and b is left
    // alone.
    term->ReplaceVar(*a, c);
    EXPECT_EQ(term->Param(1), c);
    EXPECT_EQ(term->Label(true), "PowerOf(c,b)");

    // The target chart has its own ID and no variables yet, so whatever the copy refers to there
    // was brought in by Clone.
    auto target = std::make_shared<repLSC>();
    target->SetID(QStringLiteral("ID6002"));
    auto copy = term->Clone(*target);
    // The function is shared between both terms; only the variables are made anew for the target
    // chart.
    EXPECT_EQ(copy->ImpFunc(), term->ImpFunc());
    EXPECT_EQ(copy->Params(), 2);
    // Fatal, because the checks below dereference both parameters.
    ASSERT_TRUE(copy->Param(1) && copy->Param(2));
    EXPECT_EQ(copy->Param(1)->LSCID(), "ID6002");
    // The copied variables keep their IDs and differ from the originals by their chart, so a
    // variable is identified by chart and ID together.
    EXPECT_EQ(copy->Param(1)->ID(), c->ID());
    EXPECT_EQ(copy->Param(2)->ID(), b->ID());
    // The copy's variable is the one registered for the target chart, not a loose duplicate, so
    // later lookups by ID there reach the same object.
    EXPECT_EQ(ChartHooks::Get().SymbolTable().GetVariableByID(*target, b->ID()), copy->Param(2));
}

} // namespace
} // namespace korrin::test
