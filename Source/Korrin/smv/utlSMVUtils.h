// The model writer: turns the charts in scope into the files a symbolic
// model checker reads. SaveSpecAsSMV writes the model file (or its
// simulation variant) for a super-step or for satisfying an existential
// chart from the current or from any configuration; BuildOrder writes the
// variable order file; the formulas and the two property lookups are what
// a checker driver adds to the model and reads back out of the checker's
// answer.
//
// The model file, section by section: "-- " and the file name; "MODULE
// main"; "DEFINE" with one definition per event of the model; "VAR" with
// the chart activities, the locations, the class variables, the
// properties, the chart variables, the loop counters and the time
// variables, each under its header (written also when nothing follows);
// "-- Classes" with one process per object of the model; "ASSIGN" with the
// initial values and the locations' default next values; then one module
// per object with the chart blocks (spoSMVTrans) and the blocks of
// properties, chart variables, loop counters, class variables and, in the
// Clock's module, time variables. The simulation variant leaves out the
// processes, the default next values and the modules.
//
// A model is written whole or not at all: the text is built in memory, the
// atoms that come from outside are checked first (spoTokens), and the file
// is saved once (xml::SaveBytes: the target is replaced only when all was
// written). A refusal throws spoRefusal with the message to show; a file
// that cannot be written gives an error text naming it; either leaves any
// earlier file as it was. An empty scope writes nothing.
//
// The routines that write a part of the model append it to the model text
// they are handed (spoModelText), which modelText makes for each model.
//
// Every fixed piece of text, blanks included, is kept in one namespace at
// the top of the source file that writes it; clause lines are indented by
// spoModelText::kClauseIndent. Lines end in LF.
#pragma once

#include "spoClasses.h"
#include "spoData.h"
#include "spoSMVTrans.h"
#include "spoTime.h"
#include "spoVars.h"

#include <QByteArray>
#include <QString>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class repInstLocation;
class repMessage;
class repProperty;
class repSubLSC;
class repType;
class utlMCUtils;

class utlSMVUtils : public spoScope {
public:
    // What a model is written for (the Analysis argument).
    static constexpr int kSuperStep = 1;
    static constexpr int kSatisfyCurrent = 2;
    static constexpr int kSatisfyAny = 3;

    // The names the drivers give the files in their working folder.
    static QString ModelFileName() { return QStringLiteral("model.smv"); }
    static QString SimulationFileName() { return QStringLiteral("model.smv.sim"); }
    static QString OrderFileName() { return QStringLiteral("model.ord"); }

    // Writes the model of `scope`, and reads the parameter list and the
    // configuration through `queries`; both must outlive the writer.
    utlSMVUtils(spoData& scope, utlMCUtils& queries);
    ~utlSMVUtils();
    utlSMVUtils(const utlSMVUtils&) = delete;
    utlSMVUtils& operator=(const utlSMVUtils&) = delete;

    // Writes the model of the charts in scope to `fileName` (`sim`: its
    // simulation variant); nothing when the scope is empty. Returns an
    // error text, empty on success; throws spoRefusal as said above.
    QString SaveSpecAsSMV(const QString& fileName, int analysis, bool sim);
    // Writes the variable order file: one identifier per line, each chart's
    // own variables together, then the properties, then the class
    // variables; nothing when the scope is empty. Returns an error text and
    // throws spoRefusal like SaveSpecAsSMV.
    QString BuildOrder(const QString& fileName);

    // The formulas from which the drivers build the property to check:
    // "active_A = 1 | active_B = 1 " and "| loc_i_P_pre = 2" ...
    QString ActiveChartsFormula() const;
    QString PrechartsFormula() const;
    // Whether the model holds the object's property, and its name there.
    bool PropUsedInSpec(const IAppObject& object, const repProperty& property) const;
    static QString GetNameProperty(const repProperty& property, const QString& objectName);

private:
    // A property of the model: of the current configuration, used by a
    // chart in scope, its type not a tree.
    struct Property {
        std::shared_ptr<IAppObject> object;
        std::shared_ptr<repProperty> property;
        std::shared_ptr<repType> type;
        int kind = 0;
        // The value the application shows now, "N/A" written N_A.
        QString current;
        QString name;
    };
    // The blocks of a chart variable that every module writes alike: the
    // end of its flag block (after the binding clauses a module may add)
    // and its value block.
    struct VariableBlocks {
        std::shared_ptr<repLSC> chart;
        QByteArray flagEnd;
        QByteArray value;
        // The whole flag block of a module that cannot bind it.
        QByteArray unbound;
    };
    // A time variable of the model and its range's top.
    struct TimeVariable {
        std::shared_ptr<repVariable> variable;
        QString name;
        int max = 0;
    };
    // What one model reads of the scope and the application, worked out
    // once when the writing starts.
    struct Model {
        QString parameters;
        QStringList events;
        std::vector<std::shared_ptr<IAppObject>> objects;
        std::vector<Property> properties;
        spoVariableList variables;
        std::vector<spoVars::LoopCounter> loopCounters;
        std::vector<TimeVariable> timeVariables;
        std::vector<spoClasses::ClassVariable> classVariables;
        // The property blocks, the same in every module, once made.
        mutable QByteArray propertyBlocks;
        mutable bool propertyBlocksMade = false;
        // Per chart variable, in order, once made.
        mutable std::vector<VariableBlocks> variableBlocks;
        // The chart blocks that modules write alike.
        mutable spoSMVTrans::ModuleBlocks outsiders;
        // The loops that count in each loop counter (in scope and element
        // order), by counter.
        QHash<QString, std::vector<std::shared_ptr<repSubLSC>>> countedLoops;
    };

    // Fills m_model and checks it (checkTokens); throws spoRefusal.
    void prepare();
    // While one lives, m_model is prepared; it is dropped afterwards (it
    // holds the charts and the blocks made for the model).
    class Prepared {
    public:
        explicit Prepared(utlSMVUtils& writer) : m_writer(writer)
        {
            try {
                m_writer.prepare();
            } catch (...) {
                m_writer.m_model.reset();
                throw;
            }
        }
        ~Prepared() { m_writer.m_model.reset(); }
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;

    private:
        utlSMVUtils& m_writer;
    };
    // Before anything is written: every atom that comes from outside is a
    // name or value of the token alphabet (spoTokens), every value a
    // property or message gives is one its type has, the conditions compare
    // what the model holds with values it can hold, and no message is a
    // symbolic method call; no symbolic value is also the name of a
    // variable or definition; no two things of the model get one name.
    // Throws spoRefusal naming the object, property or chart and the text.
    void checkTokens() const;
    void checkNames() const;
    // Every name the model declares in main (its variables, the objects'
    // processes and the events' definitions), each with what gives it: a
    // name that two things give (an object named "active_Heat" and the
    // activity of the chart "Heat") is refused naming both.
    void checkDeclaredNames() const;
    void checkProperties() const;
    void checkVariables() const;
    void checkConditions() const;
    void checkValuesAgainstNames() const;
    // The model name of the property the message sets (empty when none),
    // and the direction of the event that sets it: the receiver's (receive
    // event) when the message goes from one object to another that is
    // neither the User nor the Env, else the sender's (send event); a
    // synchronous message always by its send event.
    QString SetProperty(const repMessage& message, QString& dir) const;
    // N_A and the enumeration's values.
    static QStringList EnumValues(const repType& type);
    // The text of the whole model (UTF-8) and of the order file, after
    // prepare.
    QByteArray modelText(const QString& fileName, int analysis, bool sim) const;
    QString orderText() const;

    // Main module.
    void defineEvents(spoModelText& out) const;
    void declareVariables(spoModelText& out) const;
    void declareClassVariables(spoModelText& out) const;
    void declareProperties(spoModelText& out) const;
    void declareChartVariables(spoModelText& out) const;
    void declareLoopVariables(spoModelText& out) const;
    void declareTimeVariables(spoModelText& out) const;
    void declareProcess(spoModelText& out, const IAppObject& object) const;
    void assignMain(spoModelText& out, bool init, int analysis) const;
    void assignChart(spoModelText& out, const repLSC& chart, int analysis) const;
    void assignLocations(spoModelText& out, const repLSC& chart, bool init, int analysis) const;
    void assignProperties(spoModelText& out, bool anyConfiguration) const;
    void assignVariablesBound(spoModelText& out) const;
    void assignLoopVariables(spoModelText& out) const;
    void assignTimeVariables(spoModelText& out) const;
    void assignClassVariablesBound(spoModelText& out) const;

    // Event definitions.
    void eventAllDefinition(spoModelText& out, const QString& eventName, const QString& definition) const;
    QString eventDefinition(const QString& eventName,
                            const std::vector<std::shared_ptr<repInstLocation>>& locations) const;
    QString variablePart(const repMessage& message, const QString& eventName) const;
    QString classPart(const repMessage& message, const QString& eventName) const;

    // Object modules.
    void defineClass(spoModelText& out, const IAppObject& object) const;
    void propertyTransition(spoModelText& out) const;
    void variableTransition(spoModelText& out, const IAppObject& object) const;
    void loopVariableTransition(spoModelText& out, const IAppObject& object) const;
    void classVariableTransition(spoModelText& out, const IAppObject& object) const;
    void timeVariableTransition(spoModelText& out) const;

    utlMCUtils& m_queries;
    std::unique_ptr<Model> m_model;
};

} // namespace korrin
