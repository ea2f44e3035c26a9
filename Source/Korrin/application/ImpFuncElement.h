// The texts of one Implemented_Function element, as the program, the panel
// description and the function-library descriptor all hold it: number,
// name, the routine that implements the function, description, whether it
// is an operator of two parameters, result type and parameters (name and
// type name each). ImpFuncOf reads and writes its elements through this, so
// the three readers follow one set of rules and differ only where stated
// in Rules; the two layouts differ in element order only.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ImpFuncElement {
public:
    static constexpr int kMaxParams = 5;
    // The library name under which a function term calls the GUI
    // application's own functions: no function library may take it, in the
    // program or in the tool that writes a library's descriptor.
    static constexpr const char* kApplicationOwnLibrary = "GUIApp";

    // Where a reader differs from another.
    struct Rules {
        // EngImplementedName must be present; otherwise the routine is read
        // from ENGImplementedName (the description's spelling) or
        // EngImplementedName (the descriptor's), whichever there is.
        bool impNameRequired = false;
        // Parameters past the room left refuse the element; otherwise they
        // are passed over.
        bool tooManyParamsFail = false;
    };

    // The element order written.
    enum class Layout {
        // The panel description: ID, Name, ENGImplementedName, Description,
        // BinaryOp, ReturnType, Params.
        Description,
        // The function-library descriptor: ID, Name, Description,
        // EngImplementedName, ReturnType, BinaryOp, Params.
        Descriptor,
    };

    int id = 0;
    QString name;
    QString impName;
    QString description;
    std::optional<bool> binaryOp; // nullopt when the element has no BinaryOp
    QString returnType;
    std::vector<std::pair<QString, QString>> params; // (ParamName, ParamType)
    // Whether Read found the values before Params without fault.
    bool headRead = false;

    // Reads an Implemented_Function element: ID (16-bit), Name, Description
    // and ReturnType are required, BinaryOp and Params optional, each
    // parameter needs ParamName and ParamType; at most `room` parameters
    // are taken. Returns an error text, empty on success. A fault before
    // Params leaves the texts as they were; a fault inside it keeps the
    // values and the parameters read before it.
    QString Read(const QDomElement& element, const Rules& rules, int room = kMaxParams);
    // A new Implemented_Function element, not attached; Params is always
    // written, with one Param per parameter.
    QDomElement Write(QDomDocument& doc, Layout layout) const;
};

} // namespace korrin
