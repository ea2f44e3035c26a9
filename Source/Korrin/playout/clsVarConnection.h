// A group of free variables that unification has made equal: when one of
// them takes a value, all of them take it. Variables are compared by their
// chart ID and variable ID, never by object; each is held at most once.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class repVariable;

class clsVarConnection {
public:
    // The number of the connection inside its unifier; 0 until it is added.
    int ID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }

    // Appends the variable unless it is already connected.
    void AddVariable(const std::shared_ptr<repVariable>& variable);
    bool IsConnected(const repVariable& variable) const;
    int Variables() const { return static_cast<int>(m_variables.size()); }
    // 1..Variables(); nullptr outside.
    std::shared_ptr<repVariable> Variable(int index) const;
    // The same variables in the same order, with ID 0.
    std::shared_ptr<clsVarConnection> Clone() const;

    // The two references denote the same variable: equal chart IDs and
    // equal variable IDs.
    static bool SameVariable(const repVariable& a, const repVariable& b);

private:
    int m_ID = 0;
    std::vector<std::shared_ptr<repVariable>> m_variables;
};

} // namespace korrin
