// The type box: a combo box listing types by name, in the order it was
// given them (by default the application model's types, or the names of a
// tool's own types), whose edit field the user can also type into. Entry k
// (from 0) stands for the k + 1-th type of that list; an entry a dialog adds
// after them (a type it knows by name only) stands for none.
#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;

namespace korrin {

class repType;

class ctlTypeCombo : public QWidget {
    Q_OBJECT
public:
    explicit ctlTypeCombo(QWidget* parent = nullptr);

    // Refills the list from the program's application model and selects
    // the first entry when there is one. Defined with the program's windows
    // (ProgramModel.cpp), which reach that model; the composer tools give
    // their own types below.
    void LoadTypes();
    // The same with the types of another model (a description being
    // composed), in their order.
    void LoadTypes(std::vector<std::shared_ptr<repType>> types);
    // The same with types known by their names alone, in their order
    // (AppType then gives none; the position tells the type).
    void LoadTypes(const QStringList& names);
    // Selects the entry of `type`; no entry is selected when the list does
    // not hold it.
    void SetAppType(const std::shared_ptr<repType>& type);
    // The listed type of the selected entry, or of the entry whose name the
    // edit field holds exactly; nullptr when there is none.
    std::shared_ptr<repType> AppType() const;
    // The position (1-based) of the type AppType stands for; 0 for none.
    int TypePosition() const;
    // Selects the entry at `position` (1-based); none for a position
    // outside the list.
    void SetTypePosition(int position);

    QComboBox* cmbType() const { return m_cmbType; }

signals:
    // Raised whenever the text of the box is edited.
    void TypeChanged();

private:
    QComboBox* m_cmbType;
    std::vector<std::shared_ptr<repType>> m_types;
    // How many entries the last LoadTypes listed.
    int m_listed = 0;
};

} // namespace korrin
