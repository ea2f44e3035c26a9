// A lifeline's object reference keeps the object the application gave for
// its ID, and its copies share that kept answer. Every change that can make
// the application answer otherwise must reach the reference and each of its
// copies, whichever of them asked before the change and whichever asks
// after it.
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/AppObjectRef.h"
#include "model/repInstance.h"
#include "model/repRepository.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace korrin;

namespace {

const QString kID = QStringLiteral("ID2007");

class AppObjectRefTest : public ::testing::Test {
protected:
    void TearDown() override { Singletons::Release(); }
    static repApplication& app() { return *Singletons::Get<repRepository>().Application(); }

    static std::shared_ptr<repInternalObject> internalObject(const QString& id)
    {
        auto object = std::make_shared<repInternalObject>();
        object->SetID(id);
        EXPECT_TRUE(app().AddIntObject(object));
        return object;
    }
    static std::shared_ptr<repGUIObject> guiObject(const QString& id)
    {
        auto object = std::make_shared<repGUIObject>();
        object->SetID(id);
        EXPECT_TRUE(app().AddGUIObject(object));
        return object;
    }
};

// Both ways of asking, which must agree.
void expectObject(const AppObjectRef& ref, const IAppObject* expected, const char* who)
{
    SCOPED_TRACE(who);
    EXPECT_EQ(ref.ObjectPtr(), expected);
    EXPECT_EQ(ref.Object().get(), expected);
}

struct ChangeCase {
    const char* name;
    // Makes the application as it stands before the change; answers the
    // object the ID names then.
    std::function<std::shared_ptr<IAppObject>()> before;
    // Changes the application; answers the object the ID names after.
    std::function<std::shared_ptr<IAppObject>()> change;
};

TEST_F(AppObjectRefTest, EveryChangeOfWhatTheIDNamesReachesTheReferenceAndEachCopy)
{
    // Kept between a case's two steps.
    std::shared_ptr<repInternalObject> internal;
    std::shared_ptr<repGUIObject> gui;
    const ChangeCase cases[] = {
        {"an internal object of the ID is added", [] { return nullptr; },
         [&] { return internal = internalObject(kID); }},
        {"a GUI object of the ID is added", [] { return nullptr; }, [&] { return gui = guiObject(kID); }},
        {"a GUI object of the ID is added before the internal one",
         [&] { return internal = internalObject(kID); }, [&] { return gui = guiObject(kID); }},
        {"the object of the ID is deleted", [&] { return internal = internalObject(kID); },
         [&]() -> std::shared_ptr<IAppObject> {
             EXPECT_TRUE(app().DeleteIntObj(*internal));
             return nullptr;
         }},
        {"the object of the ID takes another ID", [&] { return internal = internalObject(kID); },
         [&]() -> std::shared_ptr<IAppObject> {
             internal->SetID(QStringLiteral("ID2008"));
             return nullptr;
         }},
        {"another object takes the ID",
         [&]() -> std::shared_ptr<IAppObject> {
             internal = internalObject(QStringLiteral("ID2008"));
             return nullptr;
         },
         [&] {
             internal->SetID(kID);
             return internal;
         }},
        {"the GUI object of the ID takes another ID, uncovering the internal one",
         [&] {
             internal = internalObject(kID);
             return gui = guiObject(kID);
         },
         [&] {
             gui->SetID(QStringLiteral("ID2008"));
             return internal;
         }},
        {"the application is emptied", [&] { return internal = internalObject(kID); },
         [&]() -> std::shared_ptr<IAppObject> {
             app().ClearApplication();
             return nullptr;
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        app().ClearApplication();
        AppObjectRef original;
        original = kID;
        // A copy made before anyone asked, and one made after the original
        // asked.
        const AppObjectRef early = original;
        const std::shared_ptr<IAppObject> before = c.before();
        expectObject(original, before.get(), "original, before");
        AppObjectRef late;
        late = original;
        expectObject(early, before.get(), "early copy, before");
        const std::shared_ptr<IAppObject> after = c.change();
        ASSERT_NE(before, after);
        // The copies first: none of them has asked since the change.
        expectObject(late, after.get(), "late copy, after");
        expectObject(early, after.get(), "early copy, after");
        expectObject(original, after.get(), "original, after");
        // A copy made after the change answers so too.
        const AppObjectRef fresh(original);
        expectObject(fresh, after.get(), "copy made after the change");
        internal.reset();
        gui.reset();
    }
}

TEST_F(AppObjectRefTest, ACopyNamingAnotherObjectLeavesTheOthersTheirAnswer)
{
    const auto first = internalObject(kID);
    const auto second = internalObject(QStringLiteral("ID2008"));
    AppObjectRef original;
    original = kID;
    AppObjectRef copy = original;
    expectObject(copy, first.get(), "copy");
    copy = QStringLiteral("ID2008");
    expectObject(copy, second.get(), "copy naming another object");
    expectObject(original, first.get(), "original");
    // And the other way round: the original renamed leaves the copy.
    AppObjectRef other = original;
    original = QStringLiteral("ID2008");
    expectObject(original, second.get(), "original naming another object");
    expectObject(other, first.get(), "copy of the original as it was");
    // A fixed object needs no lookup and shares nothing.
    AppObjectRef user;
    user = QStringLiteral("ID0001");
    const AppObjectRef userCopy = user;
    EXPECT_EQ(userCopy.Fixed(), FixedObject::User);
    expectObject(userCopy, Singletons::Get<repRepository>().User().get(), "copy of a fixed object");
}

// A lifeline names the fixed Clock exactly when its object ID is the
// repository's clock's ID, through every change of the ID and in a copy of
// its reference: the step asks the one for the other.
TEST_F(AppObjectRefTest, ALifelineNamesTheClockExactlyWhenItsIDIsTheClocksID)
{
    const QString clockID = Singletons::Get<repRepository>().Clock()->ID();
    repInstance lifeline;
    const char* const ids[] = {"ID0003", "ID1001", "ID0003", "ID00030", "ID003", "", "ID0003", "ID0001", "id0003"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        lifeline.SetAppObjectID(QString::fromLatin1(id));
        const bool named = lifeline.AppObjectID() == clockID;
        EXPECT_EQ(lifeline.FixedAppObject() == FixedObject::Clock, named);
        AppObjectRef copy;
        copy = QStringLiteral("ID1001");
        const AppObjectRef source = [&] {
            AppObjectRef ref;
            ref = QString::fromLatin1(id);
            return ref;
        }();
        copy = source;
        EXPECT_EQ(copy.Fixed() == FixedObject::Clock, named);
    }
}

} // namespace
