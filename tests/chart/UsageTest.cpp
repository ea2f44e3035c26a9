// Where the charts of a specification use an object's property or method:
// one chart name per message, main and forbidden elements, in specification
// order.
#include "ChartTestSupport.h"

#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "model/repMethodInfo.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "model/repRepository.h"
#include "playout/utlLSCHandler.h"

namespace korrin::test {
namespace {

// Checks which charts utlLSCHandler reports for a property or a method of one object. SetUp gives
// that object two properties and two methods and registers its use case with the repository's
// specification. The test then adds charts to the use case, fills them with messages through send,
// and compares the names of the charts found. The searches are passed no charts, so they depend on
// that registration.
class UsageTest : public ChartFixture {
protected:
    static QStringList names(const std::vector<std::shared_ptr<repLSC>>& charts)
    {
        QStringList out;
        for (const auto& lsc : charts)
            out << lsc->Name();
        return out;
    }
    std::shared_ptr<repLSC> chart(const QString& name, int n)
    {
        auto lsc = PlainChart();
        // The ID comes from n, so 1 gives ID6001; n has to differ between the charts of a test.
        lsc->SetID(QStringLiteral("ID600%1").arg(n));
        lsc->SetName(name);
        m_useCase->AddLSC(lsc);
        return lsc;
    }
    // A message from the User to the object, in the main list or the
    // forbidden list.
    void send(repLSC& lsc, const std::shared_ptr<repProperty>& property, const std::shared_ptr<repMethod>& method,
              bool forbidden = false)
    {
        // Lines already in the chart are reused, so several messages in one chart run between the
        // same two instances.
        auto from = lsc.GetInstanceByAppObjID(kUserID) ? lsc.GetInstanceByAppObjID(kUserID) : Inst(lsc, kUserID);
        auto to = lsc.GetInstanceByAppObjID(m_object->ID()) ? lsc.GetInstanceByAppObjID(m_object->ID())
                                                            : Inst(lsc, m_object->ID());
        auto message = std::make_shared<repMessage>();
        // The method decides the kind: when it is null the message is a property change, so a
        // caller passes either a property or a method.
        message->InitSelf(lsc, method ? repMessage::kMethodCall : repMessage::kPropertyChange, from, to, property,
                          QStringLiteral("1"));
        if (method) {
            auto call = std::make_shared<repMethodInfo>();
            call->SetMethod(method);
            call->SetAppObject(m_object);
            message->SetMethodInfo(call);
        }
        if (forbidden) {
            // The count is read before the message is added, so the first one gets 1. Main and
            // forbidden messages are numbered separately.
            message->SetDisplayOrder(lsc.Forbiddens() + 1);
            // A failed ASSERT leaves only send, not the calling test.
            ASSERT_TRUE(lsc.AddForbidden(message, false));
        } else {
            message->SetDisplayOrder(lsc.Elements() + 1);
            ASSERT_TRUE(lsc.AddElement(message, false));
        }
    }

    void SetUp() override
    {
        ChartFixture::SetUp();
        m_useCase->SetID(QStringLiteral("ID5001"));
        m_spec.AddUseCase(m_useCase);
        m_object->SetID(QStringLiteral("ID2001"));
        // Properties and methods share the IDs 1 and 2, so a search that mixed up the two kinds
        // would return wrong charts.
        for (int id : {1, 2}) {
            auto property = std::make_shared<repProperty>();
            property->SetID(id);
            m_object->AddProperty(property);
            auto method = std::make_shared<repMethod>();
            method->SetID(id);
            m_object->AddMethod(method);
        }
    }

    // Bound while the fixture is constructed, before SetUp runs, so the repository must hold a
    // specification by then.
    repSpecification& m_spec = *Singletons::Get<repRepository>().Specification();
    std::shared_ptr<repUseCase> m_useCase = std::make_shared<repUseCase>();
    std::shared_ptr<repInternalObject> m_object = std::make_shared<repInternalObject>();
};

TEST_F(UsageTest, EachMessageNamesItsChartOnce)
{
    auto a = chart(QStringLiteral("A"), 1);
    auto b = chart(QStringLiteral("B"), 2);
    const auto p1 = m_object->AppProperty(1);
    const auto m1 = m_object->AppMethod(1);
    send(*a, p1, nullptr);
    send(*a, p1, nullptr);
    send(*a, nullptr, m1);
    send(*b, p1, nullptr, true); // forbidden
    send(*b, nullptr, m1, true);

    // Chart A changes the property twice and is listed twice; its method call adds nothing here.
    EXPECT_EQ(names(utlLSCHandler::WhereIsObjectPropertyUsed(*m_object, *p1)), QStringList({"A", "A", "B"}));
    EXPECT_EQ(names(utlLSCHandler::WhereIsObjectMethodUsed(*m_object, *m1)), QStringList({"A", "B"}));
    EXPECT_TRUE(utlLSCHandler::WhereIsObjectPropertyUsed(*m_object, *m_object->AppProperty(2)).empty());
    EXPECT_TRUE(utlLSCHandler::WhereIsObjectMethodUsed(*m_object, *m_object->AppMethod(2)).empty());
}

} // namespace
} // namespace korrin::test
