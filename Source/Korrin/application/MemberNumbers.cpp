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
    Note(true, other.m_properties);
    Note(false, other.m_methods);
}

void MembersGiven::Read(const QDomElement& element)
{
    for (const bool property : {true, false}) {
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

int MembersGiven::NewNumber(bool property, const std::vector<int>& numbers, const std::vector<int>& avoid) const
{
    const int highest = Highest(property);
    const int next = NewMemberID(numbers);
    if (next > highest && std::find(avoid.begin(), avoid.end(), next) == avoid.end())
        return next;
    int top = std::max(next, highest);
    for (const int n : numbers)
        top = std::max(top, n);
    for (const int n : avoid)
        top = std::max(top, n);
    return top + 1;
}

} // namespace korrin
