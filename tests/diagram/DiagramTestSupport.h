// A fixture for the diagram tests: the chart fixture (fresh managers and
// chart hooks, a recorder of messages and constructs), the program's draw
// context (as start-up installs it; start-up's hooks are removed after
// each test), fixed text metrics,
// and an application with a class Lamp and internal objects A, B, C and D
// (IDs ID2001 to ID2004), besides the fixed User, ENV and Clock.
#pragma once

#include "ChartTestSupport.h"
#include "RecordingBoard.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repInternalObject.h"
#include "diagram/DiagramMath.h"
#include "diagram/DrawContext.h"
#include "diagram/GrpLSC.h"
#include "model/repRepository.h"
#include "shell/ProgramDrawContext.h"
#include "shell/ProgramServices.h"
#include "shell/ui/ProgramWiring.h"

#include <QPoint>

namespace korrin::test {

inline const QString kClockID = QStringLiteral("ID0003");

class DiagramFixture : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        DrawContext::Install(std::make_shared<ProgramDrawContext>());
        auto app = Singletons::Get<repRepository>().Application();
        lamp = std::make_shared<repClass>();
        lamp->SetID(QStringLiteral("ID3001"));
        lamp->SetName(QStringLiteral("Lamp"));
        app->AddClass(lamp);
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i) {
            auto object = std::make_shared<repInternalObject>();
            object->SetID(QStringLiteral("ID200%1").arg(i + 1));
            object->SetName(QString::fromLatin1(names[i]));
            object->SetClass(lamp);
            app->AddIntObject(object);
            objects.push_back(object);
        }
    }

    void TearDown() override
    {
        // A test that started the program leaves none of its start-up
        // hooks behind for the next test (nothing happens otherwise).
        ProgramWiring::Disconnect();
        DrawContext::Install(nullptr);
        ChartFixture::TearDown();
    }

    static QString Obj(int i) { return QStringLiteral("ID200%1").arg(i); }

    FixedMetricsScope metrics;
    std::shared_ptr<repClass> lamp;
    std::vector<std::shared_ptr<repInternalObject>> objects;
    RecordingBoard board;
    GrpLSC drawer{ProgramDiagramServices()};
};

} // namespace korrin::test
