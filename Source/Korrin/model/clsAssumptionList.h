// The specification's default assumptions, 1-based in the order of adding,
// capacity 20. Owns them (shared with the charts' links). Lookups compare
// the whole ID text exactly.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;
class repAssumption;

class clsAssumptionList {
public:
    static constexpr int kMaxAssumptions = 20;

    clsAssumptionList();
    ~clsAssumptionList();

    int Assumptions() const { return static_cast<int>(m_items.size()); }
    // 1..Assumptions(); nullptr outside.
    std::shared_ptr<repAssumption> Assumption(int index) const;
    // Appends; refused with a warning (false) when 20 are held.
    bool AddAssumption(const std::shared_ptr<repAssumption>& assumption);
    // Removes the first assumption with the same ID; later ones move down.
    void DeleteAssumption(const repAssumption& assumption);
    // The last assumption with the ID; nullptr when none.
    std::shared_ptr<repAssumption> GetAssumptionByID(const QString& id) const;
    void Clear() { m_items.clear(); }

    // Appends the assumptions of a DefaultAssumptions element, child by
    // child in document order, without emptying the list first. Either every
    // assumption is read and added, or the list is unchanged and the result
    // is the error text. The objects they name are looked up in `app`.
    QString LoadXML(const QDomElement& element, const repApplication& app);
    // A new DefaultAssumptions element (not attached), one DefaultAssumption
    // per assumption in list order; written also when empty.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    std::vector<std::shared_ptr<repAssumption>> m_items;
};

} // namespace korrin
