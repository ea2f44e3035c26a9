// The variables of every chart, in the order of adding (1-based, growable:
// play-out's played chart adds a variable per played value), keyed by
// (chart ID, variable ID). Owns its variables.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class repLSC;
class repVariable;

class repSymbolTable {
public:
    static constexpr int kMaxVariableID = 32767;

    // Appends; false for no variable.
    bool AddVariable(const std::shared_ptr<repVariable>& variable);
    // Removes the first variable with the same LSCID and ID.
    void DeleteVariable(const repVariable& variable);
    void DeleteLSCVariables(const repLSC& chart);
    // Removes exactly the given variable objects (compared by identity, not
    // by key): a temporary chart copy drops its own variables this way
    // without touching a variable of another chart that shares the key.
    void DeleteVariableObjects(const std::vector<std::shared_ptr<repVariable>>& variables);
    int Variables() const { return static_cast<int>(m_variables.size()); }
    // 1..Variables(); nullptr outside.
    std::shared_ptr<repVariable> Variable(int index) const;
    // The variables whose LSCID is exactly `chartID`, in table order.
    std::vector<std::shared_ptr<repVariable>> LSCVariables(const QString& chartID) const;
    // The last of the chart's variables with the ID.
    std::shared_ptr<repVariable> GetVariableByID(const repLSC& chart, int id) const;
    // The first of the chart's variables with exactly the name.
    std::shared_ptr<repVariable> GetVariableByName(const repLSC& chart, const QString& name) const;
    // A new variable of the chart, already added: ID 1 + the highest ID in
    // the table, name "X" and the ID, value "0". When the highest ID is
    // 32767 already, the lowest ID from 1 that no variable has; refused with
    // a warning (nullptr) when every ID is taken.
    std::shared_ptr<repVariable> GetNewVariable(const repLSC& chart);
    void CleanSymbolTable() { m_variables.clear(); }

    // Appends the variables of a SymbolTable element (its first Variables
    // descendant, child by child) without emptying the table first. Either
    // every variable is read and added, or the table is unchanged and the
    // result is the error text.
    QString LoadXML(const QDomElement& element);
    // A new SymbolTable element (not attached) holding Variables, written
    // also when empty.
    QDomElement SaveXML(QDomDocument& doc) const;

    // The chart that owns variables of the chart ID, searched in the chart
    // sources of ChartHooks in order; *suffix names the source. When none
    // has it, nullptr with the suffix "(p)".
    static std::shared_ptr<repLSC> GetLSCByID(const QString& chartID, QString* suffix);

    // Deletes every variable that no element of the given charts uses
    // (main list, then forbidden list). The specification passes its
    // charts, use case by use case.
    void DeleteUnusedVariables(const std::vector<std::shared_ptr<repLSC>>& charts);

private:
    std::vector<std::shared_ptr<repVariable>> m_variables;
};

} // namespace korrin
