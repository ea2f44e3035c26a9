// Free text pinned on a chart's diagram: a box with visible text, a pointer
// line, an optional link and a hidden text shown as a tooltip.
#pragma once

#include "IgrpElem.h"

#include <QString>

class QDomDocument;
class QDomElement;

namespace korrin {

class repNote : public IgrpElem {
public:
    int ID() const override { return m_ID; }
    void SetID(int v) { m_ID = v; }
    QString Text() const { return m_Text; }
    void SetText(const QString& v) { m_Text = v; }
    QString URL() const { return m_URL; }
    void SetURL(const QString& v) { m_URL = v; }
    QString HiddenText() const { return m_HiddenText; }
    void SetHiddenText(const QString& v) { m_HiddenText = v; }
    int Top() const { return m_Top; }
    void SetTop(int v) { m_Top = v; }
    int Left() const { return m_Left; }
    void SetLeft(int v) { m_Left = v; }
    int LineX() const { return m_LineX; }
    void SetLineX(int v) { m_LineX = v; }
    int LineY() const { return m_LineY; }
    void SetLineY(int v) { m_LineY = v; }

    // Reads a Note element; every field but URL is required. On a missing
    // field or a number that does not convert the note is unchanged, the
    // result is false and *error says why.
    bool LoadXML(const QDomElement& note, QString* error = nullptr);
    // A new Note element (not attached), URL written also when empty.
    QDomElement SaveXML(QDomDocument& doc) const;
    std::shared_ptr<repNote> Clone() const;

    // As a drawable element: kind 11, Delete only.
    int GrpKind() const override;
    int Position() const override { return 0; }
    void SetPosition(int) override {}
    int DisplayOrder() const override { return 0; }
    void SetDisplayOrder(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override;

private:
    int m_ID = 0;
    QString m_Text;
    QString m_URL;
    QString m_HiddenText;
    int m_Top = 0;
    int m_Left = 0;
    int m_LineX = 0;
    int m_LineY = 0;
};

} // namespace korrin
