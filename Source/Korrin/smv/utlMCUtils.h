// The query object of the translation: what the model writer and the
// model-checker drivers ask about the scope beyond model text of their own
// (the parameter list of the object modules, which objects and properties
// the charts use, variables and their domains, the values messages give to
// a type), the names, places and event lookups of the translation, and the
// multi-step progress dialog of a check.
//
// The query object lives as long as the translation front that makes it,
// across checks; every query that reads a scope is handed the check's
// scope. The progress dialog is made when first asked for (a lookup made for each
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

class utlMCUtils {
public:
    utlMCUtils();
    ~utlMCUtils();
    utlMCUtils(const utlMCUtils&) = delete;
    utlMCUtils& operator=(const utlMCUtils&) = delete;

    IStepsProgress& StepsProgress();

    // The scope. FindCopyCharts changes nothing: it returns the number of
    // running copies, and the scope keeps what the check put in it.
    static int FindExistentialAndCopyCharts(spoData& scope);
    static int FindCopyCharts();
    static std::shared_ptr<repLSC> GetChartByID(spoData& scope, const QString& id);

    // The parameter list of every object module and process, names joined
    // by ", ": per chart its activity variables (the first chart: active,
    // then prechart activity and violation; later charts: prechart activity
    // and violation, then active) and its instances' location variables;
    // then "next_" and each event, the properties in use (of text,
    // enumerated and range types), each chart variable and its flag, the
    // loop counters, the time parameters, and each class variable and its
    // flag. Throws spoRefusal as spoClasses::GetClassVariables does.
    QString GetParameters(spoData& scope);
    // "N_A" for the value "N/A" (exactly), else the value.
    static QString GetPropertyValue(const QString& value);
    // Some chart in scope has a non-symbolic instance of the object.
    static bool ObjUsedInSpec(spoData& scope, const IAppObject& object);
    // The objects that get a module in the model, in the model's order: the
    // User and the Env object, the Clock when a time variable is in use,
    // then the GUI objects and then the internal objects of the
    // application that ObjUsedInSpec, each in the application's order.
    static std::vector<std::shared_ptr<IAppObject>> ModelObjects(spoData& scope);
    // A condition (an if-then's included) of a chart in scope tests the
    // property, or an assignment stores its value in a variable.
    static bool PropUsedInSpec(spoData& scope, const IAppObject& object, const repProperty& property);
    static void GetVariables(spoData& scope, spoVariableList& variables);
    static void GetVariableValues(spoData& scope, const repVariable& variable, spoVariableList& values);
    // The values, joined by ", ", that the concrete messages of the scope
    // give to properties of the type, repeats kept.
    static QString TypeDomainValues(spoData& scope, const repType& type);

    // Removes ".", "(", ")" and blanks (not "+").
    static QString GetMCName(const QString& name);
    static QString GetNameLOC(spoData& scope, const repInstance& instance, bool pre);
    static QString GetInstName(spoData& scope, const repInstance& instance);
    static int GetLocationPlace(const ILSCElement& element, const repInstance& instance);
    static int GetLastPre(const repInstance& instance, const repLSC& chart);
    static int GetLastLocation(const repInstance& instance, const repLSC& chart, bool pre);
    static void FindLocations(spoData& scope, const QString& eventName, const IAppObject& object,
                              std::vector<std::shared_ptr<repInstLocation>>& locations);
    static std::shared_ptr<repMessage> GetMessageByEventName(spoData& scope, const QString& eventName);

private:
    std::unique_ptr<IStepsProgress> m_progress;
    std::unique_ptr<utlConfigHandler> m_config;
};

} // namespace korrin
