// The body of a chart condition or of a default assumption: a conjunction
// of up to 50 sections (repCondSection), kept in order and numbered by the
// expression.
//
// Every section added (also on reading and copying) takes the number 1 +
// the largest in the expression, so a read or copied expression is numbered
// 1, 2, 3 ... whatever its source held; deleting leaves the other numbers
// unchanged. The expression owns its sections.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class IAppObject;
class repApplication;
class repCondSection;
class repInstance;
class repLSC;
class repProperty;
class repVariable;

class repCondExpression {
public:
    static constexpr int kMaxSections = 50;

    repCondExpression();
    ~repCondExpression();

    int ID() const { return m_ID; }
    void SetID(int v) { m_ID = v; }
    int Sections() const { return static_cast<int>(m_sections.size()); }
    // 1..Sections(); nullptr outside.
    std::shared_ptr<repCondSection> Section(int index) const;
    // The sections in order, read in place (conditions are evaluated on
    // every step).
    const std::vector<std::shared_ptr<repCondSection>>& SectionList() const { return m_sections; }

    // The section labels in order, synchronization sections and empty labels
    // left out, joined by ";".
    QString Label(bool symbolic) const;

    // Numbers the section NextSectionID and appends it. A full expression
    // refuses with a warning and returns false; nothing changes then.
    bool AddSection(const std::shared_ptr<repCondSection>& section);
    // The first property section on the object's property (compared by the
    // object's repository ID and the property's number); nullptr when none.
    std::shared_ptr<repCondSection> GetSectionByObjectProperty(const IAppObject& object,
                                                               const repProperty& property) const;
    // The replacement takes the slot and the number of the first section
    // numbered like `section`; nothing changes when there is none.
    void ReplaceSection(const repCondSection& section, const std::shared_ptr<repCondSection>& replacement);
    int NextSectionID() const;
    // Removes the section numbered like `section`, if any.
    void DeleteSection(const repCondSection& section);
    // Removes every section on the instance's object.
    void DeleteInstance(const repInstance& instance);

    // Reads an Expression element; variables are those of `chart` (none for a
    // default assumption), objects those of `app`. Returns an error text,
    // empty on success; on error the expression is unchanged.
    QString LoadXML(const QDomElement& element, const repLSC* chart, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    // A new Expression element; the caller appends it.
    QDomElement SaveXML(QDomDocument& doc) const;

    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement);
    // VariableUse code: 2 when any section uses the variable in a function
    // term, else 1 when any uses it directly, else 0.
    int UsesVariable(const repVariable& variable) const;

    // A copy for `target` with the same ID and copies of the sections,
    // numbered 1, 2, 3 ...
    std::shared_ptr<repCondExpression> Clone(const repLSC& target) const;

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    int m_ID = 0;
    std::vector<std::shared_ptr<repCondSection>> m_sections;
};

} // namespace korrin
