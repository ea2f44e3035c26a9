/*
 * Keeps the installed factory and cancel action in function-local statics, made on first use, so
 * that they can be installed whatever the order of static initialisation.
 */
#include "IModelCheckManager.h"

namespace korrin {

namespace {

class NoRunModelChecker : public IModelCheckManager {
public:
    void ComputeSuperStep() override {}
    void SatisfyLSC(bool) override {}
    int MCEvents() const override { return 0; }
};

ModelCheckers::Factory& installedFactory()
{
    static ModelCheckers::Factory factory;
    return factory;
}

std::function<void()>& installedCancel()
{
    static std::function<void()> cancel;
    return cancel;
}

} // namespace

void ModelCheckers::CancelChecks()
{
    if (const auto& cancel = installedCancel())
        cancel();
}

std::function<void()> ModelCheckers::InstallCancel(std::function<void()> cancel)
{
    std::function<void()> previous = std::move(installedCancel());
    installedCancel() = std::move(cancel);
    return previous;
}

std::shared_ptr<IModelCheckManager> ModelCheckers::Create()
{
    // An empty function converts to false; calling it would throw std::bad_function_call.
    if (const Factory& factory = installedFactory())
        return factory();
    return std::make_shared<NoRunModelChecker>();
}

ModelCheckers::Factory ModelCheckers::Install(Factory factory)
{
    // A moved-from std::function is left in an unspecified state, so the slot is assigned right
    // after.
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

} // namespace korrin
