// The Symbolic Instance Wizard, the first step of making an instance
// symbolic: its quantification and the property of its class by which it is
// bound. "Next >>" refuses, with a warning, when the class offers no
// property; Cancel and the close box cancel.
#pragma once

#include "playin/utlSymbolicInstanceHandler.h"

#include <QDialog>

#include <memory>
#include <optional>

class QListWidget;
class QRadioButton;

namespace korrin {

class repClass;
class repInstance;
class repProperty;

class wizSymbolicInstance : public QDialog {
    Q_OBJECT
public:
    explicit wizSymbolicInstance(QWidget* parent = nullptr);
    ~wizSymbolicInstance() override;

    bool Canceled() const { return m_canceled; }
    // Prepares the wizard: the quantification shown, the class's properties
    // listed, the binding property of an existing binding condition (matched
    // by ID) or else the first one selected.
    void SetInstance(const std::shared_ptr<repInstance>& instance);
    int Quantification() const { return m_quantification; }
    std::shared_ptr<repProperty> AppProperty() const { return m_property; }

    // Shows the wizard modally on the instance; nothing when cancelled.
    static std::optional<utlSymbolicInstanceHandler::WizardAnswer> Ask(repInstance& instance, QWidget* parent);

private:
    void next();

    std::shared_ptr<repInstance> m_instance;
    std::shared_ptr<repClass> m_class;
    bool m_canceled = true;
    int m_quantification = 0;
    std::shared_ptr<repProperty> m_property;
    QRadioButton* m_univ;
    QRadioButton* m_exist;
    QListWidget* m_props;
};

} // namespace korrin
