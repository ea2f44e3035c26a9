/*
 * Offers types by name in an editable combo box and translates between the text shown, a 1-based
 * position and the type itself. The LoadTypes overloads end in the one taking names, which resets
 * everything; entry i of the box then matches m_types[i] when types were given. Reading goes from
 * the text to TypePosition and from there to AppType.
 */
#include "application/ui/ctlTypeCombo.h"
#include "application/ui/DialogLayout.h"

#include "Twips.h"
#include "application/repType.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace korrin {

ctlTypeCombo::ctlTypeCombo(QWidget* parent) : QWidget(parent), m_cmbType(new QComboBox(this))
{
    resize(TwipsToPixels(1710), TwipsToPixels(360));
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->setEditable(true);
    // Text the user types never becomes an entry, which would shift the match between entries and
    // m_types.
    m_cmbType->setInsertPolicy(QComboBox::NoInsert);
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_cmbType);
    connect(m_cmbType, &QComboBox::editTextChanged, this, [this] { emit TypeChanged(); });
}

void ctlTypeCombo::LoadTypes(std::vector<std::shared_ptr<repType>> types)
{
    QStringList names;
    // A null type still gets an entry, with an empty name, so later entries keep their positions.
    for (const auto& type : types)
        names << (type ? type->Name() : QString());
    LoadTypes(names);
    // Stored last, because the overload called above clears m_types.
    m_types = std::move(types);
}

void ctlTypeCombo::LoadTypes(const QStringList& names)
{
    m_types.clear();
    m_cmbType->clear();
    m_cmbType->addItems(names);
    m_listed = static_cast<int>(names.size());
    m_cmbType->setCurrentIndex(m_cmbType->count() > 0 ? 0 : -1);
}

void ctlTypeCombo::SetAppType(const std::shared_ptr<repType>& type)
{
    int position = 0;
    // A null type ends the loop at once and gives position 0, even if the list holds a null entry.
    for (std::size_t i = 0; i < m_types.size() && type; ++i) {
        if (m_types[i] == type) {
            position = static_cast<int>(i) + 1;
            break;
        }
    }
    SetTypePosition(position);
}

void ctlTypeCombo::SetTypePosition(int position)
{
    m_cmbType->setCurrentIndex(position >= 1 && position <= m_listed ? position - 1 : -1);
    // A type the list does not hold shows no name: its name could stand
    // for another type that the list holds.
    if (m_cmbType->currentIndex() < 0)
        m_cmbType->setEditText(QString());
}

int ctlTypeCombo::TypePosition() const
{
    // A text typed into the edit field stands for the entry of that exact
    // name, or for no entry.
    int index = m_cmbType->currentIndex();
    if (index < 0 || m_cmbType->itemText(index) != m_cmbType->currentText())
        index = m_cmbType->findText(m_cmbType->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Entries added after loading lie at m_listed or beyond: with 3 types listed, a fourth entry
    // has index 3 and gives 0. A text not found has index -1 and gives 0 as well.
    return index < m_listed ? index + 1 : 0;
}

std::shared_ptr<repType> ctlTypeCombo::AppType() const
{
    const int position = TypePosition();
    // After loading names alone m_types is empty, so a valid position still gives no type here.
    if (position < 1 || position > static_cast<int>(m_types.size()))
        return nullptr;
    return m_types[static_cast<std::size_t>(position - 1)];
}

} // namespace korrin
