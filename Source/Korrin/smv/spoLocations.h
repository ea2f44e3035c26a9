// The places of the model's location variables. An instance's locations
// are ordered: start (order 1), the prechart's opening and its prechart
// elements (when it takes part in the prechart), the prechart-end marker
// (every instance has one), its main-chart elements, its end. A location
// variable counts the element locations of its part that the instance has
// passed: while the instance waits before an element the variable holds the
// element's place, and passing the element makes it place + 1.
//
// With M the order of the instance's prechart-end marker (GetLastPre; 0
// without prechart) and N its number of locations:
//   prechart element of order O:                place O - 3, range 0 .. M - 3
//   main element, chart with prechart:          place O - (M + 1), range 0 .. N - M - 1
//   main element, chart without prechart:       place O - 3, range 0 .. N - 3
// The first element of each part has place 0; the marker takes the top
// prechart value and the end the top main value.
//
// Made with the scope it reads (spoScope); it holds nothing else. Routines
// that read no scope are static.
#pragma once

#include "spoData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class ILSCElement;
class clsLSCCut;
class repInstLocation;
class repInstance;
class repLSC;
class repMessage;

class spoLocations : public spoScope {
public:
    using spoScope::spoScope;

    // The order of the instance's prechart-end marker; 0 when it has none.
    static int GetFirstMain(const repInstance& instance);
    // 0 for a chart without prechart, else GetFirstMain.
    static int GetLastPre(const repInstance& instance, const repLSC& chart);
    // The top of a location variable's range (prechart variable with pre).
    static int GetLastLocation(const repInstance& instance, const repLSC& chart, bool pre);
    // The element is one of the instance's prechart elements.
    static bool LocationInPrechart(const ILSCElement& element, const repInstance& instance);
    // The element's place on the instance (the last of its locations when
    // several name it); 0 when the instance has none for it.
    static int GetLocationPlace(const ILSCElement& element, const repInstance& instance);

    // The element of the instance's location at `order`; null for its start,
    // its prechart-end marker, its end and an order outside.
    static std::shared_ptr<ILSCElement> ElementAt(const repInstance& instance, int order);
    // Whether the instance shares a step with `other` among its locations
    // `first` .. `last`: a condition in which `other` takes part, a loop or
    // if-then in which the instance takes part, or a synchronous message
    // that `other` sends.
    static bool SharesStep(const repInstance& instance, const repInstance& other, int first, int last);

    // Whether some instance of the copy's cut still has a prechart location
    // ahead of it. An instance whose cut stands at its last location has
    // nothing ahead and is passed over.
    static bool CutInPrechart(const clsLSCCut& cut);
    // The same for a cut given by the next locations of its instances (as
    // play-out's view lists them) on the chart.
    static bool NextInPrechart(const repLSC& chart, const std::vector<std::shared_ptr<repInstLocation>>& next);

    // Whether `other` (an instance of another object in the same chart, or
    // null) is coordinated with the instance: a symbolic instance and an
    // instance of an object of its class always are; otherwise when the
    // instance's main chart holds a condition over `other`, a loop or
    // if-then, or a synchronous message sent by `other`.
    static bool Coordinated(const repInstance& instance, const repLSC& chart, const repInstance* other);

    // The instance locations at which the object takes part in the event,
    // over the charts in scope, once per matching value (and object pair).
    // The object's own instance contributes the locations whose message has
    // that event: by its own objects, for each value of an unbound
    // variable's domain, and, for a message of a symbolic instance, for
    // each object pair of the event list (spoClasses::ObjectPairs). Each
    // symbolic instance that can be bound to the object contributes the
    // locations whose class message has that event for some object pair
    // and value.
    void FindLocations(const QString& eventName, const IAppObject& object,
                              std::vector<std::shared_ptr<repInstLocation>>& locations);
    // visit(event, location) for every event the object takes part in at
    // every location, in the order FindLocations finds them: the locations
    // of every event at once.
    void ForEachEventLocation(
        const IAppObject& object,
        const std::function<void(const QString&, const std::shared_ptr<repInstLocation>&)>& visit);

    // The events the message carries for an instance that takes it in the
    // direction, once per value and object pair: a class message's for each
    // object pair (and each value of its variable's domain, or by its own
    // value when the variable is bound); unless `pairsOnly`, a message's
    // own for each value of an unbound variable's domain, or its one event
    // when it is bound or has a function term or method call. A message
    // without any of these carries none.
    QStringList EventsAt(const repMessage& message, const QString& dir, bool pairsOnly);
};

} // namespace korrin
