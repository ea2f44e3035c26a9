// Messages and events of the model: which messages are concrete, the event
// list (values, functions, classes, the tick, one chart), its cache, the
// lookup of a run's event names, the condition that no other event happens,
// and when a concrete message can instantiate another.
#include "SmvTestSupport.h"

#include "application/repImpFunc.h"
#include "model/repAssignment.h"
#include "smv/spoMessages.h"
#include "smv/spoNames.h"
#include "smv/utlMCUtils.h"

namespace korrin::test {
namespace {

class MessagesTest : public SmvFixture {
protected:
    // A function message from the Lamp to the Oven's Temp whose function is
    // named `name`.
    std::shared_ptr<repMessage> Function(repLSC& chart, const QString& name)
    {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kPropertyChange, Of(chart, "ID1002"), Of(chart, "ID1001"),
                          m_oven->GetPropertyByID(2), QString());
        message->SetFuncInfo(FunctionTerm(name));
        chart.AddElement(message, false);
        return message;
    }
    // A time assignment on the instance of the object.
    void Timer(repLSC& chart, const QString& objectID)
    {
        AssignAt(chart, Var(QStringLiteral("0"), QStringLiteral("T"), &chart), nullptr, {Of(chart, objectID)})
            ->SetAssignmentKind(repAssignment::kTime);
    }
};

TEST_F(MessagesTest, TheEventListOfConcreteSymbolicAndFunctionMessages)
{
    // Two charts send the same Power On: one pair of events. The Lamp's
    // State is synchronous: its send event only.
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    auto a = Existential(1, QStringLiteral("A"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("3"));
        Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red"));
    });
    auto b = Existential(2, QStringLiteral("B"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("7"));
        // A free Temp: one pair per value that no concrete message names.
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable()->SetName(QStringLiteral("X"));
        Function(c, QStringLiteral("+"));
    });
    Scope({a, b});
    EXPECT_EQ(spoMessages(Data()).GetEventNames(nullptr, true),
              (QStringList{"Power_On_ID0001_ID1001_s", "Power_On_ID0001_ID1001_r", "Temp_3_ID0001_ID1001_s",
                           "Temp_3_ID0001_ID1001_r", "State_Red_ID0001_ID1002_s", "Temp_7_ID0001_ID1001_s",
                           "Temp_7_ID0001_ID1001_r", "Power_plus_ID1002_ID1001_s",
                           "Power_plus_ID1002_ID1001_r"}));
    // No time variable: no tick, with or without asking.
    EXPECT_EQ(Data().EventNames(), 9);

    // The list of one chart: only its messages, the cache untouched.
    Data().Init();
    Scope({a, b});
    // B's Power On goes by A's message, the first of that name.
    EXPECT_EQ(spoMessages(Data()).GetEventNames(b.get(), true),
              (QStringList{"Temp_7_ID0001_ID1001_s", "Temp_7_ID0001_ID1001_r", "Power_plus_ID1002_ID1001_s",
                           "Power_plus_ID1002_ID1001_r"}));
    EXPECT_EQ(Data().EventNames(), 0);
}

TEST_F(MessagesTest, AFreeValueThatAConcreteMessageNamesIsThatMessagesEvent)
{
    // Concrete messages from the Lamp give the free Temp of "Free" the
    // values 3 and 4, under the names the concrete messages have already.
    auto values = Existential(1, QStringLiteral("Values"), {"ID1001", "ID1002"}, [&](repLSC& c) {
        Set(c, "ID1002", "ID1001", 1, QStringLiteral("3"));
        Set(c, "ID1002", "ID1001", 1, QStringLiteral("4"));
    });
    auto free = Existential(2, QStringLiteral("Free"), {"ID1001", "ID1002"},
                            [&](repLSC& c) { Set(c, "ID1002", "ID1001", 1, QStringLiteral("0"), true); });
    Scope({values, free});
    EXPECT_EQ(spoMessages(Data()).GetEventNames(nullptr, false),
              (QStringList{"Temp_3_ID1002_ID1001_s", "Temp_3_ID1002_ID1001_r", "Temp_4_ID1002_ID1001_s",
                           "Temp_4_ID1002_ID1001_r"}));
    // So the free message alone has no event of its own.
    Scope({values, free});
    EXPECT_TRUE(spoMessages(Data()).GetEventNames(free.get(), false).isEmpty());
    // Its domain and the lookups.
    const auto freeMessage = std::dynamic_pointer_cast<repMessage>(free->Element(1));
    spoVariableList domain;
    utlMCUtils::GetVariableValues(Data(), *freeMessage->Variable(), domain);
    ASSERT_EQ(domain.Count(), 2);
    EXPECT_EQ(domain.Key(1), "4");
    EXPECT_EQ(spoMessages(Data()).GetMessageByEventName(QStringLiteral("Temp_4_ID1002_ID1001_r")), values->Element(2));
    EXPECT_EQ(spoMessages(Data()).GetMessageByEventName(spoNames::GetNameEvent(*freeMessage, "Send")), nullptr);
}

TEST_F(MessagesTest, ClassMessagesPairEveryObjectOfASymbolicSideWithTheOtherSidesOwnObject)
{
    // H1 and H2 are the Heater objects known to the scope. Concrete
    // messages: the Oven sets H2's Temp to 9, H1 sets the Oven's to 5.
    auto known = Existential(1, QStringLiteral("Known"), {"ID1001", "ID2001", "ID2002"}, [&](repLSC& c) {
        PropMsg(c, Of(c, "ID1001"), Of(c, "ID2002"), 1, Var(QStringLiteral("9"), QString(), &c));
        PropMsg(c, Of(c, "ID2001"), Of(c, "ID1001"), 1, Var(QStringLiteral("5"), QString(), &c));
    });
    // Any heater sets the Oven's Temp; the Oven sets any heater's Temp. The
    // second message's concrete side (the Oven) stays the Oven, whatever
    // the first message's sender side held.
    auto any = Existential(2, QStringLiteral("Any"), {"ID1001", "ID2001"}, [&](repLSC& c) {
        PropMsg(c, Of(c, "ID2001"), Of(c, "ID1001"), 1, Var(QStringLiteral("0"), QString(), &c), true);
        PropMsg(c, Of(c, "ID1001"), Of(c, "ID2001"), 1, Var(QStringLiteral("0"), QString(), &c), true);
    });
    Of(*any, "ID2001")->SetSymbolic(true);
    Scope({known, any});
    EXPECT_EQ(spoMessages(Data()).GetEventNames(nullptr, false),
              (QStringList{// concrete
                           "Heat_9_ID1001_ID2002_s", "Heat_9_ID1001_ID2002_r", "Temp_5_ID2001_ID1001_s",
                           "Temp_5_ID2001_ID1001_r",
                           // the free Heat to the heater the message names
                           "Heat_9_ID1001_ID2001_s", "Heat_9_ID1001_ID2001_r",
                           // the free Temp from the other heater
                           "Temp_5_ID2002_ID1001_s", "Temp_5_ID2002_ID1001_r"}));
    // The free Heat is found by its own objects; an event named with
    // another heater is not a message's own.
    EXPECT_EQ(spoMessages(Data()).GetMessageByEventName(QStringLiteral("Heat_9_ID1001_ID2001_s")), any->Element(2));
    EXPECT_EQ(spoMessages(Data()).GetMessageByEventName(QStringLiteral("Heat_9_ID1001_ID2002_r")), known->Element(1));
    EXPECT_EQ(spoMessages(Data()).GetMessageByEventName(QStringLiteral("Temp_5_ID2002_ID1001_s")), nullptr);
}

TEST_F(MessagesTest, TheTickJoinsWhenATimeVariableIsInUseAndTheCacheKeepsTheFirstList)
{
    auto timed = Existential(1, QStringLiteral("Timed"), {"ID0001", "ID1001", "ID0003"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
        Timer(c, "ID0003");
    });
    Scope({timed});
    // Asked for one chart first: neither read nor written.
    EXPECT_EQ(spoMessages(Data()).GetEventNames(timed.get(), true).last(), spoNames::TickEvent());
    EXPECT_EQ(Data().EventNames(), 0);
    // The first whole-scope list is cached, here without the tick ...
    const QStringList first = spoMessages(Data()).GetEventNames(nullptr, false);
    EXPECT_EQ(first, (QStringList{"Power_On_ID0001_ID1001_s", "Power_On_ID0001_ID1001_r"}));
    EXPECT_EQ(Data().CachedEventNames(), first);
    // ... and later whole-scope requests get it, with the tick or not.
    EXPECT_EQ(spoMessages(Data()).GetEventNames(nullptr, true), first);
    // A chart's own list is still made afresh.
    EXPECT_EQ(spoMessages(Data()).GetEventNames(timed.get(), true).size(), 3);
    // Emptying the scope empties the cache; the next list has the tick.
    Scope({timed});
    EXPECT_EQ(spoMessages(Data()).GetEventNames(nullptr, true).last(), spoNames::TickEvent());
    EXPECT_EQ(Data().CachedEventNames().last(), spoNames::TickEvent());
    // The condition that only one event happens.
    EXPECT_EQ(spoMessages(Data()).OnlyEvent(QStringLiteral("Power_On_ID0001_ID1001_r")),
              "next_Power_On_ID0001_ID1001_s = 0 & next__Tick_ID0003_ID0003_s = 0");
}

TEST_F(MessagesTest, OnlyEventOfTheOnlyEventIsOne)
{
    m_oven->GetPropertyByID(2)->SetSynchronous(true);
    auto chart = Existential(1, QStringLiteral("One"), {"ID0001", "ID1001"},
                             [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
    Scope({chart});
    EXPECT_EQ(spoMessages(Data()).OnlyEvent(QStringLiteral("Power_On_ID0001_ID1001_s")), "1");
    EXPECT_EQ(spoMessages(Data()).OnlyEvent(QStringLiteral("Other")), "next_Power_On_ID0001_ID1001_s = 0");
}

TEST_F(MessagesTest, EveryEventTheLookupFindsLeadsBackToItsMessage)
{
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    auto chart = Existential(1, QStringLiteral("Lookup"), {"ID0001", "ID1001", "ID1002", "ID0003"}, [&](repLSC& c) {
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("3"));
        Set(c, "ID0001", "ID1002", 1, QStringLiteral("Red"));
        Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true);
        Function(c, QStringLiteral("+"));
        Function(c, QStringLiteral("+"));
        Timer(c, "ID0003");
    });
    Scope({chart});
    const auto message = [&](int displayOrder) { return std::dynamic_pointer_cast<repMessage>(chart->Element(displayOrder)); };
    struct Row {
        const char* event;
        std::shared_ptr<repMessage> message;
    } rows[] = {
        {"Temp_3_ID0001_ID1001_s", message(1)},
        {"Temp_3_ID0001_ID1001_r", message(1)},
        {"State_Red_ID0001_ID1002_s", message(2)},
        // A synchronous message's receive name is compared too.
        {"State_Red_ID0001_ID1002_r", message(2)},
        // Of two function messages of one name the collection keeps the
        // first.
        {"Power_plus_ID1002_ID1001_s", message(4)},
        {"Power_plus_ID1002_ID1001_r", message(4)},
        {"_Tick_ID0003_ID0003_s", nullptr},
        {"Temp_4_ID0001_ID1001_s", nullptr},
        {"", nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(utlMCUtils::GetMessageByEventName(Data(), QString::fromLatin1(row.event)), row.message) << row.event;
    // Every listed event but the tick is found.
    for (const QString& event : spoMessages(Data()).GetEventNames(nullptr, true)) {
        if (event != spoNames::TickEvent()) {
            EXPECT_NE(spoMessages(Data()).GetMessageByEventName(event), nullptr) << event.toStdString();
        }
    }
}

TEST_F(MessagesTest, WhenAConcreteMessageCanInstantiateAnother)
{
    auto chart = Existential(1, QStringLiteral("Unify"), {"ID0001", "ID1001", "ID1002", "ID2001"}, nullptr);
    const auto bound = Set(*chart, "ID0001", "ID1001", 1, QStringLiteral("3"));
    const auto free = Set(*chart, "ID0001", "ID1001", 1, QStringLiteral("0"), true);
    const auto otherProperty = Set(*chart, "ID0001", "ID1001", 2, QStringLiteral("0"), true);
    const auto otherReceiver = Set(*chart, "ID0001", "ID1002", 1, QStringLiteral("0"), true);
    const auto toClass = Set(*chart, "ID0001", "ID2001", 1, QStringLiteral("0"), true);
    Of(*chart, "ID2001")->SetSymbolic(true);
    const auto call1 = CallMsg(*chart, Of(*chart, "ID0001"), Of(*chart, "ID1002"), 1, {Var()});
    const auto call2 = CallMsg(*chart, Of(*chart, "ID1001"), Of(*chart, "ID1002"), 1, {Var()});
    Scope({chart});
    struct Row {
        std::shared_ptr<repMessage> concrete;
        std::shared_ptr<repMessage> target;
        bool possible;
    } rows[] = {
        {bound, free, true},
        {free, bound, false},          // the concrete side must be bound, the target not
        {bound, bound, false},
        {bound, otherReceiver, false}, // another receiver
        {bound, toClass, true},        // same sender, symbolic receiver
        {call1, call2, true},          // the same method
        {bound, call1, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(spoMessages::UnificationPossible(*row.concrete, *row.target), row.possible)
            << row.concrete->ID() << " -> " << row.target->ID();
    (void)otherProperty;
    // The concrete messages that can instantiate the free Temp.
    spoMessageList concrete;
    spoMessages(Data()).GetConcreteMessages(*free, concrete);
    ASSERT_EQ(concrete.Count(), 1);
    EXPECT_EQ(concrete.Item(0), bound);
}

} // namespace
} // namespace korrin::test
