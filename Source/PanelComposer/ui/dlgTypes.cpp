/*
 * Lists the types of a repApplication by name and works on the application directly: there is no
 * OK or Cancel for the window as a whole, so an added or deleted type counts at once. The only
 * link between list and application is the position, with row n standing for type n + 1, so the
 * list must be brought up to date after each change. Adding and editing both lead through
 * ViewTypeProperties, which runs the type dialog and then refills the list.
 */
#include "PanelComposer/ui/dlgTypes.h"

#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/repApplication.h"

#include "PromptService.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/dlgType.h"

#include <QListWidget>
#include <QPushButton>

namespace korrin::panelcomposer {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// A new type is a symbolic String of length 256.
constexpr int kNewTypeLength = 256;

} // namespace

// The application must not be null, since fillList reads it at once. The controls have to be built
// first because fillList writes into m_lstTypes.
dlgTypes::dlgTypes(std::shared_ptr<repApplication> app, QWidget* parent) : QDialog(parent), m_app(std::move(app))
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Application Types"), 4560, 2880);
    buildControls();
    fillList();
}

dlgTypes::~dlgTypes() = default;

void dlgTypes::buildControls()
{
    m_lstTypes = Named(new QListWidget(this), "lstTypes");
    Place(m_lstTypes, 120, 120, 2895, 2535);
    m_cmdAdd = Named(new QPushButton(QStringLiteral("New..."), this), "cmdAdd");
    Place(m_cmdAdd, 3240, 120, 1215, 375);
    m_cmdEdit = Named(new QPushButton(QStringLiteral("Edit..."), this), "cmdEdit");
    Place(m_cmdEdit, 3240, 600, 1215, 375);
    m_cmdDelete = Named(new QPushButton(QStringLiteral("Delete"), this), "cmdDelete");
    Place(m_cmdDelete, 3240, 1080, 1215, 375);
    m_cmdClose = Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    m_cmdClose->setDefault(true);
    Place(m_cmdClose, 3240, 2280, 1215, 375);
    dialog_layout::LayOut(*this);

    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { editClicked(); });
    // The press that starts a double click also selects the entry, so editClicked finds it through
    // selectedType.
    connect(m_lstTypes, &QListWidget::itemDoubleClicked, this, [this] { editClicked(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { accept(); });
}

// The row is read before clear(), which loses it, and is restored by position. After row 1 of four
// is deleted, row 1 selects the type that moved up; after the last one, row 3, is deleted, 3 < 3
// fails and no row is set.
void dlgTypes::fillList()
{
    const int row = m_lstTypes->currentRow();
    m_lstTypes->clear();
    for (int i = 1; i <= m_app->AppTypes(); ++i)
        m_lstTypes->addItem(m_app->AppType(i)->Name());
    if (row >= 0 && row < m_lstTypes->count())
        m_lstTypes->setCurrentRow(row);
}

// Goes by the selection and not by the current row, as an entry can be current without being
// selected. Rows count from 0 and types from 1, so row 0 gives type 1.
std::shared_ptr<repType> dlgTypes::selectedType() const
{
    const QList<QListWidgetItem*> selected = m_lstTypes->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    return m_app->AppType(m_lstTypes->row(selected.first()) + 1);
}

// Leaves out `type` by its address and not by its name, so another type that happens to have the
// same name stays in the result.
QStringList dlgTypes::OtherTypeNames(const repApplication& app, const repType& type)
{
    QStringList names;
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto other = app.AppType(i); other.get() != &type)
            names << other->Name();
    return names;
}

// With "Type0" and "Type2" taken the result is "Type1". The comparison minds upper and lower case,
// so "type0" does not occupy "Type0".
QString dlgTypes::NewTypeName(const repApplication& app)
{
    QStringList names;
    for (int i = 1; i <= app.AppTypes(); ++i)
        names << app.AppType(i)->Name();
    // At most kMaxTypes names are held, so one of the first kMaxTypes + 1
    // candidates is free.
    for (int n = 0;; ++n)
        if (const QString name = QStringLiteral("Type%1").arg(n); !names.contains(name))
            return name;
}

// `type` must not be null, as it is dereferenced for the names to refuse.
void dlgTypes::ViewTypeProperties(const std::shared_ptr<repType>& type)
{
    // Properties name their types, and Korrin finds a type by its name:
    // two types of one name could not be told apart.
    dlgType::Edit(type, this, dlgType::OriginalTypes::Editable, OtherTypeNames(*m_app, *type));
    // The name may have changed in the dialog; the refill keeps the selected row.
    fillList();
}

// The type gets its number, name and default values before it joins the application, so it is
// never held there half filled. If AddAppType refuses it, the list is left alone too.
void dlgTypes::addClicked()
{
    auto type = std::make_shared<repType>();
    type->SetID(QString::number(m_app->GetNewTypeID()));
    type->SetName(NewTypeName(*m_app));
    type->SetIsOriginal(true);
    type->SetIsSymbolic(true);
    type->SetKind(type_kind::kString);
    type->SetLength(kNewTypeLength);
    if (!m_app->AddAppType(type))
        return;
    // Relies on AddAppType putting the type at the end: with three types before, the new one is
    // row 3 and type 4. Selecting it here lets the refill in ViewTypeProperties keep it selected.
    m_lstTypes->addItem(type->Name());
    m_lstTypes->setCurrentRow(m_lstTypes->count() - 1);
    // The type stays whatever the type dialog answers.
    ViewTypeProperties(type);
}

void dlgTypes::deleteClicked()
{
    const auto type = selectedType();
    if (!type)
        return;
    // A property naming a type the description no longer declares could
    // not be read back.
    if (const QString user = m_app->TypeUser(*type); !user.isEmpty()) {
        Prompts::Warning(QStringLiteral("Type %1 is used by the property %2.").arg(type->Name(), user) + kLineBreak
                             + QStringLiteral("Type cannot be deleted!"),
                         kComposerTitle);
        return;
    }
    // The local pointer keeps the type alive during the call, even if the application gives up its
    // own.
    m_app->RemoveType(*type);
    fillList();
}

void dlgTypes::editClicked()
{
    if (const auto type = selectedType())
        ViewTypeProperties(type);
}

void dlgTypes::Show(const std::shared_ptr<repApplication>& app, QWidget* parent)
{
    dlgTypes dialog(app, parent);
    DialogRunner::Exec(dialog);
}

} // namespace korrin::panelcomposer
