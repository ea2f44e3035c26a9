/*
 * Keeps the value rules of a type and moves the type to and from a "Type" element. The kind
 * decides which fields count (the length, the value list, the range texts or the tree), and
 * saving, loading and the initial value branch on it. SaveXML holds back original types and passes
 * the others to SaveElement. The built-in type is one shared object, made on first use, and
 * BuiltInOfID compares against that same object.
 */
#include "application/repType.h"

#include "application/XmlItemReader.h"
#include "application/clsTree.h"
#include "model/ItemIds.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin {

namespace {
constexpr int kTypeElement = repType::kIDElement;
} // namespace

repType::repType() = default;
repType::~repType() = default;

QString repType::Value(int index) const
{
    // Positions count from 1: with three values, 3 reads m_values[2], while 0 and 4 give the empty
    // text.
    if (index < 1 || index > Values())
        return QString();
    return m_values[static_cast<std::size_t>(index - 1)];
}

bool repType::AddValue(const QString& value)
{
    // With 30 values held, the next one is refused before the list is touched. Equal values are
    // not filtered out.
    if (Values() >= kMaxValues) {
        Prompts::Warning(QStringLiteral("A type holds at most %1 values. The value \"%2\" was not added.")
                             .arg(kMaxValues)
                             .arg(value),
                         QStringLiteral("Korrin"));
        return false;
    }
    m_values.push_back(value);
    return true;
}

void repType::DeleteValue(const QString& value)
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (*it == value) {
            // Erasing invalidates the iterator, so the loop has to end here. From A, B, A,
            // deleting A leaves B, A.
            m_values.erase(it);
            return;
        }
    }
}

// Tests the current kind, so call it before SetKind moves the type away from Enum; afterwards the
// old values stay.
void repType::CleanValues()
{
    if (m_kind == type_kind::kEnum)
        m_values.clear();
}

// LoadXML compares against these same words, so a change to one has to be made there too.
QString repType::KindText(int kind)
{
    switch (kind) {
    case type_kind::kString:
        return QStringLiteral("String");
    case type_kind::kEnum:
        return QStringLiteral("Enum");
    case type_kind::kRange:
        return QStringLiteral("Range");
    case type_kind::kTree:
        return QStringLiteral("Tree");
    default:
        return QString();
    }
}

QString repType::InitialValue(bool treeRoot) const
{
    switch (m_kind) {
    case type_kind::kEnum:
        // An Enum without values gives the empty text, through the range check in Value.
        return Value(1);
    case type_kind::kRange:
        return m_minValue;
    case type_kind::kTree:
        return treeRoot && m_tree ? m_tree->TreeName() : QString();
    default:
        return QString();
    }
}

QDomElement repType::SaveXML(QDomDocument& doc) const
{
    if (m_isOriginal)
        return QDomElement();
    return SaveElement(doc, xml::NumberText(item_ids::Number(kTypeElement, m_id)));
}

QDomElement repType::SaveElement(QDomDocument& doc, const QString& idText) const
{
    QDomElement e = doc.createElement(QStringLiteral("Type"));
    xml::AppendText(doc, e, QStringLiteral("ID"), idText);
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_description);
    xml::AppendBool(doc, e, QStringLiteral("Symbolic"), m_isSymbolic);
    xml::AppendBool(doc, e, QStringLiteral("Original"), m_isOriginal);
    xml::AppendText(doc, e, QStringLiteral("Kind"), KindText(m_kind));
    switch (m_kind) {
    case type_kind::kString:
        xml::AppendNumber(doc, e, QStringLiteral("Length"), m_length);
        break;
    case type_kind::kEnum: {
        QDomElement values = doc.createElement(QStringLiteral("Values"));
        for (const QString& v : m_values)
            xml::AppendText(doc, values, QStringLiteral("Val"), v);
        e.appendChild(values);
        break;
    }
    case type_kind::kRange:
        xml::AppendText(doc, e, QStringLiteral("MinValue"), m_minValue);
        xml::AppendText(doc, e, QStringLiteral("MaxValue"), m_maxValue);
        xml::AppendText(doc, e, QStringLiteral("Delta"), m_delta);
        break;
    case type_kind::kTree:
        if (m_tree) {
            e.appendChild(m_tree->SaveXML(doc));
        } else {
            // A type without a tree still gets a tree element, written from a temporary named
            // after the type; m_tree itself stays null.
            clsTree empty;
            empty.SetTreeName(m_name);
            e.appendChild(empty.SaveXML(doc));
        }
        break;
    default:
        break;
    }
    return e;
}

// Expects a newly made type: Enum values are appended to m_values, and a missing "Tree" element
// leaves m_tree as it is, so earlier contents would survive.
QString repType::LoadXML(const QDomElement& element)
{
    XmlItemReader r(element, QStringLiteral("Type"));
    const int n = r.RepNumber(QStringLiteral("ID"));
    // The element holds the plain number: 7 becomes "ID10007" here.
    m_id = item_ids::Text(kTypeElement, n);
    m_name = r.Text(QStringLiteral("Name"));
    m_description = r.Text(QStringLiteral("Description"));
    m_isSymbolic = r.Bool(QStringLiteral("Symbolic"));
    // Without this element the type counts as original, and SaveXML then returns a null element
    // for it.
    m_isOriginal = r.OptBool(QStringLiteral("Original")).value_or(true);
    if (const auto v = r.OptText(QStringLiteral("ValidityFunction")))
        m_validityFunction = *v;
    const QString kind = r.Text(QStringLiteral("Kind"));
    // The common fields are checked first, so the kind's own fields are read only when these were
    // in order.
    if (!r.Ok())
        return r.Error();
    if (kind == QLatin1String("String")) {
        m_kind = type_kind::kString;
        m_length = r.Int16(QStringLiteral("Length"));
    } else if (kind == QLatin1String("Enum")) {
        m_kind = type_kind::kEnum;
        const QDomElement values = r.Child(QStringLiteral("Values"));
        if (values.isNull()) {
            r.Fail(QStringLiteral("the element \"Values\" is missing."));
        } else {
            // Each child element is one value; values past the capacity are
            // ignored.
            for (const QDomElement& val : xml::ChildElements(values)) {
                // The loop stops silently at 30 values, whereas AddValue would show its warning.
                if (Values() >= kMaxValues)
                    break;
                m_values.push_back(val.text());
            }
        }
    } else if (kind == QLatin1String("Range")) {
        m_kind = type_kind::kRange;
        m_minValue = r.Text(QStringLiteral("MinValue"));
        m_maxValue = r.Text(QStringLiteral("MaxValue"));
        m_delta = r.Text(QStringLiteral("Delta"));
    } else if (kind == QLatin1String("Tree")) {
        m_kind = type_kind::kTree;
        const QDomElement treeElement = r.Child(QStringLiteral("Tree"));
        if (!treeElement.isNull()) {
            auto tree = std::make_shared<clsTree>();
            const QString error = tree->LoadXML(treeElement);
            if (!error.isEmpty())
                r.Fail(error);
            // The type's name replaces the name the tree was read with, so InitialValue for a tree
            // root gives the type's name after loading.
            tree->SetTreeName(m_name);
            m_tree = std::move(tree);
        }
    }
    return r.Error();
}

// Leaves the values, range texts and tree untouched, so it belongs on a new object.
void repType::MakeEngineVariant()
{
    m_id = item_ids::Text(kTypeElement, 0);
    m_name = QStringLiteral("EngineVariant");
    m_kind = type_kind::kString;
    m_length = kEngineVariantLength;
    m_isSymbolic = true;
    m_isOriginal = true;
    m_description = QStringLiteral("EngineVariant is a mandatory type supplied by the engine."
                                   "It is used as a default type when types are undefined.");
}

const std::shared_ptr<repType>& repType::BuiltInEngineVariant()
{
    // Built on the first call, and only once even when threads call together. The pointer is const
    // but the type behind it is not: a setter called through it would change the type for every
    // holder.
    static const std::shared_ptr<repType> builtIn = [] {
        auto t = std::make_shared<repType>();
        t->MakeEngineVariant();
        return t;
    }();
    return builtIn;
}

std::shared_ptr<repType> repType::BuiltInOfID(const QString& id)
{
    const std::shared_ptr<repType>& engineVariant = BuiltInEngineVariant();
    return engineVariant->ID() == id ? engineVariant : nullptr;
}

} // namespace korrin
