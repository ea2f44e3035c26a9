// Sends the operations on an application object to whoever shows it: the
// model clock for the Clock (its time, its control's highlight and place), the GUI manager for GUI objects (addressed by
// their number), and the object map for internal objects. Holds no state
// but the value a TriedValue puts in place; callers make one when they
// need it.
//
// The fixed User and ENV objects and classes have no values and no place on
// a display: the operations do nothing with them and give empty results.
#pragma once

#include <QString>
#include <QtGlobal>

namespace korrin {

class IAppObject;
class repAppObjectBase;
class repProperty;

class utlAppMgrUtils {
public:
    void HighlightObject(IAppObject& obj);
    void ClearObject(IAppObject& obj);
    // For the Clock only a number is taken, rounded to a whole number (halves
    // to even); a text that is no number, or a number outside the 32-bit
    // range, leaves the time unchanged. The property is not looked at.
    void SetObjValue(IAppObject& obj, const repProperty& prop, const QString& value);
    QString GetObjValue(const IAppObject& obj, const repProperty& prop);
    // The value GetObjValue gives, read in place, when the application
    // model keeps it: an internal object's, a panel object's when the panel
    // does not own the property (or the model stands in for the panel), or
    // the empty text of an object that keeps no values. `model` is set to
    // the object that keeps it (null for the empty text). The value read
    // stays the same while the object's ValuesVersion, ValueRouteChanges
    // and ItemListChanges stay the same. Null (read with GetObjValue) for
    // the Clock, a value the panel owns, and while a TriedValue lives.
    static const QString* KeptValue(const IAppObject& obj, const repProperty& prop, const repAppObjectBase*& model);
    // Whether a TriedValue lives.
    static bool Trying() { return s_tried != nullptr; }
    // The position, in twips, at which tips for the object are shown. Left
    // at 0, 0 when the destination cannot tell.
    void GetObjPosition(const IAppObject& obj, qint16& top, qint16& left);

    // Where the object's values are read and written: the clock, a panel
    // object, an internal object, or nowhere.
    enum class Destination { Clock, Gui, Internal, None };
    static Destination destination(const IAppObject& obj);

    // While one lives, GetObjValue gives `value` for the object's property
    // (the object by its ID, the property by its number) and reads every
    // other value where it always does; nothing is written anywhere. What
    // is read through it is the application as it would be after a message
    // set that one value (play-out's trial of forbidden conditions). One at
    // a time; a second replaces the first until it ends. The object must
    // outlive it: its ID is read from it, in place, while the value is
    // tried (nothing is written, so the ID stays as it was).
    class TriedValue {
    public:
        TriedValue(const IAppObject& obj, const repProperty& prop, QString value);
        ~TriedValue();
        TriedValue(const TriedValue&) = delete;
        TriedValue& operator=(const TriedValue&) = delete;

    private:
        friend class utlAppMgrUtils;
        bool concerns(const IAppObject& obj, const repProperty& prop) const;

        const IAppObject* m_object;
        int m_propertyID;
        QString m_value;
        const TriedValue* m_previous;
    };

private:
    // The value of the object's property, read in place where the model
    // keeps it (`model` set to the object that keeps it, null for the empty
    // text of an object that keeps none); else null, with the value read
    // into `read` when given (the Clock's time, a value the panel owns).
    static const QString* readValue(const IAppObject& obj, const repProperty& prop, const repAppObjectBase*& model,
                                    QString* read);

    static const TriedValue* s_tried;
};

} // namespace korrin
