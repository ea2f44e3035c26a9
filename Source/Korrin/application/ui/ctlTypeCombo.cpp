#include "application/ui/ctlTypeCombo.h"
#include "application/ui/DialogLayout.h"

#include "Twips.h"
#include "application/repApplication.h"
#include "application/repType.h"
#include "model/repRepository.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace korrin {

ctlTypeCombo::ctlTypeCombo(QWidget* parent) : QWidget(parent), m_cmbType(new QComboBox(this))
{
    resize(TwipsToPixels(1710), TwipsToPixels(360));
    m_cmbType->setObjectName(QStringLiteral("cmbType"));
    m_cmbType->setEditable(true);
    m_cmbType->setInsertPolicy(QComboBox::NoInsert);
    auto* fill = new QHBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_cmbType);
    connect(m_cmbType, &QComboBox::editTextChanged, this, [this] { emit TypeChanged(); });
}

void ctlTypeCombo::LoadTypes()
{
    m_cmbType->clear();
    const auto app = dialog_layout::CurrentApplication();
    for (int i = 1; i <= app->AppTypes(); ++i) {
        const auto type = app->AppType(i);
        m_cmbType->addItem(type ? type->Name() : QString());
    }
    m_cmbType->setCurrentIndex(m_cmbType->count() > 0 ? 0 : -1);
}

void ctlTypeCombo::SetAppType(const std::shared_ptr<repType>& type)
{
    const auto app = dialog_layout::CurrentApplication();
    int position = 0;
    for (int i = 1; i <= app->AppTypes() && type; ++i) {
        if (app->AppType(i) == type) {
            position = i;
            break;
        }
    }
    m_cmbType->setCurrentIndex(position >= 1 && position <= m_cmbType->count() ? position - 1 : -1);
    // A type the model does not list shows no name: its name could stand
    // for another type that the model lists.
    if (m_cmbType->currentIndex() < 0)
        m_cmbType->setEditText(QString());
}

std::shared_ptr<repType> ctlTypeCombo::AppType() const
{
    // A text typed into the edit field stands for the entry of that exact
    // name, or for no entry.
    int index = m_cmbType->currentIndex();
    if (index < 0 || m_cmbType->itemText(index) != m_cmbType->currentText())
        index = m_cmbType->findText(m_cmbType->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return nullptr;
    return dialog_layout::CurrentApplication()->AppType(index + 1);
}

} // namespace korrin
