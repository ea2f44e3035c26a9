// What a line of the event log says about an event of a checker's run: what
// the user knows of it (sender -> receiver, the property and its value,
// sent or received), with the model's name of the event and its kind kept
// after it as a detail, e.g.
//     User -> Switch: Value = On, sent   [_On_ID0001_ID1001_s (1)]
// A name that does not read as a message between objects of the
// application stays as the model's line alone ("Changed_x_s (1)").
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace korrin {

class clsMCRunEvent;
class repMessage;

class clsMCEventText {
public:
    // The model's line: the name, " (", the kind as a number and ")".
    static QString ModelLine(const clsMCRunEvent& evnt);
    // The chart message that carries a model event name, as the check's
    // driver finds it in its translation scope; null when none does.
    using MessageLookup = std::function<std::shared_ptr<repMessage>(const QString& eventName)>;
    // The log's line for the event.
    static QString Describe(const clsMCRunEvent& evnt, const MessageLookup& lookup);
};

} // namespace korrin
