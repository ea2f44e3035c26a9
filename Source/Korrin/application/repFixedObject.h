// What the fixed objects User, ENV and Clock share: constants of kind 2,
// original and external, with no class. Every setter and every add or
// delete does nothing.
#pragma once

#include "application/IAppObject.h"

namespace korrin {

class repFixedObject : public IAppObject {
public:
    void SetKind(int) override {}
    int Kind() const override { return app_kind::kGuiIn; }
    void SetID(const QString&) override {}
    void SetstrName(const QString&) override {}
    int AppProperties() const override { return 0; }
    std::shared_ptr<repProperty> AppProperty(int) const override { return nullptr; }
    std::shared_ptr<repProperty> GetPropertyByID(int) const override { return nullptr; }
    int AppMethods() const override { return 0; }
    std::shared_ptr<repMethod> AppMethod(int) const override { return nullptr; }
    std::shared_ptr<repMethod> GetMethodByID(int) const override { return nullptr; }
    std::shared_ptr<clsLayout> Layout() const override { return nullptr; }
    bool AddProperty(const std::shared_ptr<repProperty>&) override { return false; }
    bool AddMethod(const std::shared_ptr<repMethod>&) override { return false; }
    void DeleteProperty(const repProperty&) override {}
    void DeleteMethod(const repMethod&) override {}
    bool IsOriginal() const override { return true; }
    std::shared_ptr<repClass> Class() const override { return nullptr; }
    void SetClass(const std::shared_ptr<repClass>&) override {}
    bool IsExternal() const override { return true; }
    void SetIsExternal(bool) override {}
};

} // namespace korrin
