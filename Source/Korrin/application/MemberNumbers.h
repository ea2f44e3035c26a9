// The number of a new member (a property or a method) of an application
// object, in the program's object dialog and in PanelComposer's alike, and
// the record of the highest numbers an object has given.
#pragma once

#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

// Given the numbers of the present members in list order: one above the
// last, unless another member has that number already; then one above the
// highest. 1 for the first.
int NewMemberID(const std::vector<int>& numbers);

// The highest property and method numbers an object (or a class) has
// given, its deleted members' included: a new member is numbered above
// them, so that no reference a saved file still holds to a member gone
// names the newcomer. Files keep it in the object's element as
// "HighestPropertyNumber" and "HighestMethodNumber", written only where it
// is above the numbers of the members the object holds; a file without
// them gives what its members hold. A number below the highest present
// that a member deleted before the file was saved had is not known to the
// record: NewMemberID gives such a number only when the members do not
// stand in ascending order.
class MembersGiven {
public:
    int Highest(bool property) const { return property ? m_properties : m_methods; }
    // Raises the record to `number`; a number below 1 records nothing.
    void Note(bool property, int number);
    // Takes the higher of each record.
    void Take(const MembersGiven& other);
    // Reads the elements of an object's element; a value that is no
    // number is passed by.
    void Read(const QDomElement& element);
    // Appends each element whose record is above `heldProperty` (and
    // `heldMethod`), the highest numbers the object holds.
    void Append(QDomDocument& doc, QDomElement& element, int heldProperty, int heldMethod) const;
    // Whether a record is above those numbers.
    bool Above(int heldProperty, int heldMethod) const
    {
        return m_properties > heldProperty || m_methods > heldMethod;
    }
    // Notes a member deleted, for this session: no number up to it is
    // given again while the object lives.
    void NoteDeleted(bool property, int number);
    // The number of a new member: NewMemberID of the present `numbers`
    // (one above the last keeps the numbering the user sees), unless that
    // number may have been given before: above the highest number present
    // and not above the record, not above a member deleted in this
    // session, or in `avoid`; then one above all of them.
    int NewNumber(bool property, const std::vector<int>& numbers, const std::vector<int>& avoid = {}) const;

private:
    int m_properties = 0;
    int m_methods = 0;
    int m_deletedProperty = 0;
    int m_deletedMethod = 0;
};

} // namespace korrin
