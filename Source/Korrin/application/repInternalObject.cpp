/*
 * Implements the internal objects of the object map: their containment, numbering, XML form and
 * their second face as a diagram element. An owner holds its children through shared pointers and
 * a child points back weakly, so the two do not keep each other alive. Loading stores the owner's
 * ID only as text; the link itself is made by AddIntObject or SetOwnerObject, and saving goes by
 * that link. One text area measure serves all internal objects and is used when a child is placed.
 */
#include "application/repInternalObject.h"

#include "application/XmlItemReader.h"
#include "application/clsLayout.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/repRepository.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

namespace {

// A function-local static is built on first use, so the measure can be installed or asked for at
// any point of program start.
repInternalObject::TextAreaMeasure& textAreaMeasure()
{
    static repInternalObject::TextAreaMeasure measure;
    return measure;
}

} // namespace

// The internal object as seen by the diagram code.
class repInternalObject::GrpElemFace : public IgrpElem {
public:
    explicit GrpElemFace(const repInternalObject& object) : m_object(object) {}
    int GrpKind() const override { return korrin::GrpKind::InternalObject; }
    int Position() const override { return 0; }
    void SetPosition(int) override {}
    int ID() const override { return repRepository::RevRepIndex(elem_type::kInternalObject, m_object.ID()); }
    int DisplayOrder() const override { return 0; }
    void SetDisplayOrder(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override { return option == MenuOption::Delete; }

private:
    const repInternalObject& m_object;
};

void repInternalObject::SetTextAreaMeasure(TextAreaMeasure measure)
{
    textAreaMeasure() = std::move(measure);
}

repInternalObject::repInternalObject() : m_grpElem(std::make_unique<GrpElemFace>(*this))
{
    m_layout = std::make_shared<clsLayout>();
}

// Defined here because the unique_ptr needs the complete GrpElemFace to delete it.
repInternalObject::~repInternalObject() = default;

std::shared_ptr<IgrpElem> repInternalObject::GrpElem()
{
    // Shares ownership with the object when a shared_ptr holds it; otherwise
    // the element only observes it.
    return std::shared_ptr<IgrpElem>(weak_from_this().lock(), m_grpElem.get());
}

void repInternalObject::SetKind(int)
{
    Prompts::Get().MessageBox(QStringLiteral("Trying to Change the kind of an Internal Object. Nothing is done!"),
                              MsgButtons::Ok, MsgIcon::None, QStringLiteral("Korrin"));
}

void repInternalObject::RefreshPropertyValues()
{
    refreshValues(true, true);
}

QString repInternalObject::FullName() const
{
    if (m_class)
        return m_name + QStringLiteral(" :: ") + m_class->Name();
    return m_name;
}

bool repInternalObject::AddIntObject(const std::shared_ptr<repInternalObject>& child, bool place)
{
    if (!child)
        return false;
    if (m_children.IsFull()) {
        Prompts::Warning(QStringLiteral("An object contains at most %1 other objects.").arg(kMaxChildren),
                         QStringLiteral("Korrin"));
        return false;
    }
    if (place) {
        // The area is this object's, not the child's: a text area 80 wide and 30 high puts the
        // child at left 80, top 30.
        const QSizeF area = textAreaMeasure() ? textAreaMeasure()(*this) : QSizeF(0, 0);
        if (!child->Layout())
            child->SetLayout(std::make_shared<clsLayout>());
        child->Layout()->SetLeft(area.width());
        child->Layout()->SetTop(area.height());
    }
    m_children.Add(child);
    // Gives an empty link when no shared_ptr holds this object; SaveXML would then write no
    // OwnerID for the child.
    child->SetOwnerObject(weak_from_this().lock());
    // OwnerID follows the containment, so that it always names the owner
    // the child lies in.
    child->SetOwnerID(m_id);
    return true;
}

void repInternalObject::DeleteIntObj(const repInternalObject& child)
{
    const QString id = child.ID();
    m_children.RemoveAt(m_children.FirstIndex([&id](const repInternalObject& o) { return o.ID() == id; }));
}

bool repInternalObject::InitSelf(const repApplication& app)
{
    // Gaps are not filled: with 3 and 7 in use the next number is 8, giving the name "IntObj8".
    // With 999 in use the check below stops before any member changes.
    const int n = app.HighestNumberInUse(elem_type::kInternalObject) + 1;
    if (n > repRepository::kMaxNumber) {
        Prompts::Warning(QStringLiteral("No new internal object can be made: object numbers are used up to %1.")
                             .arg(repRepository::kMaxNumber),
                         QStringLiteral("Korrin"));
        return false;
    }
    SetID(repRepository::RepIndex(elem_type::kInternalObject, n));
    m_name = QStringLiteral("IntObj") + QString::number(n);
    m_isOriginal = false;
    m_external = false;
    return true;
}

QString repInternalObject::LoadXML(const QDomElement& element, repApplication& app)
{
    XmlItemReader r(element, QStringLiteral("Int_Object"));
    m_name = r.Text(QStringLiteral("Name"));
    SetID(repRepository::RepIndex(elem_type::kInternalObject, r.RepNumber(QStringLiteral("ID"))));
    // A missing flag reads as original, whereas an object built in the program starts as not
    // original.
    m_isOriginal = r.OptBool(QStringLiteral("IsOriginal")).value_or(true);
    m_external = r.OptBool(QStringLiteral("IsExternal")).value_or(false);
    if (const auto owner = r.OptText(QStringLiteral("OwnerID")))
        m_ownerID = *owner;
    if (!r.Ok() || !loadMembers(r, app))
        return r.Error();
    if (const QDomElement e = r.Child(QStringLiteral("Layout")); !e.isNull()) {
        const QString error = m_layout->LoadXML(e);
        if (!error.isEmpty()) {
            // Passing the layout's error through the reader reports it as a fault of this element,
            // like the others.
            r.Fail(error);
            return r.Error();
        }
    }
    if (const auto className = r.OptText(QStringLiteral("ClassName")))
        m_class = app.GetClassByName(*className);
    ValueRouteChanges::Note(); // the class decides where values are read
    return QString();
}

QDomElement repInternalObject::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Int_Object"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), repRepository::RevRepIndex(elem_type::kInternalObject, m_id));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    if (m_class)
        xml::AppendText(doc, e, QStringLiteral("ClassName"), m_class->Name());
    xml::AppendBool(doc, e, QStringLiteral("IsOriginal"), m_isOriginal);
    xml::AppendBool(doc, e, QStringLiteral("IsExternal"), m_external);
    // Taken from the live link rather than m_ownerID, so an ID that was read but never linked to
    // an owner is not written.
    if (const auto owner = OwnerObject())
        xml::AppendText(doc, e, QStringLiteral("OwnerID"), owner->ID());
    // An object without a layout still writes a Layout element, with the values of a default one.
    e.appendChild((m_layout ? *m_layout : clsLayout()).SaveXML(doc));
    saveMembers(doc, e);
    saveNumbersGiven(doc, e);
    return e;
}

} // namespace korrin
