// Instance Properties: an instance's ID, whether it is symbolic, its
// quantification (editable only for a symbolic instance) and the sections of
// its binding condition. OK writes the quantification; Cancel and the close
// box change nothing.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace korrin {

class repInstance;

class dlgInstance : public QDialog {
    Q_OBJECT
public:
    explicit dlgInstance(QWidget* parent = nullptr);
    ~dlgInstance() override;

    void SetInstance(const std::shared_ptr<repInstance>& instance);

    // Shows the dialog modally on the instance.
    static void Edit(const std::shared_ptr<repInstance>& instance, QWidget* parent = nullptr);

private:
    void ok();

    std::shared_ptr<repInstance> m_instance;
    QLineEdit* m_txtID;
    QCheckBox* m_symbolic;
    QRadioButton* m_univ;
    QRadioButton* m_exist;
    QListWidget* m_expr;
};

} // namespace korrin
