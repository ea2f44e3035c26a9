// Stand-in for the writer of the requirements document of the whole
// specification. The document comes with chart export; until then requests
// are counted.
#pragma once

namespace korrin {

class utlWordSpecHandler {
public:
    void CreateWordSpecification() { ++requests(); }

    // How many documents were requested in this process.
    static int& requests()
    {
        static int count = 0;
        return count;
    }
};

} // namespace korrin
