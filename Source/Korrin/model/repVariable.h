// A variable of the symbol table: a value (always a text) of a chart, keyed
// by the chart's repository ID and the variable's ID. The symbol table owns
// its variables; chart elements share them.
#pragma once

#include "WorkMark.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;
class repApplication;
class repLSC;
class repSymbolTable;
class repType;

class repVariable {
public:
    // AppType starts unset; the symbol table gives new variables the
    // application's EngineVariant type.
    repVariable() = default;
    // A copy of `source` for the chart of ID `lscID` (Clone's copy): every
    // field of the source but its chart ID, which the copy takes in its
    // stead, not copied first only to be replaced.
    repVariable(const repVariable& source, const QString& lscID)
        : m_ID(source.m_ID), m_LSCID(lscID), m_Name(source.m_Name), m_Value(source.m_Value),
          m_AppType(source.m_AppType), m_IsConstant(source.m_IsConstant), m_IsBound(source.m_IsBound),
          m_numberedName(source.m_numberedName), m_nameNumber(source.m_nameNumber), m_rawTypeID(source.m_rawTypeID)
    {
    }

    int ID() const { return m_ID; }
    void SetID(int v) { m_ID = v; }
    QString LSCID() const { return m_LSCID; }
    // The same text in place, for a reader that only compares or hashes it
    // (the symbol table reads it for every variable a copy enters).
    const QString& LSCIDText() const { return m_LSCID; }
    void SetLSCID(const QString& v) { m_LSCID = v; }
    QString Name() const { return m_numberedName ? numberedName() : m_Name; }
    void SetName(const QString& v)
    {
        m_Name = v;
        m_numberedName = false;
        MarkWorkChanged();
    }
    // Names the variable "X" and the number, as SetName would; the text is
    // made only when asked for. A played chart gains a variable with every
    // event and keeps it for as long as play-out lasts: the variable itself
    // lives in record memory, and a text made at once would be the one
    // block of it left on the general heap, among a step's short-lived
    // objects.
    void SetNumberedName(int number)
    {
        m_Name.clear();
        m_numberedName = true;
        m_nameNumber = number;
        MarkWorkChanged();
    }
    // Whether Name() is exactly `name`, without making the text.
    bool IsNamed(QStringView name) const;
    QString Value() const { return m_Value; }
    // The value read in place, for a reader that only compares it.
    const QString& ValueText() const { return m_Value; }
    void SetValue(const QString& v)
    {
        m_Value = v;
        MarkWorkChanged();
    }
    std::shared_ptr<repType> AppType() const { return m_AppType; }
    void SetAppType(const std::shared_ptr<repType>& v)
    {
        m_AppType = v;
        m_rawTypeID.clear();
        MarkWorkChanged();
    }
    // The type's ID as the file names it: the type's, else the TypeID read
    // that named no type.
    QString TypeIDText() const;
    bool IsConstant() const { return m_IsConstant; }
    void SetIsConstant(bool v)
    {
        m_IsConstant = v;
        MarkWorkChanged();
    }
    bool IsBound() const { return m_IsBound; }
    void SetIsBound(bool v)
    {
        m_IsBound = v;
        MarkWorkChanged();
    }

    // Reads a Variable element: ID, LSCID, strName, strValue and TypeID are
    // required, IsConstant optional; the type is looked up in `app`, and a
    // TypeID that names no type gives EngineVariant and is kept as read, so
    // that SaveXML writes it back unchanged (an application loaded later may
    // hold the type). Returns an error text, empty on success; on error the
    // variable is unchanged.
    QString LoadXML(const QDomElement& element, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    // A new Variable element (not attached). A variable without type is
    // written with EngineVariant's ID.
    QDomElement SaveXML(QDomDocument& doc) const;

    // The target chart's variable with this ID in the table, made there
    // (with this variable's ID and fields) when missing.
    std::shared_ptr<repVariable> Clone(const repLSC& target, repSymbolTable& table) const;
    // The same in the specification's symbol table.
    std::shared_ptr<repVariable> Clone(const repLSC& target) const;

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;

    int m_ID = 0;
    QString m_LSCID;
    QString m_Name;
    QString m_Value;
    std::shared_ptr<repType> m_AppType;
    bool m_IsConstant = false;
    bool m_IsBound = false;
    bool m_numberedName = false; // named "X" and m_nameNumber, m_Name empty
    int m_nameNumber = 0;
    QString numberedName() const;
    // The TypeID read that named no type; empty otherwise.
    QString m_rawTypeID;
};

} // namespace korrin
