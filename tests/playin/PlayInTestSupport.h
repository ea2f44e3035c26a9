// Helpers for the play-in tests: a fixture with scripted prompts, fresh
// managers and the chart hooks of the specification and of play-in, a fake
// assistant factory that records what the construct stack does with its
// windows, a lamp object with one property, and a universal chart.
#pragma once

#include "shell/ProgramServices.h"
#include "TestSupport.h"
#include "WidgetDriving.h"

#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "runs/clsEventLog.h"
#include "core/mgrOptionsMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

namespace korrin::test {

// Records "show", "hide", "unload" and the level it was shown at.
class FakeAssistant : public ISubLSCAssistant {
public:
    explicit FakeAssistant(QStringList& log, int kind) : m_log(log), m_kind(kind) {}
    void UpdateDisplay(const std::shared_ptr<repSubLSC>&, int level) override
    {
        m_log << QStringLiteral("display %1 level %2").arg(m_kind).arg(level);
    }
    void ShowOnTop() override { m_log << QStringLiteral("show %1").arg(m_kind); }
    void HideAssistant() override { m_log << QStringLiteral("hide %1").arg(m_kind); }
    void Unload() override
    {
        m_log << QStringLiteral("unload %1").arg(m_kind);
        delete this;
    }

private:
    QStringList& m_log;
    int m_kind;
};

class PlayInFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singletons::Release();
        ChartHooks::Reset();
        repSpecification::InstallChartHooks();
        mgrSequenceMgr::InstallChartHooks();
        // Panel input reaches play-in and the editors as in the program.
        ConnectPanelInput();
        mgrSubLSCMgr::SetAssistantFactory([this](int kind) { return new FakeAssistant(windows, kind); });
        mgrSequenceMgr::SetPropertyMenuOpener(
            [this](IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj, const PropertyMenuRequest& r) {
                menus.push_back({&caller, obj, r});
            });
        clsEventLog::Clear();
        // The event log writes lines only with the option on.
        Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);

        lamp = std::make_shared<repInternalObject>();
        lamp->SetID(QStringLiteral("ID2001"));
        lamp->SetName(QStringLiteral("Lamp"));
        state = std::make_shared<repProperty>();
        state->SetID(1);
        state->SetName(QStringLiteral("State"));
        state->SetAffects(affects::kUser);
        lamp->AddProperty(state);
        Singletons::Get<repRepository>().Application()->AddIntObject(lamp);

        lsc = std::make_shared<repLSC>();
        lsc->SetMode(repLSC::kUniversal);
        lsc->InitSelf(1);
        Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));
        Env().SetPlayMode(mgrEnvironmentMgr::kPlayIn);
    }
    void TearDown() override
    {
        Singletons::Release();
        ChartHooks::Reset();
        mgrSubLSCMgr::SetAssistantFactory(nullptr);
        mgrSequenceMgr::SetPropertyMenuOpener(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static mgrSequenceMgr& Recorder() { return Singletons::Get<mgrSequenceMgr>(); }
    static mgrSubLSCMgr& Stack() { return Singletons::Get<mgrSubLSCMgr>(); }
    static mgrEnvironmentMgr& Env() { return Singletons::Get<mgrEnvironmentMgr>(); }
    static repSymbolTable& Table() { return Singletons::Get<repRepository>().Specification()->SymbolTable(); }
    int ChartVariables() const { return static_cast<int>(Table().LSCVariables(lsc->ID()).size()); }

    // "kind@row" of every main element in display order ("E" for an end
    // marker, with the kind of its construct).
    QStringList Rows() const
    {
        QStringList out;
        for (int d = 1; d <= lsc->Elements(); ++d) {
            const auto e = lsc->Element(d);
            out << (e ? QStringLiteral("%1@%2").arg(e->Kind()).arg(e->Position()) : QStringLiteral("-"));
        }
        return out;
    }

    struct MenuOpening {
        IPropertyMenuClient* caller;
        std::shared_ptr<IAppObject> obj;
        PropertyMenuRequest request;
    };

    PromptScope prompts;
    QStringList windows;
    std::vector<MenuOpening> menus;
    std::shared_ptr<repInternalObject> lamp;
    std::shared_ptr<repProperty> state;
    std::shared_ptr<repLSC> lsc;
};

// The visible top-level window of type W; null when none is open.
template <class W>
W* OpenWindow()
{
    return ShownWindow<W>();
}

} // namespace korrin::test
