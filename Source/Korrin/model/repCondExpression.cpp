/*
 * Keeps the ordered list of sections that make up one condition, and edits, labels, reads, writes
 * and copies that list. Membership, order and numbering are decided here, while the content of a
 * section is left to repCondSection. Replacing and deleting find a section by its number, whereas
 * Section goes by position, and the two can differ once a section has been deleted. Reading fills
 * a separate expression first and takes it over only when every section was read. Saving and
 * cloning renumber from 1 and leave the numbers of the source sections alone.
 */
#include "repCondExpression.h"

#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repCondSection.h"
#include "repInstance.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repProperty.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace korrin {

namespace {

// One text for both places that meet the limit: AddSection shows it as a warning, LoadXML returns
// it as its error.
QString fullText()
{
    return QStringLiteral("A condition cannot hold more than %1 sections.").arg(repCondExpression::kMaxSections);
}

} // namespace

repCondExpression::repCondExpression() = default;
repCondExpression::~repCondExpression() = default;

std::shared_ptr<repCondSection> repCondExpression::Section(int index) const
{
    // Callers count from 1, the vector from 0: with three sections, index 3 gives m_sections[2],
    // while 0 and 4 give nullptr.
    if (index < 1 || index > Sections())
        return nullptr;
    return m_sections[static_cast<std::size_t>(index - 1)];
}

QString repCondExpression::Label(bool symbolic) const
{
    QStringList parts;
    for (const auto& section : m_sections) {
        if (section->SectionKind() == repCondSection::kSynchronization)
            continue;
        const QString text = section->Label(symbolic);
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QLatin1Char(';'));
}

bool repCondExpression::AddSection(const std::shared_ptr<repCondSection>& section)
{
    // The loops in this class dereference their sections without a check, so a null pointer must
    // not get into the list.
    if (!section)
        return false;
    // Tested before the section is numbered, so a refused section keeps the ID it came with.
    if (Sections() >= kMaxSections) {
        Prompts::Warning(fullText(), QStringLiteral("Illegal Operation"));
        return false;
    }
    section->SetID(NextSectionID());
    m_sections.push_back(section);
    return true;
}

std::shared_ptr<repCondSection> repCondExpression::GetSectionByObjectProperty(const IAppObject& object,
                                                                              const repProperty& property) const
{
    for (const auto& section : m_sections) {
        if (section->SectionKind() != repCondSection::kProperty)
            continue;
        const auto sectionObject = section->AppObject();
        const auto sectionProperty = section->AppProperty();
        // Only resolved references can match here; a section that merely holds the text of an
        // unknown object or property is passed over.
        if (sectionObject && sectionProperty && sectionObject->ID() == object.ID()
            && sectionProperty->ID() == property.ID())
            return section;
    }
    return nullptr;
}

void repCondExpression::ReplaceSection(const repCondSection& section,
                                       const std::shared_ptr<repCondSection>& replacement)
{
    if (!replacement)
        return;
    for (auto& slot : m_sections) {
        if (slot->ID() == section.ID()) {
            // The number is read before the slot is overwritten, because `section` may be the very
            // object this slot holds, and dropping the slot's pointer can destroy it. Neither is
            // touched afterwards. The replacement loses the number it had before.
            const int id = slot->ID();
            slot = replacement;
            slot->SetID(id);
            return;
        }
    }
}

int repCondExpression::NextSectionID() const
{
    // Starting from 0 makes 1 the first number of an empty list. Sections numbered 1 and 3 give 4,
    // so the gap is not filled; after deleting the highest of 1, 2, 3 the number 3 is handed out
    // again.
    int largest = 0;
    for (const auto& section : m_sections)
        largest = std::max(largest, section->ID());
    return largest + 1;
}

void repCondExpression::DeleteSection(const repCondSection& section)
{
    const int id = section.ID();
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [id](const std::shared_ptr<repCondSection>& s) { return s->ID() == id; });
    if (found != m_sections.end())
        m_sections.erase(found);
}

void repCondExpression::DeleteInstance(const repInstance& instance)
{
    // Sections that name an object that did not resolve still go with the
    // instance of that object's ID.
    const QString objectID = instance.AppObjectID();
    // Unlike DeleteSection this removes every match, not just the first. The test for an empty ID
    // keeps sections that name no object from being removed when the instance's own object ID is
    // empty too.
    std::erase_if(m_sections, [&objectID](const std::shared_ptr<repCondSection>& s) {
        const QString id = s->ObjectID();
        return !id.isEmpty() && id == objectID;
    });
}

QString repCondExpression::LoadXML(const QDomElement& element, const repLSC* chart, const repApplication& app)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    // The sections below carry elements named ID as well. SaveXML writes the expression's ID ahead
    // of CondSections, so it comes first in the element.
    const QDomElement idElement = xml::FirstDescendant(element, QStringLiteral("ID"));
    const std::optional<int> id = idElement.isNull() ? std::nullopt : xml::ParseInt(idElement.text());
    if (!id)
        return QStringLiteral("A condition expression lacks a readable ID.");

    // Everything is collected in this local expression; the error returns below simply drop it,
    // which leaves the current contents as they were.
    repCondExpression read;
    read.m_ID = *id;
    const QDomElement list = xml::FirstDescendant(element, QStringLiteral("CondSections"));
    if (!list.isNull()) {
        const std::vector<QDomElement> items = xml::ChildElements(list);
        // Checking the count up front turns an oversized list into a returned error. Without it
        // AddSection would show a prompt for each surplus section and the rest would load. Exactly
        // 50 items still pass.
        if (static_cast<int>(items.size()) > kMaxSections)
            return fullText();
        for (const QDomElement& item : items) {
            auto section = std::make_shared<repCondSection>();
            const QString error = section->LoadXML(item, chart, app);
            if (!error.isEmpty())
                return error;
            // AddSection replaces the ID just read by the next number, so items stored as 4 and 9
            // become 1 and 2.
            read.AddSection(section);
        }
    }
    *this = std::move(read);
    return QString();
}

void repCondExpression::BindTo(const repApplication& app)
{
    for (const auto& section : m_sections)
        section->BindTo(app);
}

QDomElement repCondExpression::SaveXML(QDomDocument& doc) const
{
    QDomElement expression = doc.createElement(QStringLiteral("Expression"));
    xml::AppendNumber(doc, expression, QStringLiteral("ID"), m_ID);
    QDomElement list = xml::AppendText(doc, expression, QStringLiteral("CondSections"), QString());
    // Sections are written numbered 1, 2, ... in order, as reading numbers
    // them: a section deleted in memory leaves no gap in the file, and the
    // file saved again after opening is the same text.
    int number = 0;
    for (const auto& section : m_sections) {
        QDomElement written = section->SaveXML(doc);
        ++number;
        // Only a direct child is looked up, so an ID nested deeper in the section's element is not
        // mistaken for the section's own. The number is changed in the written element alone:
        // sections 1 and 3 are saved as 1 and 2 but stay 1 and 3 in memory.
        QDomElement id = written.firstChildElement(QStringLiteral("ID"));
        if (!id.isNull() && section->ID() != number) {
            while (id.hasChildNodes())
                id.removeChild(id.firstChild());
            id.appendChild(doc.createTextNode(QString::number(number)));
        }
        list.appendChild(written);
    }
    return expression;
}

void repCondExpression::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    for (const auto& section : m_sections)
        section->ReplaceVar(variable, replacement);
}

int repCondExpression::UsesVariable(const repVariable& variable) const
{
    int use = VariableUse::NotUsed;
    for (const auto& section : m_sections) {
        const int sectionUse = section->UsesVariable(variable);
        // Argument is the highest code, so no later section can change the answer. A direct use is
        // only noted, because a section further on may still use the variable in a function term.
        if (sectionUse == VariableUse::Argument)
            return VariableUse::Argument;
        if (sectionUse == VariableUse::Direct)
            use = VariableUse::Direct;
    }
    return use;
}

std::shared_ptr<repCondExpression> repCondExpression::Clone(const repLSC& target) const
{
    auto copy = CopyMemory::Make<repCondExpression>(target.PartBlocks());
    copy->m_ID = m_ID;
    copy->m_sections.reserve(std::min(m_sections.size(), static_cast<std::size_t>(kMaxSections)));
    for (const auto& section : m_sections) {
        auto cloned = section->Clone(target);
        // A section that could not be copied is left out, and the numbers close up over it: if the
        // second of three fails, the copies are numbered 1 and 2.
        if (!cloned)
            continue;
        // The copy holds sections numbered 1 .. Sections() only, so the
        // number AddSection would give (one past the largest) is the next
        // count; a full copy is left to AddSection for its warning.
        if (copy->Sections() >= kMaxSections) {
            copy->AddSection(cloned);
            continue;
        }
        cloned->SetID(copy->Sections() + 1);
        copy->m_sections.push_back(std::move(cloned));
    }
    return copy;
}

} // namespace korrin
