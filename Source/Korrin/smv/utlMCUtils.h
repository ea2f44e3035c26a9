// The query object of the translation: what the model writer and the
// model-checker drivers ask about the scope beyond model text of their own
// (the parameter list of the object modules, which objects and properties
// the charts use, variables and their domains, the values messages give to
// a type), the names, places and event lookups of the translation, and the
// multi-step progress dialog of a check.
//
// The progress dialog is made when first asked for (a lookup made for each
// event of a run never asks, so it makes none) and its window when first
// started; releasing the query object ends a dialog it made.
#pragma once

#include "spoData.h"
#include "spoVars.h"

#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class ILSCElement;
class IStepsProgress;
class repInstLocation;
class repInstance;
class repLSC;
class repMessage;
class repProperty;
class repType;
class repVariable;
class utlConfigHandler;

class utlMCUtils : public spoScope {
public:
    utlMCUtils();
    ~utlMCUtils();
    utlMCUtils(const utlMCUtils&) = delete;
    utlMCUtils& operator=(const utlMCUtils&) = delete;

    IStepsProgress& StepsProgress();

    // The scope. FindCopyCharts changes nothing: it returns the number of
    // running copies, and the scope keeps what the check put in it.
    static int FindExistentialAndCopyCharts();
    static int FindCopyCharts();
    static std::shared_ptr<repLSC> GetChartByID(const QString& id);

    // The parameter list of every object module and process, names joined
    // by ", ": per chart its activity variables (the first chart: active,
    // then prechart activity and violation; later charts: prechart activity
    // and violation, then active) and its instances' location variables;
    // then "next_" and each event, the properties in use (of text,
    // enumerated and range types), each chart variable and its flag, the
    // loop counters, the time parameters, and each class variable and its
    // flag. Throws spoRefusal as spoClasses::GetClassVariables does.
    QString GetParameters();
    // "N_A" for the value "N/A" (exactly), else the value.
    static QString GetPropertyValue(const QString& value);
    // Some chart in scope has a non-symbolic instance of the object.
    static bool ObjUsedInSpec(const IAppObject& object);
    // The objects that get a module in the model, in the model's order: the
    // User and the Env object, the Clock when a time variable is in use,
    // then the GUI objects and then the internal objects of the
    // application that ObjUsedInSpec, each in the application's order.
    static std::vector<std::shared_ptr<IAppObject>> ModelObjects();
    // A condition (an if-then's included) of a chart in scope tests the
    // property, or an assignment stores its value in a variable.
    static bool PropUsedInSpec(const IAppObject& object, const repProperty& property);
    static void GetVariables(spoVariableList& variables);
    static void GetVariableValues(const repVariable& variable, spoVariableList& values);
    // The values, joined by ", ", that the concrete messages of the scope
    // give to properties of the type, repeats kept.
    static QString TypeDomainValues(const repType& type);

    // Removes ".", "(", ")" and blanks (not "+").
    static QString GetMCName(const QString& name);
    static QString GetNameLOC(const repInstance& instance, bool pre);
    static QString GetInstName(const repInstance& instance);
    static int GetLocationPlace(const ILSCElement& element, const repInstance& instance);
    static int GetLastPre(const repInstance& instance, const repLSC& chart);
    static int GetLastLocation(const repInstance& instance, const repLSC& chart, bool pre);
    static void FindLocations(const QString& eventName, const IAppObject& object,
                              std::vector<std::shared_ptr<repInstLocation>>& locations);
    static std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName);

private:
    std::unique_ptr<IStepsProgress> m_progress;
    std::unique_ptr<utlConfigHandler> m_config;
};

} // namespace korrin
