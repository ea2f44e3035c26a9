// Connects the play-out primitives to the user interface at start-up: the
// "User Call" dialog becomes the presenter of User Call questions, and the
// application-object dialog asks the where-used queries before it deletes
// a property or a method.
#pragma once

namespace korrin {

class PlayoutPrimitivesUi {
public:
    static void Install();
};

} // namespace korrin
