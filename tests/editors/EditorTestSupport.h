// Helpers for the model-editor tests: a fixture that records prompts and
// releases the global managers after each case, and small helpers to build
// types; WidgetDriving.h reaches and operates a dialog's controls by name.
#pragma once

#include "TestSupport.h"
#include "WidgetDriving.h"
#include "application/ObjectMapHooks.h"
#include "application/repApplication.h"
#include "application/repType.h"
#include "diagram/mgrObjectMapMgr.h"
#include "model/repRepository.h"
#include "core/Singletons.h"
#include "shell/ProgramServices.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace korrin::test {

class EditorTest : public ::testing::Test {
protected:
    // The dialogs reach the object map as in the program (made here, so
    // that fixtures with a SetUp of their own have it too).
    // Panel input reaches the open editor as in the program.
    EditorTest()
    {
        mgrObjectMapMgr::InstallObjectMapHooks();
        ConnectPanelInput();
    }
    void TearDown() override
    {
        Singletons::Release();
        ObjectMapHooks::Reset();
    }

    static repApplication& App() { return *Singletons::Get<repRepository>().Application(); }

    // A user type numbered `n`, appended to the application model.
    static std::shared_ptr<repType> AddType(const QString& name, int kind, int n)
    {
        auto type = std::make_shared<repType>();
        type->SetName(name);
        type->SetKind(kind);
        type->SetID(repRepository::RepIndex(elem_type::kType, n));
        type->SetLength(kind == type_kind::kString ? 256 : 0);
        EXPECT_TRUE(App().AddAppType(type));
        return type;
    }

    int Warnings()
    {
        int n = 0;
        for (const auto& record : prompts->Records())
            n += record.icon == MsgIcon::Warning ? 1 : 0;
        return n;
    }

    PromptScope prompts;
};

} // namespace korrin::test
