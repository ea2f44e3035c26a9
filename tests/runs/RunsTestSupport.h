// Helpers for the run tests: fresh managers and chart hooks per case, and a
// small application model built in place: Lamp (GUI object 1) with the
// property Value (1) and the methods Blink(times, colour) (1) and Reset()
// (2); Dial (GUI object 2, external) with the property Level (1); the
// internal object Box (ID2001).
#pragma once

#include "TestSupport.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace korrin::test {

// Gives each case its own small model. Setup drops the singletons and the chart hooks, installs
// the hooks anew and fills the new repository's application. The accessors then look objects up in
// that repository on each call, and the event builders take their senders, receivers, properties
// and methods from them. They therefore work only once the model is built.
class RunsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The release comes first because the model is built into the repository that the
        // singletons hand out afterwards; released later, it would be lost. The hooks are likewise
        // cleared before the three installs, not after them.
        Singletons::Release();
        ChartHooks::Reset();
        repSpecification::InstallChartHooks();
        mgrExecutionMgr::InstallChartSources();
        mgrRunManager::InstallChartSource();
        BuildApplication();
    }
    void TearDown() override
    {
        Singletons::Release();
        ChartHooks::Reset();
        // No event loop runs between cases, so objects given to deleteLater would linger into the
        // next one. A null receiver delivers the pending deletions for all objects, and coming
        // last it also catches those queued by the release.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static repRepository& Repository() { return Singletons::Get<repRepository>(); }
    static repApplication& App() { return *Repository().Application(); }
    static std::shared_ptr<IAppObject> Object(const char* id) { return App().GetAppObjectByID(QLatin1String(id)); }
    static std::shared_ptr<IAppObject> Lamp() { return Object("ID1001"); }
    static std::shared_ptr<IAppObject> Dial() { return Object("ID1002"); }
    static std::shared_ptr<IAppObject> User() { return Repository().User(); }
    static std::shared_ptr<IAppObject> Env() { return Repository().Env(); }

    // The panel above; without `withDial` a panel that lacks the Dial.
    static void BuildApplication(bool withDial = true)
    {
        // This one type object is shared by the properties and by both parameters of Blink. The
        // function only adds and clears nothing, and SetUp has already run it with the Dial, so a
        // case wanting the smaller panel needs an empty application first.
        auto text = std::make_shared<repType>();
        text->SetName(QStringLiteral("Text"));
        App().AddAppType(text);
        auto property = [&text](int id, const char* name) {
            auto p = std::make_shared<repProperty>();
            p->SetID(id);
            p->SetName(QLatin1String(name));
            p->SetAppType(text);
            return p;
        };
        auto lamp = std::make_shared<repGUIObject>();
        lamp->SetID(QStringLiteral("ID1001"));
        lamp->SetstrName(QStringLiteral("Lamp"));
        lamp->AddProperty(property(1, "Value"));
        auto blink = std::make_shared<repMethod>();
        blink->SetID(1);
        blink->SetName(QStringLiteral("Blink"));
        // The count is set before the parameters are described; their numbers start at 1, not 0.
        blink->SetParams(2);
        blink->SetParamName(1, QStringLiteral("times"));
        blink->SetParamType(1, text);
        blink->SetParamName(2, QStringLiteral("colour"));
        blink->SetParamType(2, text);
        lamp->AddMethod(blink);
        auto reset = std::make_shared<repMethod>();
        reset->SetID(2);
        reset->SetName(QStringLiteral("Reset"));
        lamp->AddMethod(reset);
        App().AddGUIObject(lamp);

        // Without this block nothing is added under ID1002, so such a case must not rely on
        // Dial().
        if (withDial) {
            auto dial = std::make_shared<repGUIObject>();
            dial->SetID(QStringLiteral("ID1002"));
            dial->SetstrName(QStringLiteral("Dial"));
            dial->SetIsExternal(true);
            dial->AddProperty(property(1, "Level"));
            App().AddGUIObject(dial);
        }

        auto box = std::make_shared<repInternalObject>();
        box->SetID(QStringLiteral("ID2001"));
        box->SetName(QStringLiteral("Box"));
        App().AddIntObject(box);
    }

    // A property event from `from` to `to`.
    static std::shared_ptr<clsRunEvent> PropertyEvent(const std::shared_ptr<IAppObject>& from,
                                                      const std::shared_ptr<IAppObject>& to, const QString& value,
                                                      int kind = clsRunEvent::kSend)
    {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(from);
        e->SetToObj(to);
        // The property belongs to the side that is neither user nor environment, and to the sender
        // when both are objects: User to Lamp takes Lamp's Value, Dial to Env takes Dial's Level,
        // Lamp to Dial takes Lamp's Value. The owner needs a property 1, which Box is not given
        // here.
        const auto& owner = (from == User() || from == Env()) ? to : from;
        e->SetToProperty(owner->GetPropertyByID(1));
        e->SetValue(value);
        e->SetEventKind(kind);
        return e;
    }
    // The User calls Lamp's Blink(times, colour).
    static std::shared_ptr<clsRunEvent> BlinkEvent(const QString& times, const QString& colour)
    {
        auto e = std::make_shared<clsRunEvent>();
        e->SetFromObj(User());
        e->SetToObj(Lamp());
        e->SetMethod(Lamp()->GetMethodByID(1));
        e->SetParamValue(1, times);
        e->SetParamValue(2, colour);
        // The arguments are stored singly and also as call text: "3" and "red" give
        // "Blink(3,red)". Passing both to one arg() call keeps a "%2" inside the first from being
        // replaced.
        e->SetValue(QStringLiteral("Blink(%1,%2)").arg(times, colour));
        return e;
    }
    QStringList Warnings()
    {
        QStringList texts;
        for (const PromptRecord& record : prompts->Records()) {
            if (record.icon == MsgIcon::Warning)
                texts << record.text;
        }
        return texts;
    }

    // As a member it exists before SetUp and outlasts TearDown, and googletest creates a new
    // fixture object for each case.
    PromptScope prompts;
};

} // namespace korrin::test
