// Generated charts for the translation's tests: charts of every element
// kind (bound, free, synchronous, self, method, function and label
// messages; hot, cold and SELECT conditions of every section kind;
// if-thens with and without else; loops by number, variable, "*" and "?";
// assignments of each kind; symbolic instances; precharts, some holding
// constructs), of many sizes and random nesting, from a fixed seed.
#pragma once

#include "ModelWriterTestSupport.h"

#include <random>

namespace korrin::test {

// On the model writer's fixture, so that the generated scopes can be
// written whole as well.
class ChartGenerator : public ModelWriterFixture {
protected:
    // Yields 0 to n - 1, so n must be at least 1. Each call takes one number from m_random, so
    // adding, dropping or reordering a call changes everything generated after it.
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    // Pick(100) gives 0 to 99, so Chance(30) holds for the 30 values 0 to 29.
    bool Chance(int percent) { return Pick(100) < percent; }
    // Instances are numbered from 1, and the chart must have at least one.
    std::shared_ptr<repInstance> Any(repLSC& c) { return c.Instance(1 + Pick(c.Instances())); }
    // An instance of an object that has properties (not the User or Env).
    std::shared_ptr<repInstance> Receiver(repLSC& c)
    {
        std::vector<std::shared_ptr<repInstance>> objects;
        for (int i = 1; i <= c.Instances(); ++i)
            if (!Singletons::Get<repRepository>().IsUserOrEnv(c.Instance(i)->AppObjectID()))
                objects.push_back(c.Instance(i));
        // Null when the chart holds only the User and Env; Message then adds nothing.
        return objects.empty() ? nullptr : objects[static_cast<std::size_t>(Pick(static_cast<int>(objects.size())))];
    }
    QString Value() { return QString::number(1 + Pick(3)); }

    // Two of the seven draws give a bound property message, the other five one kind each. The
    // chart may end up with fewer elements than asked for, since a missing receiver ends the call
    // early.
    void Message(repLSC& c)
    {
        const auto from = Any(c);
        const auto to = Receiver(c);
        if (!to)
            return;
        // Only ID1001 is asked for its property 2; the other receivers use property 1.
        const int property = to->AppObjectID() == QLatin1String("ID1001") ? 1 + Pick(2) : 1;
        switch (Pick(7)) {
        case 0:
        case 1:
            Recorded(PropMsg(c, from, to, property, Var(Value(), QString(), &c)));
            break;
        case 2:
            // Kept beyond this call so that a later condition can compare the same variable the
            // message carries.
            m_free = Var(QStringLiteral("0"), QString(), &c);
            Recorded(PropMsg(c, from, to, property, m_free, true));
            break;
        case 3:
            // The coin is tossed only for ID1002: heads calls method 2 without arguments, tails
            // falls to the next branch and calls method 3 with one. Other receivers get a plain
            // label.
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
            // Created on first use and then shared by all later function messages, across charts
            // too.
            if (!m_term)
                m_term = FunctionTerm(QStringLiteral("F"));
            message->SetFuncInfo(m_term);
            // The owner is null when no construct encloses the message. Otherwise the construct
            // must take in the message's instances and grow by one to hold it.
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

    // Gathers sections first and the instances they name alongside, then builds the condition from
    // both. Some draws add no section, for example when the Oven is not in the chart, so the
    // expression may stay empty.
    void Condition(repLSC& c)
    {
        std::vector<std::shared_ptr<repCondSection>> sections;
        std::vector<std::shared_ptr<repInstance>> instances;
        // Adds an instance once, however many sections name it.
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
                // A bound variable, or one that a symbolic message of the
                // chart carries.
                auto section = Section(repCondSection::kVariable, Value());
                // m_free is not reset between charts, so its chart ID is checked before it is
                // reused; a variable of an earlier chart must not slip into this one.
                auto variable = m_free && m_free->LSCID() == c.ID() && Chance(50) ? m_free : Var(Value(), QString(), &c);
                // Only a fresh variable is marked bound. Marking m_free would turn the symbolic
                // message that carries it into a bound one.
                if (variable != m_free)
                    variable->SetIsBound(true);
                section->SetLHSVariable(variable);
                section->SetOperator(Chance(50) ? repCondSection::kOpEqual : repCondSection::kOpNotEqual);
                sections.push_back(section);
                break;
            }
            case 4:
                // A time section needs a variable that a time assignment has set earlier in this
                // chart; without one the draw adds nothing.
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
        // The instances go in before the construct is told of the condition, because the construct
        // takes them from it.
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
        // The kinds are numbered from 1 to 4; the property and time kinds need the extra steps
        // below.
        const int kind = 1 + Pick(4);
        assignment->SetAssignmentKind(kind);
        if (kind == repAssignment::kProperty) {
            assignment->SetAppObject(m_oven);
            assignment->SetAppProperty(m_oven->GetPropertyByID(1));
        } else if (kind == repAssignment::kTime) {
            // The latest time assignment wins; later time conditions of the chart compare this
            // variable.
            m_timer = target;
        }
    }

    // Depth ends the recursion: constructs open only at depths 0, 1 and 2, so they nest at most
    // three deep. Where they are allowed, the eight draws give three messages, a condition, an
    // assignment, a loop and two if-thens; elsewhere only the first five remain.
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
                // "N" is the variable that Generated declares at the start of the main chart's
                // body.
                static const char* times[] = {"2", "1", "*", "?", "N"};
                Begin(c, LSCKind::SubChart)->SetLoopTimes(QString::fromLatin1(times[Pick(5)]));
                Elements(c, 1 + Pick(3), depth + 1, constructs);
                End(c);
            } else {
                auto ifThen = Begin(c, LSCKind::IfThen);
                // The first element inside the if-then is its condition, so it is recorded before
                // the random ones.
                Condition(c);
                Elements(c, 1 + Pick(3), depth + 1, constructs);
                End(c);
                if (Chance(50)) {
                    // The else is opened after its if-then has been closed and is tied to it by
                    // the handle Begin returned.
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
        // Starting at index 1 to 3 gives two neighbours, such as ID0002 and ID1001, and never the
        // pair ID0001 and ID0002.
        if (chosen.size() < 2)
            chosen = objects.mid(1 + Pick(3), 2);
        // A timer of the previous chart must not be compared in this one.
        m_timer.reset();
        const QString name = QStringLiteral("G%1").arg(n);
        const auto body = [&](repLSC& c, int size) {
            Var(QStringLiteral("3"), QStringLiteral("N"), &c);
            Elements(c, size, 0, true);
        };
        std::shared_ptr<repLSC> chart;
        switch (Pick(3)) {
        case 0:
            // The prechart gets 0 to 3 elements and may be empty, with constructs allowed one time
            // in five; the main chart gets 1 to 8.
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
        // The 40 percent draw is made only when the chart has ID2001, and after its elements are
        // recorded.
        if (const auto heater = Of(*chart, "ID2001"); heater && Chance(40))
            heater->SetSymbolic(true);
        // Keeps what was recorded for this chart from carrying over into the next.
        m_recording.clear();
        return chart;
    }

    // The application the generated charts run on: the Oven's Temp ranges
    // over numbers, the Lamp's State is set synchronously.
    void GeneratedApplication()
    {
        // Changes the fixture's own objects, so one call holds for all scopes generated
        // afterwards.
        m_oven->GetPropertyByID(1)->SetAppType(m_range);
        m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    }
    // A scope of one to three new generated charts.
    std::vector<std::shared_ptr<repLSC>> GeneratedScope()
    {
        std::vector<std::shared_ptr<repLSC>> charts;
        const int count = 1 + Pick(3);
        // The number runs on across scopes, so no two charts of a test share a name and a
        // refusal's quoted name points to one chart.
        for (int i = 0; i < count; ++i)
            charts.push_back(Generated(++m_charts));
        Scope(charts);
        return charts;
    }

    // GoogleTest builds a new fixture for each test, so each test starts again from this seed.
    std::mt19937 m_random{20240607};
    int m_charts = 0;
    std::shared_ptr<repVariable> m_timer;
    // The variable of the last symbolic message.
    std::shared_ptr<repVariable> m_free;
    std::shared_ptr<repFunctionInfo> m_term;
};

} // namespace korrin::test
