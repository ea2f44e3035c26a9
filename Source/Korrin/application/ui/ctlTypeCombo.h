// The type box: a combo box listing the application model's types by name,
// in model order, whose edit field the user can also type into. Entry k
// (from 0) stands for the model's type at position k + 1.
#pragma once

#include <QWidget>

#include <memory>

class QComboBox;

namespace korrin {

class repType;

class ctlTypeCombo : public QWidget {
    Q_OBJECT
public:
    explicit ctlTypeCombo(QWidget* parent = nullptr);

    // Refills the list from the application model and selects the first
    // entry when there is one.
    void LoadTypes();
    // Selects the entry of `type`; no entry is selected when the model's
    // list does not hold it.
    void SetAppType(const std::shared_ptr<repType>& type);
    // The model's type of the selected entry, or of the entry whose name the
    // edit field holds exactly; nullptr when there is none.
    std::shared_ptr<repType> AppType() const;

    QComboBox* cmbType() const { return m_cmbType; }

signals:
    // Raised whenever the text of the box is edited.
    void TypeChanged();

private:
    QComboBox* m_cmbType;
};

} // namespace korrin
