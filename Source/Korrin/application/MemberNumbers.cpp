/*
 * Numbers new members and keeps the highest numbers given, separately for properties and methods.
 * The record is raised by Note, directly or through Read, Take and NoteDeleted, and never lowered;
 * NewNumber weighs it against the members present, and Append writes it to the file.
 */
#include "application/MemberNumbers.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>

namespace korrin {

namespace {

const char* const kPropertyRecord = "HighestPropertyNumber";
const char* const kMethodRecord = "HighestMethodNumber";

} // namespace

int NewMemberID(const std::vector<int>& numbers)
{
    if (numbers.empty())
        return 1;
    // One above the last keeps the numbering the user sees; when the
    // numbers are not ascending that number may be taken, and two members
    // with one number would be mistaken for each other.
    const int next = numbers.back() + 1;
    // {1, 2, 5} gives 6 and {5, 1, 2} gives 3, but in {3, 1, 2} the 3 is taken, so the result is
    // 4.
    if (std::find(numbers.begin(), numbers.end(), next) == numbers.end())
        return next;
    return *std::max_element(numbers.begin(), numbers.end()) + 1;
}

void MembersGiven::Note(bool property, int number)
{
    int& highest = property ? m_properties : m_methods;
    highest = std::max(highest, number);
}

void MembersGiven::Take(const MembersGiven& other)
{
    // Only the records are taken over; the other's marks of deleted members stay behind.
    Note(true, other.m_properties);
    Note(false, other.m_methods);
}

void MembersGiven::Read(const QDomElement& element)
{
    for (const bool property : {true, false}) {
        // Only direct children are looked at, so a record inside a nested element is not mistaken
        // for this one.
        const QDomElement e = element.firstChildElement(QLatin1String(property ? kPropertyRecord : kMethodRecord));
        if (const std::optional<int> number = e.isNull() ? std::nullopt : xml::ParseInt(e.text()))
            Note(property, *number);
    }
}

void MembersGiven::Append(QDomDocument& doc, QDomElement& element, int heldProperty, int heldMethod) const
{
    if (m_properties > heldProperty)
        xml::AppendNumber(doc, element, QLatin1String(kPropertyRecord), m_properties);
    if (m_methods > heldMethod)
        xml::AppendNumber(doc, element, QLatin1String(kMethodRecord), m_methods);
}

void MembersGiven::NoteDeleted(bool property, int number)
{
    // Kept apart from the record, which NewNumber consults only above the highest number present:
    // with 3 deleted from {5, 1, 2, 3}, the next number would be 3 again, and only this mark turns
    // it into 6.
    int& deleted = property ? m_deletedProperty : m_deletedMethod;
    deleted = std::max(deleted, number);
    Note(property, number);
}

int MembersGiven::NewNumber(bool property, const std::vector<int>& numbers, const std::vector<int>& avoid) const
{
    const int given = Highest(property);
    const int deleted = property ? m_deletedProperty : m_deletedMethod;
    const int held = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    const int next = NewMemberID(numbers);
    const bool mayHaveBeenGiven = (next > held && next <= given) || next <= deleted;
    if (!mayHaveBeenGiven && std::find(avoid.begin(), avoid.end(), next) == avoid.end())
        return next;
    // Members {1, 2} with a record of 4 suggest 3, which may have been given, so the result is 5.
    int top = std::max({next, given, deleted, held});
    for (const int n : avoid)
        top = std::max(top, n);
    return top + 1;
}

} // namespace korrin
