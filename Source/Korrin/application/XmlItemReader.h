// Reads the values of one item element of an application-model file (a
// Property, Type, GUI_Object ...). Each value is the text of the first
// descendant element of its name. Required values that are missing or do not
// convert are recorded as the reader's first fault; the item's LoadXML then
// returns Error() and its caller refuses the whole load.
#pragma once

#include <QDomElement>
#include <QString>

#include <optional>

namespace korrin {

class XmlItemReader {
public:
    // `itemName` names the item in fault texts, e.g. "Property".
    XmlItemReader(const QDomElement& item, const QString& itemName);

    const QDomElement& Element() const { return m_item; }

    // The element itself, or a null element when missing.
    QDomElement Child(const QString& name) const;

    // Required values: a missing element or an unconvertible text records a
    // fault and gives the fallback.
    QString Text(const QString& name);
    int Int16(const QString& name);
    bool Bool(const QString& name);
    double Number(const QString& name);

    // Optional values: nullopt when the element is missing; an
    // unconvertible text records a fault.
    std::optional<QString> OptText(const QString& name) const;
    std::optional<int> OptInt16(const QString& name);
    std::optional<bool> OptBool(const QString& name);

    // The numbers a repository item (a GUI or internal object, a class, a
    // type) may have in a file, so that its repository ID stays inside its
    // type: 0 to 999.
    static constexpr int kMinRepNumber = 0;
    static constexpr int kMaxRepNumber = 999;
    static constexpr bool IsRepNumber(int n) { return n >= kMinRepNumber && n <= kMaxRepNumber; }
    // A repository number read from `name` (required), which must be
    // IsRepNumber.
    int RepNumber(const QString& name);

    // Records a fault of the caller's own (the first one is kept).
    void Fail(const QString& message);
    // Records a fault found while reading a nested item: "<nested> <index>: <error>".
    void FailNested(const QString& listName, int index, const QString& error);

    bool Ok() const { return m_error.isEmpty(); }
    QString Error() const { return m_error; }

private:
    QDomElement m_item;
    QString m_itemName;
    QString m_error;
};

} // namespace korrin
