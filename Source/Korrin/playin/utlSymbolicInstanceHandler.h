// Making an instance of a chart symbolic (it then stands for any object of
// its object's class) or concrete again, and binding a symbolic instance to
// an object during play-out.
//
// Making an instance symbolic ends at once with success when the instance
// needs no binding condition. Otherwise the wizard asks how the instance is
// quantified and by which property of its class it is bound; then the
// Condition Section dialog, modeless, completes that binding section. Only
// its OK writes the quantification and the binding condition into the
// instance; either way the instance hears SymbolizeFinished. The handler
// lives as long as the section dialog holds it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace korrin {

class clsCondSectionEdit;
class IAppObject;
class repCondition;
class repInstance;
class repLSC;
class repProperty;

class utlSymbolicInstanceHandler : public std::enable_shared_from_this<utlSymbolicInstanceHandler> {
public:
    // What the wizard answers on "Next >>".
    struct WizardAnswer {
        int quantification = 0; // repInstance::kExistential or kUniversal
        std::shared_ptr<repProperty> property;
    };
    // Shows the wizard modally on the instance; nothing when cancelled.
    using Wizard = std::function<std::optional<WizardAnswer>(repInstance& instance)>;
    static void SetWizard(Wizard wizard);
    // Shows the Condition Section dialog on the edit without blocking and
    // calls `done` exactly once when the dialog ends: true when its OK was
    // taken (the edit's Ok() wrote the section), false for Cancel and the
    // close box.
    using SectionAsker = std::function<void(clsCondSectionEdit& edit, repLSC& chart, std::function<void(bool)> done)>;
    static void SetSectionAsker(SectionAsker asker);

    // Makes the chart model start this handler when an instance is switched
    // to symbolic, and play-out bind through BindInstance.
    static void InstallHooks();

    // Starts making the instance symbolic; ends with the instance's
    // SymbolizeFinished (at once, or when the section dialog ends).
    void SymbolizeInstance(const std::shared_ptr<repInstance>& instance);
    // Drops the binding condition and the forbidden objects; the caller
    // clears the symbolic flag.
    static void UnSymbolizeInstance(repInstance& instance);
    // Binds the chart's symbolic instance of `classObject` to `object`:
    // assignments and conditions that reach `classObject` through the
    // instance take `object`, then the instance becomes an ordinary
    // instance of `object`. Nothing when the chart has no such instance.
    static void BindInstance(repLSC& chart, const std::shared_ptr<IAppObject>& classObject,
                             const std::shared_ptr<IAppObject>& object);
    // The same for a known symbolic instance of the chart.
    static void BindInstance(repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object);

    // Whether the symbolic instance needs a binding condition: never in an
    // existential chart; otherwise when its first event is neither a
    // message from the User or the Env nor a message in the prechart.
    static bool NeedsBinding(const repInstance& instance);

    // The binding condition under construction (while the section dialog is
    // open), and the answers the wizard gave.
    std::shared_ptr<repCondition> Condition() const { return m_condition; }
    int ChosenQuantification() const { return m_quantification; }

private:
    void askBindingCondition();
    void sectionFinished(bool confirmed);
    void finish(bool success);

    std::shared_ptr<repInstance> m_instance;
    std::shared_ptr<repProperty> m_property;
    int m_quantification = 0;
    bool m_wasSymbolic = false;
    std::shared_ptr<repCondition> m_condition;
    std::unique_ptr<clsCondSectionEdit> m_edit;
};

} // namespace korrin
