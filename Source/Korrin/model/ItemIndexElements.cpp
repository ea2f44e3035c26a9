// The elements the index reads as references and those known to name no
// application item (ItemIndex::ReferenceElements, ItemIndex::PlainElements).
#include "model/ItemIndex.h"

namespace korrin {

// Gives each reference as its parent and element, because an element's name alone does not settle
// what it holds: Param1 under RunEvent and ID under any parent belong to the plain list, while
// ObjID counts here both under CondSection and under ObjectConfig. A pair stands in this list or
// in PlainElements, not in both. The function returns names and reads no XML, so a pair added here
// tells a check that the element is meant as a reference, and the reading of it has to be added to
// the index as well. The list is built anew at each call, so a caller that looks up many elements
// does well to keep it.
QStringList ItemIndex::ReferenceElements()
{
    // A member's number means nothing without its owner, so most member pairs stand with the pair
    // that gives the item: CondSection/PropID with CondSection/ObjID, Assignment/Property with
    // Assignment/AppObjID, MethodInfo/Method with MethodInfo/Object. PropertyConfig/PropID is
    // different, since its item is the ObjID of the ObjectConfig two levels up, through
    // PropertyConfigs. Thus a PropID of 3 inside an ObjectConfig whose ObjID is ID2001 is property
    // 3 of ID2001. Moving either element in the written XML changes its pair here and the way its
    // owner is found.
    return {
        QStringLiteral("Instance/AppObjID"),      QStringLiteral("AbsInstance/AppObjID"),
        QStringLiteral("Message/ToProperty"),     QStringLiteral("MethodInfo/Object"),
        QStringLiteral("MethodInfo/Method"),      QStringLiteral("FunctionInfo/FuncLib_Name"),
        QStringLiteral("FunctionInfo/Implemented_Func"), QStringLiteral("CondSection/ObjID"),
        QStringLiteral("CondSection/PropID"),     QStringLiteral("Assignment/AppObjID"),
        QStringLiteral("Assignment/Property"),    QStringLiteral("Variable/TypeID"),
        QStringLiteral("ObjectConfig/ObjID"),     QStringLiteral("PropertyConfig/PropID"),
        QStringLiteral("RunEvent/FromObjID"),     QStringLiteral("RunEvent/ToObjID"),
        QStringLiteral("RunEvent/ToProperty"),    QStringLiteral("RunEvent/Method"),
    };
}

// Lists containers as well as leaves (Messages/Message beside Message/Value), since the check
// covers every element written. A pair holds the direct parent alone, so the children of Condition
// are listed once and serve Conditions, Forbiddens and Instance alike, while each of those three
// needs its own pair for Condition itself. ItemName/ID and ItemName/Number do carry an application
// item's numbers, yet they belong here: they record what a number meant when the file was saved.
// Taken as references, they would make the record itself a user of the item. Each ID is spelled
// out under its parent, so a new element with an ID needs its own entry.
QStringList ItemIndex::PlainElements()
{
    // What the writers of the specification, its charts, jump starts and
    // default assumptions, and of runs write besides the references.
    return {
        // AbsInstance
        QStringLiteral("AbsInstance/ID"),
        // AbsInstances
        QStringLiteral("AbsInstances/AbsInstance"),
        // Assignment
        QStringLiteral("Assignment/DisplayOrder"), QStringLiteral("Assignment/FunctionInfo"),
        QStringLiteral("Assignment/ID"), QStringLiteral("Assignment/InstanceIDs"),
        QStringLiteral("Assignment/Kind"), QStringLiteral("Assignment/OwnerSubLSC"),
        QStringLiteral("Assignment/Position"), QStringLiteral("Assignment/VarID"),
        QStringLiteral("Assignment/strValue"),
        // Assignments
        QStringLiteral("Assignments/Assignment"),
        // CondSection
        QStringLiteral("CondSection/FunctionInfo"), QStringLiteral("CondSection/ID"),
        QStringLiteral("CondSection/LHSVarID"), QStringLiteral("CondSection/Operator"),
        QStringLiteral("CondSection/RHSKind"), QStringLiteral("CondSection/RHSVarID"),
        QStringLiteral("CondSection/SectionKind"), QStringLiteral("CondSection/SelectProbability"),
        QStringLiteral("CondSection/ShowObjectName"), QStringLiteral("CondSection/strValue"),
        // CondSections
        QStringLiteral("CondSections/CondSection"),
        // Condition
        QStringLiteral("Condition/DisplayOrder"), QStringLiteral("Condition/Expression"),
        QStringLiteral("Condition/Forbidden"), QStringLiteral("Condition/ForbiddenLevel"),
        QStringLiteral("Condition/ForbiddenScope"), QStringLiteral("Condition/ID"),
        QStringLiteral("Condition/InstanceIDs"), QStringLiteral("Condition/OwnerSubLSC"),
        QStringLiteral("Condition/Position"), QStringLiteral("Condition/Symbolic"),
        QStringLiteral("Condition/Temperature"), QStringLiteral("Condition/UseDefaultAssumption"),
        // Conditions
        QStringLiteral("Conditions/Condition"),
        // Configuration
        QStringLiteral("Configuration/AutoApply"), QStringLiteral("Configuration/ID"),
        QStringLiteral("Configuration/Name"), QStringLiteral("Configuration/ObjectConfigs"),
        // DefaultAssumption
        QStringLiteral("DefaultAssumption/Expression"), QStringLiteral("DefaultAssumption/ID"),
        QStringLiteral("DefaultAssumption/Name"),
        // DefaultAssumptions
        QStringLiteral("DefaultAssumptions/DefaultAssumption"),
        // Expression
        QStringLiteral("Expression/CondSections"), QStringLiteral("Expression/ID"),
        // Forbiddens
        QStringLiteral("Forbiddens/Condition"), QStringLiteral("Forbiddens/Message"),
        // FunctionInfo
        QStringLiteral("FunctionInfo/Func_Kind"), QStringLiteral("FunctionInfo/Parameters"),
        QStringLiteral("FunctionInfo/String_Func"), QStringLiteral("FunctionInfo/With_Params"),
        // InitConfigurations
        QStringLiteral("InitConfigurations/Configuration"),
        // InstLocation
        QStringLiteral("InstLocation/LSCElemID"), QStringLiteral("InstLocation/LocationKind"),
        QStringLiteral("InstLocation/Order"), QStringLiteral("InstLocation/Temperature"),
        // Instance
        QStringLiteral("Instance/Condition"), QStringLiteral("Instance/ID"),
        QStringLiteral("Instance/InstanceLocations"), QStringLiteral("Instance/Position"),
        QStringLiteral("Instance/Quantification"), QStringLiteral("Instance/Symbolic"),
        // InstanceIDs
        QStringLiteral("InstanceIDs/InstID"),
        // InstanceLocations
        QStringLiteral("InstanceLocations/InstLocation"),
        // Instances
        QStringLiteral("Instances/Instance"),
        // ItemNames, the record of what each number meant (model/ItemNames.h)
        QStringLiteral("ItemNames/ItemName"), QStringLiteral("ItemName/ID"), QStringLiteral("ItemName/Name"),
        QStringLiteral("ItemName/Number"), QStringLiteral("ItemName/Of"),
        // LSC
        QStringLiteral("LSC/AbsInstances"), QStringLiteral("LSC/Assignments"), QStringLiteral("LSC/Conditions"),
        QStringLiteral("LSC/DefaultAssumptionID"), QStringLiteral("LSC/Description"),
        QStringLiteral("LSC/Forbiddens"), QStringLiteral("LSC/ID"), QStringLiteral("LSC/Instances"),
        QStringLiteral("LSC/IsStrict"), QStringLiteral("LSC/IsTraced"), QStringLiteral("LSC/Messages"),
        QStringLiteral("LSC/Mode"), QStringLiteral("LSC/Name"), QStringLiteral("LSC/Notes"),
        QStringLiteral("LSC/ParticipateInExecution"), QStringLiteral("LSC/ShowForbidden"),
        QStringLiteral("LSC/ShowInExecution"), QStringLiteral("LSC/SubLSCs"), QStringLiteral("LSC/TraceKind"),
        // LSCs
        QStringLiteral("LSCs/LSC"),
        // Message
        QStringLiteral("Message/DisplayOrder"), QStringLiteral("Message/Forbidden"),
        QStringLiteral("Message/ForbiddenLevel"), QStringLiteral("Message/ForbiddenScope"),
        QStringLiteral("Message/ForbiddenSubchartID"), QStringLiteral("Message/FromInst"),
        QStringLiteral("Message/FunctionInfo"), QStringLiteral("Message/ID"), QStringLiteral("Message/MessageKind"),
        QStringLiteral("Message/MethodInfo"), QStringLiteral("Message/OwnerSubLSC"),
        QStringLiteral("Message/Position"), QStringLiteral("Message/Symbolic"),
        QStringLiteral("Message/Temperature"), QStringLiteral("Message/ToInst"), QStringLiteral("Message/Value"),
        QStringLiteral("Message/VarID"),
        // Messages
        QStringLiteral("Messages/Message"),
        // MethodInfo
        QStringLiteral("MethodInfo/Parameters"),
        // Note
        QStringLiteral("Note/HiddenText"), QStringLiteral("Note/ID"), QStringLiteral("Note/Left"),
        QStringLiteral("Note/LineX"), QStringLiteral("Note/LineY"), QStringLiteral("Note/Text"),
        QStringLiteral("Note/Top"), QStringLiteral("Note/URL"),
        // Notes
        QStringLiteral("Notes/Note"),
        // ObjectConfig
        QStringLiteral("ObjectConfig/ID"), QStringLiteral("ObjectConfig/PropertyConfigs"),
        // ObjectConfigs
        QStringLiteral("ObjectConfigs/ObjectConfig"),
        // Parameters
        QStringLiteral("Parameters/Param1"), QStringLiteral("Parameters/Param2"),
        QStringLiteral("Parameters/Param3"), QStringLiteral("Parameters/Param4"),
        QStringLiteral("Parameters/Param5"),
        // PropertyConfig
        QStringLiteral("PropertyConfig/ID"), QStringLiteral("PropertyConfig/strValue"),
        // PropertyConfigs
        QStringLiteral("PropertyConfigs/PropertyConfig"),
        // Run
        QStringLiteral("Run/ID"), QStringLiteral("Run/ItemNames"), QStringLiteral("Run/Name"),
        QStringLiteral("Run/RunEvents"),
        // RunEvent
        QStringLiteral("RunEvent/EventKind"), QStringLiteral("RunEvent/ID"), QStringLiteral("RunEvent/Param1"),
        QStringLiteral("RunEvent/Param2"), QStringLiteral("RunEvent/Param3"), QStringLiteral("RunEvent/Param4"),
        QStringLiteral("RunEvent/Param5"), QStringLiteral("RunEvent/Value"),
        // RunEvents
        QStringLiteral("RunEvents/RunEvent"),
        // Scenario_Rec
        QStringLiteral("Scenario_Rec/Description"), QStringLiteral("Scenario_Rec/ID"),
        QStringLiteral("Scenario_Rec/Name"),
        // Scenario_Recs
        QStringLiteral("Scenario_Recs/Scenario_Rec"),
        // Specification
        QStringLiteral("Specification/DefaultAssumptions"), QStringLiteral("Specification/InitConfigurations"),
        QStringLiteral("Specification/ItemNames"),
        QStringLiteral("Specification/LastOpenedLSCID"), QStringLiteral("Specification/Scenario_Recs"),
        QStringLiteral("Specification/SymbolTable"), QStringLiteral("Specification/UseCases"),
        // SubChartEnd
        QStringLiteral("SubChartEnd/DisplayOrder"), QStringLiteral("SubChartEnd/ID"),
        QStringLiteral("SubChartEnd/Position"),
        // SubLSC
        QStringLiteral("SubLSC/Description"), QStringLiteral("SubLSC/DisplayOrder"), QStringLiteral("SubLSC/ID"),
        QStringLiteral("SubLSC/InstanceIDs"), QStringLiteral("SubLSC/IsSubchart"), QStringLiteral("SubLSC/Kind"),
        QStringLiteral("SubLSC/LoopTimes"), QStringLiteral("SubLSC/Name"), QStringLiteral("SubLSC/OwnerSubLSC"),
        QStringLiteral("SubLSC/Position"), QStringLiteral("SubLSC/PrevBrotherLSC"),
        QStringLiteral("SubLSC/SubChartEnd"),
        // SubLSCs
        QStringLiteral("SubLSCs/SubLSC"),
        // SymbolTable
        QStringLiteral("SymbolTable/Variables"),
        // UseCase
        QStringLiteral("UseCase/Description"), QStringLiteral("UseCase/ID"), QStringLiteral("UseCase/LSCs"),
        QStringLiteral("UseCase/Name"),
        // UseCases
        QStringLiteral("UseCases/UseCase"),
        // Variable
        QStringLiteral("Variable/ID"), QStringLiteral("Variable/IsConstant"), QStringLiteral("Variable/LSCID"),
        QStringLiteral("Variable/strName"), QStringLiteral("Variable/strValue"),
        // Variables
        QStringLiteral("Variables/Variable"),
    };
}

} // namespace korrin
