#pragma once

namespace korrin {

class IBoard;
class IgrpElem;
class repAbsInstance;

// Implemented by the renderers that hide abstract-instance edges inside
// their element (constructs and conditions).
class IAbsInstanceLineMarker {
public:
    virtual ~IAbsInstanceLineMarker() = default;
    virtual void UpdateAbsInstanceLines(IBoard& board, const repAbsInstance& absInstance, const IgrpElem& elem) = 0;
};

} // namespace korrin
