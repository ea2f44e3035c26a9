// The one index of what names an application item reads the references out
// of what the writers write: every element a writer writes is either read as
// a reference or listed as naming no application item, so a new element is
// classified on purpose; every reference written is found, with the owner a
// property's reader gives it; and the holders that joined are all read.
// Between questions it keeps each part of the work: a reference changed in
// place in the model is seen by the next question, which reads that part
// alone and answers what reading the whole work afresh answers.
#include "IndexLines.h"
#include "SpecTestSupport.h"

#include "PrintTexts.h"

#include "application/repMethod.h"
#include "application/repUser.h"
#include "core/ItemDigest.h"
#include "core/ItemHolders.h"
#include "model/ItemIndex.h"
#include "model/ReferenceDigest.h"
#include "model/repMethodInfo.h"
#include "model/repAbsInstance.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repType.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"

#include <QDomDocument>
#include <QSet>

namespace korrin::test {
namespace {

class ItemIndexTest : public SpecFixture {
protected:
    // A specification holding every kind of element the program writes,
    // with every kind of reference: the rich chart, a chart with a method
    // call, a property assignment, a function assignment, a property
    // section with a function term and a random choice, a default
    // assumption with a property section, a jump start and a scenario
    // record; and a run with a property change and a method call.
    void BuildWork()
    {
        auto method = std::make_shared<repMethod>();
        method->SetID(4);
        method->SetName(QStringLiteral("Bake"));
        method->SetParams(1);
        method->SetParamName(1, QStringLiteral("minutes"));
        m_oven->AddMethod(method);

        auto useCase = NewUseCase(1, QStringLiteral("Everything"));
        useCase->AddLSC(RichChart());
        auto calls = NumberedChart(4);
        calls->SetName(QStringLiteral("Calls"));
        auto user = Inst(*calls, kUserID);
        auto oven = Inst(*calls, "ID1001");
        auto lamp = Inst(*calls, "ID1002");

        auto call = std::make_shared<repMethodInfo>();
        call->SetAppObject(m_oven);
        call->SetMethod(method);
        call->SetParam(1, Var("3", "Minutes", calls.get()));
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*calls, repMessage::kMethodCall, user, oven, nullptr, QString());
        message->SetMethodInfo(call);
        calls->AddElement(message, true);

        auto set = Assign(*calls, lamp, "1");
        set->SetAssignmentKind(repAssignment::kProperty);
        set->SetAppObject(m_lamp);
        set->SetAppProperty(m_lamp->GetPropertyByID(1));
        auto computed = Assign(*calls, oven, "2");
        computed->SetAssignmentKind(repAssignment::kFunction);
        computed->SetFuncInfo(LibraryTerm(*calls));

        auto property = PropSection(m_oven, 1, 1, QStringLiteral("5"));
        property->SetRHSVariable(Var("5", "Limit", calls.get()));
        property->SetFunctionInfo(LibraryTerm(*calls));
        auto choice = Section(repCondSection::kRandomChoice, QStringLiteral("1"));
        choice->SetSelectProbability(50);
        auto time = Section(repCondSection::kTime, QStringLiteral("3"));
        time->SetLHSVariable(Var("0", "Since", calls.get()));
        auto condition = Cond(*calls, {oven, lamp}, QStringLiteral("warm"));
        condition->SetExpression(Expr({property, choice, time}));
        useCase->AddLSC(calls);
        m_spec->AddUseCase(useCase);

        auto assumption = SpecAssumption(9);
        assumption->SetExpression(Expr({PropSection(m_lamp, 1, 1, QStringLiteral("On"))}));
        m_spec->AddInitConf(NewJumpStart(12, QStringLiteral("40"), false));
        m_spec->AddScenarioRec(NewRecord(13, QStringLiteral("Morning")));

        m_run.SetName(QStringLiteral("Night"));
        auto change = std::make_shared<clsRunEvent>();
        change->SetFromObj(Singletons::Get<repRepository>().User());
        change->SetToObj(m_oven);
        change->SetToProperty(m_oven->GetPropertyByID(2));
        change->SetValue(QStringLiteral("On"));
        m_run.AddRunEvent(change);
        auto bake = std::make_shared<clsRunEvent>();
        bake->SetFromObj(m_lamp);
        bake->SetToObj(m_oven);
        bake->SetMethod(method);
        bake->SetParamValue(1, QStringLiteral("3"));
        m_run.AddRunEvent(bake);
    }

    // A term of function 2 of the library Geo, read as a file names it.
    static std::shared_ptr<repFunctionInfo> LibraryTerm(const repLSC& chart)
    {
        auto term = std::make_shared<repFunctionInfo>();
        EXPECT_EQ(term->LoadXML(chart, Parse(QStringLiteral("<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>Geo"
                                                            "</FuncLib_Name><Implemented_Func>2</Implemented_Func>"
                                                            "<Parameters/></FunctionInfo>"))),
                  QString());
        return term;
    }

    // What the specification's and the run's files hold, their records of
    // names included.
    std::vector<QDomElement> Written(QDomDocument& doc)
    {
        QDomDocument run;
        run.setContent(m_run.FileText());
        return {m_spec->SaveFileXML(doc, *Singletons::Get<repRepository>().Application(), QStringLiteral("ID6004")),
                doc.importNode(run.documentElement(), true).toElement()};
    }

    static void Paths(const QDomElement& element, QSet<QString>& paths)
    {
        for (const QDomElement& child : xml::ChildElements(element)) {
            paths.insert(element.tagName() + QLatin1Char('/') + child.tagName());
            Paths(child, paths);
        }
    }

    // The text of each reference element, as "parent/element=text".
    static void References(const QDomElement& element, const QStringList& listed, QStringList& out)
    {
        for (const QDomElement& child : xml::ChildElements(element)) {
            const QString path = element.tagName() + QLatin1Char('/') + child.tagName();
            if (listed.contains(path) && !child.text().trimmed().isEmpty())
                out << path + QLatin1Char('=') + child.text().trimmed();
            References(child, listed, out);
        }
    }

    clsRun m_run;
};

TEST_F(ItemIndexTest, EveryElementTheWritersWriteIsReadAsAReferenceOrListedAsNamingNone)
{
    BuildWork();
    QDomDocument doc;
    QSet<QString> paths;
    for (const QDomElement& root : Written(doc))
        Paths(root, paths);
    const QStringList references = ItemIndex::ReferenceElements();
    const QStringList plain = ItemIndex::PlainElements();
    QStringList unlisted;
    for (const QString& path : paths)
        if (!references.contains(path) && !plain.contains(path))
            unlisted << path;
    unlisted.sort();
    EXPECT_EQ(unlisted, QStringList()) << "read each as a reference (ItemIndex) or list it as naming none";
    // The work written holds every kind of reference.
    for (const QString& path : references)
        EXPECT_TRUE(paths.contains(path)) << path.toStdString();
    for (const QString& path : plain)
        EXPECT_FALSE(references.contains(path)) << path.toStdString();
}

TEST_F(ItemIndexTest, EveryReferenceWrittenIsFoundWithTheOwnerItsReaderGivesIt)
{
    BuildWork();
    QDomDocument doc;
    std::vector<AppItemUse> uses;
    QStringList written;
    for (const QDomElement& root : Written(doc)) {
        ItemIndex::Read(root, QString(), 1, uses);
        References(root, ItemIndex::ReferenceElements(), written);
    }
    // Each reference's text is an item, or a member, the index found.
    QSet<QString> found;
    for (const AppItemUse& use : uses)
        found << use.ref.item << use.ref.member;
    for (const QString& reference : written)
        EXPECT_TRUE(found.contains(reference.section(QLatin1Char('='), 1))) << reference.toStdString();

    const auto has = [&uses](AppItemKind kind, const char* item, const char* member, const char* user) {
        for (const AppItemUse& use : uses)
            if (use.ref == AppItemRef{kind, QLatin1String(item), QLatin1String(member)}
                && use.user == QLatin1String(user))
                return true;
        return false;
    };
    const struct {
        AppItemKind kind;
        const char* item;
        const char* member;
        const char* user;
    } expected[] = {
        // A message from the User sets its receiver's property; one between
        // objects its sender's.
        {AppItemKind::Property, "ID1001", "1", "LSC LSC3"},
        {AppItemKind::Property, "ID1002", "1", "LSC LSC3"},
        {AppItemKind::Method, "ID1001", "4", "LSC Calls"},
        {AppItemKind::Property, "ID1002", "1", "LSC Calls"},
        {AppItemKind::Library, "Geo", "", "LSC Calls"},
        {AppItemKind::Function, "Geo", "2", "LSC Calls"},
        {AppItemKind::Property, "ID1001", "1", "LSC Calls"},
        {AppItemKind::Property, "ID1002", "1", "Default Assumption: Assumption9"},
        {AppItemKind::Property, "ID2001", "1", "Jump Start Start 12"},
        {AppItemKind::Property, "ID1001", "2", "Run Night"},
        {AppItemKind::Method, "ID1001", "4", "Run Night"},
        {AppItemKind::Item, "ID1002", "", "Run Night"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(has(e.kind, e.item, e.member, e.user)) << e.item << " " << e.member << " " << e.user;
    // A variable's type is named by its chart.
    bool typed = false;
    for (const AppItemUse& use : uses)
        typed = typed || (use.user == QLatin1String("LSC Calls") && use.ref.item.startsWith(QLatin1String("ID10")));
    EXPECT_TRUE(typed);
}

template <class Element>
std::shared_ptr<Element> FirstOf(const repLSC& chart, const std::function<bool(const Element&)>& which = nullptr)
{
    for (int d = 1; d <= chart.Elements(); ++d)
        if (auto element = std::dynamic_pointer_cast<Element>(chart.Element(d)))
            if (!which || which(*element))
                return element;
    return nullptr;
}

// What the index reads from the element a chart's writer writes.
std::vector<std::string> WrittenUses(const repLSC& chart)
{
    QDomDocument doc;
    std::vector<AppItemUse> uses;
    ItemIndex::Read(chart.SaveXML(doc), QString(), ItemIndex::kSpecification, uses);
    return IndexLines(uses);
}

// Every reference element, and every value that decides what one names,
// changed in place through the model, as no door tells the index of: the
// next question sees it, reads again only the parts that hold it, and
// answers what reading the whole work afresh answers; and each chart read
// from the model, as the load keeps it, names what its written element
// names. The table holds a change of every element the index reads as a
// reference, so a reference element the writers come to write is held to
// it too.
TEST_F(ItemIndexTest, AReferenceChangedInPlaceIsSeenByTheNextQuestionWhichReadsItsPartAlone)
{
    BuildWork();
    // The run joins with its digest, as the run manager's holder does.
    ItemHolders::Holder holder;
    holder.name = QStringLiteral("run");
    holder.write = [this](const ItemHolders::Take& take) {
        QDomDocument doc;
        take(m_run.SaveXML(doc), QString());
    };
    holder.digest = [this](ItemDigest& digest) { m_run.Digest(digest); };
    struct Holding {
        int id;
        ~Holding() { ItemHolders::Remove(id); }
    } holding{ItemHolders::Add(std::move(holder))};

    const std::shared_ptr<repLSC> rich = m_spec->UseCase(1)->LSC(1);
    const std::shared_ptr<repLSC> calls = m_spec->UseCase(1)->LSC(2);
    ASSERT_TRUE(rich && calls);
    auto shake = std::make_shared<repMethod>();
    shake->SetID(5);
    shake->SetName(QStringLiteral("Shake"));
    m_oven->AddMethod(shake);
    auto level = std::make_shared<repType>();
    level->SetID(QStringLiteral("ID10009"));
    level->SetName(QStringLiteral("Level"));
    Singletons::Get<repRepository>().Application()->AddAppType(level);

    const auto call = [&] { return FirstOf<repMessage>(*calls, [](const repMessage& m) { return m.MethodInfo() != nullptr; }); };
    const auto setting = [&] {
        return FirstOf<repAssignment>(*calls, [](const repAssignment& a) { return a.AssignmentKind() == repAssignment::kProperty; });
    };
    const auto computing = [&] {
        return FirstOf<repAssignment>(*calls, [](const repAssignment& a) { return a.AssignmentKind() == repAssignment::kFunction; });
    };
    const auto section = [&] { return FirstOf<repCondition>(*calls)->Expression()->Section(1); };
    const auto changing = [&] {
        return FirstOf<repMessage>(*rich, [](const repMessage& m) { return m.ToProperty() && m.Variable(); });
    };
    const auto reread = [](const std::shared_ptr<repFunctionInfo>& term, const repLSC& chart, const QString& library,
                           const QString& function) {
        ASSERT_EQ(term->LoadXML(chart, Parse(QStringLiteral("<FunctionInfo><Func_Kind>3</Func_Kind><FuncLib_Name>%1"
                                                            "</FuncLib_Name><Implemented_Func>%2</Implemented_Func>"
                                                            "<Parameters/></FunctionInfo>")
                                                 .arg(library, function))),
                  QString());
    };
    const auto jumpStartObject = [&] { return m_spec->InitConf(1)->ObjConfig(1); };
    const auto event = [&](int i) { return m_run.RunEvent(i); };
    const auto variable = [&] { return m_spec->SymbolTable().LSCVariables(calls->ID()).front(); };

    struct Case {
        const char* what; // the element changed, as "parent/element"
        std::function<void()> change;
        int parts; // the parts read again
    };
    const Case cases[] = {
        {"Instance/AppObjID", [&] { calls->Instance(3)->SetAppObjectID(QStringLiteral("ID2001")); }, 1},
        {"AbsInstance/AppObjID", [&] { rich->AbsInstance(1)->SetAppObjectID(QStringLiteral("ID1002")); }, 1},
        {"Message/ToProperty", [&] { changing()->SetToProperty(m_oven->GetPropertyByID(2)); }, 1},
        {"MethodInfo/Object", [&] { call()->MethodInfo()->SetAppObject(m_lamp); }, 1},
        {"MethodInfo/Method", [&] { call()->MethodInfo()->SetMethod(shake); }, 1},
        {"FunctionInfo/FuncLib_Name", [&] { reread(computing()->FuncInfo(), *calls, QStringLiteral("Atlas"), QStringLiteral("2")); }, 1},
        {"FunctionInfo/Implemented_Func", [&] { reread(computing()->FuncInfo(), *calls, QStringLiteral("Atlas"), QStringLiteral("7")); }, 1},
        {"CondSection/ObjID", [&] { section()->SetAppObject(m_lamp); }, 1},
        {"CondSection/PropID", [&] { section()->SetAppProperty(m_oven->GetPropertyByID(2)); }, 1},
        {"Assignment/AppObjID", [&] { setting()->SetAppObject(m_oven); }, 1},
        {"Assignment/Property", [&] { setting()->SetAppProperty(m_oven->GetPropertyByID(2)); }, 1},
        {"Variable/TypeID", [&] { variable()->SetAppType(level); }, 1},
        {"ObjectConfig/ObjID", [&] { jumpStartObject()->SetAppObject(m_oven); }, 1},
        {"PropertyConfig/PropID", [&] { jumpStartObject()->PropConfig(1)->SetAppProperty(m_oven->GetPropertyByID(2)); }, 1},
        {"RunEvent/FromObjID", [&] { event(1)->SetFromObj(m_h1); }, 1},
        {"RunEvent/ToObjID", [&] { event(2)->SetToObj(m_lamp); }, 1},
        {"RunEvent/ToProperty", [&] { event(1)->SetToProperty(m_oven->GetPropertyByID(1)); }, 1},
        {"RunEvent/Method", [&] { event(2)->SetMethod(shake); }, 1},
        // What decides what a reference names, or who names it.
        {"LSC/Name", [&] { calls->SetName(QStringLiteral("Phone calls")); }, 2},
        {"Message/FromInst", [&] { changing()->SetFromInst(rich->Instance(3)); }, 1},
        {"FunctionInfo/Func_Kind", [&] { computing()->FuncInfo()->SetFuncKind(repFunctionInfo::kIdentity); }, 1},
        {"Variable/LSCID", [&] { variable()->SetLSCID(rich->ID()); }, 1},
        {"Instance/Condition", [&] { rich->Instance(4)->BindingCondition()->Expression()->AddSection(PropSection(m_h1, 1, 1, QStringLiteral("3"))); }, 1},
        {"DefaultAssumption/Name", [&] { m_spec->Assumption(m_spec->Assumptions())->SetName(QStringLiteral("Warm")); }, 1},
        {"Configuration/Name", [&] { m_spec->InitConf(1)->SetName(QStringLiteral("Dawn")); }, 1},
        {"Run/Name", [&] { m_run.SetName(QStringLiteral("Day")); }, 1},
        // A reference added and one taken away.
        {"Conditions/Condition", [&] { Cond(*rich, {rich->Instance(2)}, QStringLiteral("added"))->SetExpression(Expr({PropSection(m_oven, 2, 1, QStringLiteral("9"))})); }, 1},
        {"Messages/Message", [&] { calls->DeleteElement(call()); }, 1},
    };
    QStringList changed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changed << QString::fromLatin1(c.what);
        const std::vector<std::string> before = IndexLines(ItemIndex::Uses());
        ASSERT_EQ(before, IndexLines(ItemIndex::UsesReadAfresh()));
        const long long read = ItemIndex::PartsRead();
        c.change();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> after = IndexLines(ItemIndex::Uses());
        EXPECT_EQ(ItemIndex::PartsRead() - read, c.parts);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, IndexLines(ItemIndex::UsesReadAfresh()));
        // Nothing else changed: the next question reads nothing.
        const long long again = ItemIndex::PartsRead();
        EXPECT_EQ(IndexLines(ItemIndex::Uses()), after);
        EXPECT_EQ(ItemIndex::PartsRead(), again);
        for (const auto& chart : m_spec->AllLSCs())
            EXPECT_EQ(IndexLines(ReferenceDigest::ChartUses(*chart)), WrittenUses(*chart)) << chart->Name().toStdString();
    }
    for (const QString& element : ItemIndex::ReferenceElements())
        EXPECT_TRUE(changed.contains(element)) << element.toStdString() << " is changed by no case";
}

TEST_F(ItemIndexTest, EveryHolderThatJoinedIsReadAndLeavesWhenItGoes)
{
    BuildWork();
    // The specification joined with its chart hooks; a holder of a run
    // joins beside it.
    ItemHolders::Holder run;
    run.name = QStringLiteral("run");
    run.write = [this](const ItemHolders::Take& take) {
        QDomDocument doc;
        take(m_run.SaveXML(doc), QStringLiteral("in a test"));
    };
    const int id = ItemHolders::Add(std::move(run));
    const auto usersOf = [](const QString& item) { return ChartHooks::Get().ItemUsers(item); };
    EXPECT_EQ(usersOf(QStringLiteral("ID1002")),
              QStringList({"LSC LSC3", "LSC Calls", "Default Assumption: Assumption9", "Run Night in a test"}));
    ItemHolders::Remove(id);
    EXPECT_EQ(usersOf(QStringLiteral("ID1002")),
              QStringList({"LSC LSC3", "LSC Calls", "Default Assumption: Assumption9"}));
}

} // namespace
} // namespace korrin::test
