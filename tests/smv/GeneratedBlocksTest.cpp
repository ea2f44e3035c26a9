// Every object module's chart blocks over generated scopes: charts of every
// element kind (bound, free, synchronous, self, method, function and label
// messages; hot, cold and SELECT conditions of every section kind;
// if-thens with and without else; loops by number, variable, "*" and "?";
// assignments of each kind; symbolic instances; precharts, some holding
// constructs), of many sizes and random nesting. No block is malformed, and
// every place a location block compares or sets lies in the variable's
// range. The block helper itself finds the faults it is meant to find.
#include "TransitionTestSupport.h"

#include "smv/spoLocations.h"
#include "smv/spoNames.h"
#include "smv/utlMCUtils.h"

#include <QHash>
#include <QRegularExpression>

#include <random>

namespace korrin::test {
namespace {

class GeneratedBlocksTest : public TransitionFixture {
protected:
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    std::shared_ptr<repInstance> Any(repLSC& c) { return c.Instance(1 + Pick(c.Instances())); }
    // An instance of an object that has properties (not the User or Env).
    std::shared_ptr<repInstance> Receiver(repLSC& c)
    {
        std::vector<std::shared_ptr<repInstance>> objects;
        for (int i = 1; i <= c.Instances(); ++i)
            if (!Singletons::Get<repRepository>().IsUserOrEnv(c.Instance(i)->AppObjectID()))
                objects.push_back(c.Instance(i));
        return objects.empty() ? nullptr : objects[static_cast<std::size_t>(Pick(static_cast<int>(objects.size())))];
    }
    QString Value() { return QString::number(1 + Pick(3)); }

    void Message(repLSC& c)
    {
        const auto from = Any(c);
        const auto to = Receiver(c);
        if (!to)
            return;
        const int property = to->AppObjectID() == QLatin1String("ID1001") ? 1 + Pick(2) : 1;
        switch (Pick(7)) {
        case 0:
        case 1:
            Recorded(PropMsg(c, from, to, property, Var(Value(), QString(), &c)));
            break;
        case 2:
            Recorded(PropMsg(c, from, to, property, Var(QStringLiteral("0"), QString(), &c), true));
            break;
        case 3:
            if (to->AppObjectID() == QLatin1String("ID1002") && Chance(50))
                Recorded(CallMsg(c, from, to, 2, {}));
            else if (to->AppObjectID() == QLatin1String("ID1002"))
                Recorded(CallMsg(c, from, to, 3, {Var(Value(), QString(), &c)}, Chance(40)));
            else
                Msg(c, from, to, QStringLiteral("hello"));
            break;
        case 4: {
            auto message = std::make_shared<repMessage>();
            message->InitSelf(c, repMessage::kPropertyChange, from, to, to->AppObject()->GetPropertyByID(property),
                              QString());
            if (!m_term)
                m_term = FunctionTerm(QStringLiteral("F"));
            message->SetFuncInfo(m_term);
            if (const auto owner = message->OwnerSubLSC()) {
                owner->AddElemInstances(*message);
                owner->EnlargeSubLSC(1);
            }
            c.AddElement(message, false);
            break;
        }
        case 5:
            Msg(c, from, from, QStringLiteral("self"));
            break;
        default:
            Msg(c, from, to, QStringLiteral("label"));
            break;
        }
    }

    void Condition(repLSC& c)
    {
        std::vector<std::shared_ptr<repCondSection>> sections;
        std::vector<std::shared_ptr<repInstance>> instances;
        const auto name = [&](const std::shared_ptr<repInstance>& instance) {
            if (std::find(instances.begin(), instances.end(), instance) == instances.end())
                instances.push_back(instance);
        };
        const int count = 1 + Pick(3);
        for (int s = 0; s < count; ++s) {
            switch (Pick(7)) {
            case 0:
                if (const auto oven = Of(c, "ID1001")) {
                    static const int ops[] = {repCondSection::kOpEqual, repCondSection::kOpGreater,
                                              repCondSection::kOpGreaterEqual, repCondSection::kOpLess,
                                              repCondSection::kOpLessEqual, repCondSection::kOpNotEqual};
                    sections.push_back(PropSection(m_oven, 1 + Pick(2), ops[Pick(6)], Value()));
                    name(oven);
                }
                break;
            case 1: {
                const auto instance = Any(c);
                if (!instance->Symbolic()) {
                    sections.push_back(SyncSection(instance->AppObject()));
                    name(instance);
                }
                break;
            }
            case 2: {
                static const char* words[] = {"TRUE", "FALSE", "SYNC", "maybe"};
                sections.push_back(Section(repCondSection::kFreeText, QString::fromLatin1(words[Pick(4)])));
                break;
            }
            case 3: {
                auto section = Section(repCondSection::kVariable, Value());
                auto variable = Var(Value(), QString(), &c);
                variable->SetIsBound(Chance(50));
                section->SetLHSVariable(variable);
                section->SetOperator(Chance(50) ? repCondSection::kOpEqual : repCondSection::kOpNotEqual);
                sections.push_back(section);
                break;
            }
            case 4:
                if (m_timer && m_timer->LSCID() == c.ID()) {
                    auto section = Section(repCondSection::kTime, Value());
                    section->SetLHSVariable(m_timer);
                    section->SetOperator(repCondSection::kOpGreater);
                    sections.push_back(section);
                }
                break;
            case 5:
                sections.push_back(Section(repCondSection::kRandomChoice));
                break;
            default:
                break;
            }
        }
        // Play-in places a condition on the instances its sections name;
        // now and then one more takes part unnamed.
        if (instances.empty() || Chance(15))
            name(Any(c));
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&c);
        condition->SetDisplayOrder(c.GetNextDisplayOrder());
        condition->SetTemperature(Chance(50) ? Temperature::Cold : Temperature::Hot);
        condition->SetForbiddenLevel(ForbiddenLevel::ThisElement);
        condition->SetForbiddenScope(ForbiddenScope::Chart);
        condition->SetOwnerSubLSC(ChartHooks::Get().CurrentSubLSC());
        auto expression = std::make_shared<repCondExpression>();
        for (const auto& section : sections)
            expression->AddSection(section);
        condition->SetExpression(expression);
        condition->SetID(c.GetNewElemID());
        condition->SetPosition(c.GetNextPosition(LSCKind::Condition));
        for (const auto& instance : instances)
            condition->AddInstance(instance);
        if (const auto construct = condition->OwnerSubLSC()) {
            construct->AddElemInstances(*condition);
            construct->EnlargeSubLSC(1);
        }
        c.AddElement(condition, true);
    }

    void Assignment(repLSC& c)
    {
        const auto first = Any(c);
        const auto second = Any(c);
        auto target = Var(QStringLiteral("0"), QString(), &c);
        const auto assignment = first != second && Chance(30) ? AssignAt(c, target, nullptr, {first, second})
                                                              : AssignAt(c, target, nullptr, {first});
        const int kind = 1 + Pick(4);
        assignment->SetAssignmentKind(kind);
        if (kind == repAssignment::kProperty) {
            assignment->SetAppObject(m_oven);
            assignment->SetAppProperty(m_oven->GetPropertyByID(1));
        } else if (kind == repAssignment::kTime) {
            m_timer = target;
        }
    }

    void Elements(repLSC& c, int count, int depth, bool constructs)
    {
        for (int n = 0; n < count; ++n) {
            const int kind = constructs && depth < 3 ? Pick(8) : Pick(5);
            if (kind <= 2) {
                Message(c);
            } else if (kind == 3) {
                Condition(c);
            } else if (kind == 4) {
                Assignment(c);
            } else if (kind == 5) {
                static const char* times[] = {"2", "1", "*", "?", "N"};
                Begin(c, LSCKind::SubChart)->SetLoopTimes(QString::fromLatin1(times[Pick(5)]));
                Elements(c, 1 + Pick(3), depth + 1, constructs);
                End(c);
            } else {
                auto ifThen = Begin(c, LSCKind::IfThen);
                Condition(c);
                Elements(c, 1 + Pick(3), depth + 1, constructs);
                End(c);
                if (Chance(50)) {
                    Begin(c, LSCKind::Else, ifThen);
                    Elements(c, 1 + Pick(3), depth + 1, constructs);
                    End(c);
                }
            }
        }
    }

    std::shared_ptr<repLSC> Generated(int n)
    {
        static const QStringList objects{"ID0001", "ID0002", "ID1001", "ID1002", "ID2001", "ID2002"};
        QStringList chosen;
        for (const QString& id : objects)
            if (Chance(60))
                chosen << id;
        if (chosen.size() < 2)
            chosen = objects.mid(1 + Pick(3), 2);
        m_timer.reset();
        const QString name = QStringLiteral("G%1").arg(n);
        const auto body = [&](repLSC& c, int size) {
            Var(QStringLiteral("3"), QStringLiteral("N"), &c);
            Elements(c, size, 0, true);
        };
        std::shared_ptr<repLSC> chart;
        switch (Pick(3)) {
        case 0:
            chart = Universal(
                n, name, chosen, [&](repLSC& c) { Elements(c, Pick(4), 0, Chance(20)); },
                [&](repLSC& c) { body(c, 1 + Pick(8)); });
            break;
        case 1:
            chart = Plain(n, name, chosen, [&](repLSC& c) { body(c, 1 + Pick(8)); });
            break;
        default:
            chart = Existential(n, name, chosen, [&](repLSC& c) { body(c, 1 + Pick(8)); });
            break;
        }
        if (const auto heater = Of(*chart, "ID2001"); heater && Chance(40))
            heater->SetSymbolic(true);
        m_recording.clear();
        return chart;
    }

    // The top of every location variable of the scope.
    static QHash<QString, int> Tops()
    {
        QHash<QString, int> tops;
        spoScope::ForEachInstance([&](const repLSC& chart, const std::shared_ptr<repInstance>& instance) {
            tops.insert(spoNames::GetNameLOC(*instance, false), spoLocations::GetLastLocation(*instance, chart, false));
            if (chart.PreChart() && chart.PreChart()->InstanceParticipates(*instance))
                tops.insert(spoNames::GetNameLOC(*instance, true),
                            spoLocations::GetLastLocation(*instance, chart, true));
        });
        return tops;
    }
    // The places outside their variable's range: compared in guards, or
    // set as the value of a location block's clause.
    static QStringList OutOfRange(const QString& text, const QHash<QString, int>& tops)
    {
        QStringList wrong;
        static const QRegularExpression compared(QStringLiteral("(loc_[A-Za-z0-9_]+)\\)? ?(?:=|>=) ?(\\d+)"));
        for (auto it = compared.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            const auto top = tops.constFind(match.captured(1));
            if (top == tops.cend() || match.captured(2).toInt() > *top)
                wrong << match.captured(0);
        }
        QString variable;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("next(loc_")) && line.endsWith(QLatin1String(":= case")))
                variable = line.mid(5, line.indexOf(QLatin1Char(')')) - 5);
            else if (line.startsWith(QLatin1String("esac")))
                variable.clear();
            else if (!variable.isEmpty()) {
                const QString value = line.mid(line.indexOf(QLatin1Char(':')) + 1);
                static const QRegularExpression number(QStringLiteral("\\b(\\d+)\\b"));
                for (auto it = number.globalMatch(value); it.hasNext();) {
                    if (it.next().captured(1).toInt() > tops.value(variable, -1))
                        wrong << variable + QStringLiteral(" :") + value;
                }
            }
        }
        return wrong;
    }

    std::mt19937 m_random{20240607};
    std::shared_ptr<repVariable> m_timer;
    std::shared_ptr<repFunctionInfo> m_term;
};

TEST_F(GeneratedBlocksTest, TheHelperFindsMalformedBlocks)
{
    EXPECT_EQ(MalformedBlocks("\nnext(a) := case\n    x = 1 & next(y) =2 : {1, 2};\n    1 : a ;\nesac; \n"
                              "next(b) := b;\n\n"),
              QStringList());
    const char* faults[] = {
        "next(a) := case\n    x = 1 & (y = 2 : 1;\n    1 : a ;\nesac;\n",       // unbalanced
        "next(a) := case\n    ! () x = 1 : 1;\n    1 : a ;\nesac;\n",          // empty negation
        "next(a) := case\n    x = 1 & : 1;\n    1 : a ;\nesac;\n",             // no operand after &
        "next(a) := case\n    | x = 1 : 1;\n    1 : a ;\nesac;\n",             // no operand before |
        "next(a) := case\n    x = 1\n    1 : a ;\nesac;\n",                     // no target
        "next(a) := case\n    x = 1 : ;\n    1 : a ;\nesac;\n",                // empty value
        "next(a) := case\n    x = 1 : 1;\n",                                    // never closed
        "next(a) := case\nesac;\n",                                             // no clause
        "next(a) := b;\n",                                                      // keeps another variable
        "next(a) := case\n    x 180 : 1;\n    1 : a ;\nesac;\n",               // two operands, no operator
        "next(a) := case\n    x = 1 = 2 : 1;\n    1 : a ;\nesac;\n",           // chained comparison
        "case\n",                                                               // no block
    };
    for (const char* text : faults)
        EXPECT_FALSE(MalformedBlocks(QString::fromLatin1(text)).isEmpty()) << text;
}

TEST_F(GeneratedBlocksTest, EveryModulesBlocksOverGeneratedScopesAreWellFormedAndInRange)
{
    m_oven->GetPropertyByID(1)->SetAppType(m_range);
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    int n = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<repLSC>> charts;
        const int count = 1 + Pick(3);
        for (int i = 0; i < count; ++i)
            charts.push_back(Generated(++n));
        Scope(charts);
        const auto tops = Tops();
        for (const auto& object : utlMCUtils::ModelObjects()) {
            const QString text = Written([&] { spoSMVTrans::ModuleTransitions(*object); });
            ASSERT_EQ(MalformedBlocks(text), QStringList()) << object->strName().toStdString() << "\n"
                                                            << text.toStdString();
            ASSERT_EQ(OutOfRange(text, tops), QStringList()) << object->strName().toStdString() << "\n"
                                                             << text.toStdString();
        }
    }
}

} // namespace
} // namespace korrin::test
