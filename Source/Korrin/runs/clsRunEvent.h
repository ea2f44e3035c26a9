// One event of a run: which object sent what to which object, either a
// property change with its new value or a method call with its parameter
// values. Objects, properties and methods are shared references into the
// application model; the event owns only its texts and numbers.
//
// The RunEvent element is both an event of the run file and the text of
// one event exchanged with a peer. Its reader takes untrusted input: it
// checks every part against the loaded application model and either fills
// the event completely or leaves it unchanged and returns the reason.
#pragma once

#include "model/ElementKinds.h"
#include "model/ItemNames.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QByteArray;
class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class ItemDigest;
class repInstance;
class repMessage;
class repMethod;
class repProperty;

class clsRunEvent {
public:
    // Event kinds as the file and play-out number them (MessageEvent).
    static constexpr int kSend = Code(MessageEvent::Send);
    static constexpr int kReceive = Code(MessageEvent::Receive);
    static constexpr int kMaxParams = 5;

    // The object of a chart instance as an event names it: the User and the
    // Env by their IDs, any other object as the instance's own.
    static std::shared_ptr<IAppObject> EventObject(const std::shared_ptr<repInstance>& instance);
    // The event of a message play-out applied: its kind, the message's
    // value, sender and receiver, the property, or the method with the
    // values of its parameters; ID 0.
    static std::shared_ptr<clsRunEvent> FromMessage(const repMessage& msg, int evntKind);

    int ID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    QString Value() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }
    int EventKind() const { return m_eventKind; }
    void SetEventKind(int kind) { m_eventKind = kind; }
    // The same as a named kind.
    MessageEvent Event() const { return static_cast<MessageEvent>(m_eventKind); }
    void SetEventKind(MessageEvent kind) { m_eventKind = Code(kind); }
    std::shared_ptr<IAppObject> FromObj() const { return m_fromObj; }
    void SetFromObj(const std::shared_ptr<IAppObject>& obj) { m_fromObj = obj; }
    std::shared_ptr<IAppObject> ToObj() const { return m_toObj; }
    void SetToObj(const std::shared_ptr<IAppObject>& obj) { m_toObj = obj; }
    std::shared_ptr<repProperty> ToProperty() const { return m_toProperty; }
    void SetToProperty(const std::shared_ptr<repProperty>& property) { m_toProperty = property; }
    std::shared_ptr<repMethod> Method() const { return m_method; }
    void SetMethod(const std::shared_ptr<repMethod>& method) { m_method = method; }
    // Parameter values 1..5; other indices read empty and are not written.
    QString ParamValue(int index) const;
    void SetParamValue(int index, const QString& value);

    // Fills the event from a RunEvent element. Every field is checked
    // first: the children ID, Value, EventKind, FromObjID and ToObjID are
    // present, numbers are whole 16-bit numbers, the objects exist, the
    // property number (an empty ToProperty names none) belongs to the
    // receiver (sender User or Env) or to the sender, the method number to the receiver, and Param1..N of the
    // method are present. Returns an error text and leaves the event
    // unchanged when anything fails; empty on success.
    QString LoadXML(const QDomElement& element);
    // A new RunEvent element (not attached) in the document.
    QDomElement SaveXML(QDomDocument& doc) const;
    // Adds every value SaveXML writes, so that the index of item
    // references keeps what it read from the run while the run would write
    // the same (the run file is read as well unless the run writes it as it
    // stands).
    void Digest(ItemDigest& digest) const;

    // The RunEvent element alone as text, no declaration and no
    // whitespace: the unit exchanged with a peer.
    QString Text() const;
    // Reads one event from UTF-8 bytes holding exactly one RunEvent
    // element (the root); the bytes are UTF-8 whatever they declare. Error
    // text on refusal, event unchanged.
    QString ReadText(const QByteArray& utf8);

    // Why the event cannot be written so that it reads back: the first of
    // its value and parameter values that holds a character XML cannot
    // carry ("its value holds the character U+0001"); empty when it can.
    QString Unwritable() const;
    // Takes the sender, the receiver, the property and the method again
    // from the loaded application, by their IDs and numbers, as reading the
    // event's text would: after another application was loaded, the event
    // refers to its objects or names the first one it lacks (error text,
    // event unchanged). What each meant is kept: an item the application
    // holds under another number now is taken there, and one whose number
    // another item holds now while no item holds its name (or several do)
    // is an error, the event unchanged.
    QString Rebind();
    // The same, each ID and number first taken to the one `following`
    // answers for it (what each meant, found under another number now);
    // a reference `following` is unsure of refuses, the event unchanged.
    // `moved` gains what followed (ItemNames::Following::Moved).
    QString Rebind(const ItemNames::Following& following, QStringList* moved);
    // What the event's sender, receiver, property and method mean, as the
    // file records them (model/ItemNames.h).
    void NameEntries(std::vector<ItemNames::Entry>& entries) const;

    // The line by which the windows list the event:
    // "Lamp -- Value(On) --> User (Snd)".
    QString ListLine() const;

private:
    int m_id = 0;
    QString m_value;
    int m_eventKind = kSend;
    std::shared_ptr<IAppObject> m_fromObj;
    std::shared_ptr<IAppObject> m_toObj;
    std::shared_ptr<repProperty> m_toProperty;
    std::shared_ptr<repMethod> m_method;
    std::array<QString, kMaxParams> m_params;
};

} // namespace korrin
