// What the specification names of the application and what may leave it
// now.
//
// Charts name application items by their IDs, and so does the file that
// holds them: a lifeline and an abstract instance name their object, a
// condition's section (a symbolic lifeline's binding condition included), a property assignment and a method call the object
// they read, set or call (main and forbidden areas alike), a chart variable
// its type; a default assumption's conditions name objects too. An ID that
// named nothing when it was read is kept and written back, so it is named
// as well. The application model asks before it deletes an object, class
// or type (through ChartHooks::ItemUsers, which the specification
// answers), and a new object, class or type is numbered above every ID the
// specification names of its kind (ChartHooks::HighestNumberNamed): an item
// deleted or dropped with the application never hands its references to
// the next new one.
//
// While play-out plays the specification's charts (ChartHooks::ChartsInPlay)
// no chart, use case with charts or chart element is deleted, and no chart
// changes its kind: play-out's lists would keep playing what the
// specification no longer holds. The model's paths (repUseCase::DeleteLSC,
// repSpecification::DeleteUseCase, repLSC::DeleteGraphicElem,
// repLSC::ChangeKind) refuse with these texts, and a door may ask first so
// as to refuse before its own question.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korrin {

class repLSC;
class repSpecification;
class repUseCase;

class SpecificationUses {
public:
    // One ID named and where: "LSC <name>" or the default assumption's
    // label.
    struct Named {
        QString itemID;
        QString user;
    };
    // Every ID of an application item that the specification names, in
    // order: charts by use case, each chart's lifelines, abstract instances,
    // elements and forbidden elements, then its variables; then the default
    // assumptions. The same ID may come more than once.
    static std::vector<Named> NamedItems(const repSpecification& specification);
    // Where the item with that ID is named, each user once, in order.
    static QStringList ItemUsers(const repSpecification& specification, const QString& itemID);
    // The highest number of that element type among the IDs named; 0 when
    // none is.
    static int HighestNumberNamed(const repSpecification& specification, int elemType);

    // The refusal while play-out plays, else empty: deleting a chart of the
    // specification, a use case that holds charts, an element of any chart.
    static QString ChartRemovalRefusal(const repLSC& chart);
    static QString UseCaseRemovalRefusal(const repUseCase& useCase);
    static QString ElementRemovalRefusal();
    // The refusal while play-out plays, else empty: giving the chart
    // another kind, or taking an existential chart's prechart away.
    static QString KindChangeRefusal(const repLSC& chart, int mode);
    // Warns with a refusal that is not empty; true when it did.
    static bool Refused(const QString& refusal);
};

} // namespace korrin
