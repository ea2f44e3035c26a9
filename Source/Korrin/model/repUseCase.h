// A use case of the specification: a named group of charts. Owns its charts
// (up to 20, 1-based in the order of adding).
#pragma once

#include "WorkMark.h"

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsAssumptionList;
class repApplication;
class repLSC;

class repUseCase {
public:
    static constexpr int kMaxLSCs = 20;

    repUseCase();
    ~repUseCase();

    QString Name() const { return m_Name; }
    void SetName(const QString& v)
    {
        m_Name = v;
        MarkWorkChanged();
    }
    QString Description() const { return m_Description; }
    void SetDescription(const QString& v) { m_Description = v; }
    // A repository ID of type 5.
    QString ID() const { return m_ID; }
    void SetID(const QString& v) { m_ID = v; }

    // Appends; refused with a warning (false) when 20 charts are held.
    bool AddLSC(const std::shared_ptr<repLSC>& chart);
    // Removes the first chart with the same ID; later ones move down. With
    // `deleteVariables` the chart leaves the specification: refused with a
    // warning (false) during play-out (SpecificationUses), else the
    // specification's symbol table first drops the chart's variables.
    // Without, it moves to another use case.
    bool DeleteLSC(const repLSC& chart, bool deleteVariables);
    int LSCs() const { return static_cast<int>(m_charts.size()); }
    // 1..LSCs(); nullptr outside.
    std::shared_ptr<repLSC> LSC(int index) const;

    // Reads a UseCase element: ID (a number 0..999), Name and Description
    // are required, LSCs optional. Returns an error text, empty on success;
    // on error the use case is to be dropped. The charts resolve the
    // application objects they name in `app` and their default assumptions
    // in `assumptions`.
    QString LoadXML(const QDomElement& element, const repApplication& app, const clsAssumptionList& assumptions);
    // A new UseCase element (not attached) with its charts.
    QDomElement SaveXML(QDomDocument& doc) const;
    // A new use case with the ID and this one's name and description, no charts.
    std::shared_ptr<repUseCase> Clone(const QString& newID) const;

private:
    QString m_ID;
    QString m_Name;
    QString m_Description;
    std::vector<std::shared_ptr<repLSC>> m_charts;
};

} // namespace korrin
