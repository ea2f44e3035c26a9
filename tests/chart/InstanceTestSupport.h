// The fixture of the instance tests: an application with a class, two
// internal objects of it, an external GUI object of it and a plain GUI
// object.
#pragma once

#include "ChartTestSupport.h"

#include "model/repRepository.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"

#include <memory>
#include <vector>

namespace korrin::test {

class InstanceTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        auto app = Singletons::Get<repRepository>().Application();
        m_class = std::make_shared<repClass>();
        m_class->SetID("ID3001");
        m_class->SetName("Pump");
        app->AddClass(m_class);
        for (const char* id : {"ID2001", "ID2002"}) {
            auto object = std::make_shared<repInternalObject>();
            object->SetID(id);
            object->SetName(id);
            object->SetClass(m_class);
            app->AddIntObject(object);
            m_objects.push_back(object);
        }
        m_gui = std::make_shared<repGUIObject>();
        m_gui->SetID("ID1001");
        m_gui->SetClass(m_class);
        m_gui->SetIsExternal(true);
        app->AddGUIObject(m_gui);
        m_plain = std::make_shared<repGUIObject>();
        m_plain->SetID("ID1002");
        app->AddGUIObject(m_plain);
    }

    std::shared_ptr<repClass> m_class;
    std::vector<std::shared_ptr<repInternalObject>> m_objects;
    std::shared_ptr<repGUIObject> m_gui;
    std::shared_ptr<repGUIObject> m_plain;
};

} // namespace korrin::test
