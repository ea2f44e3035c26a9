// The host side of the panel contract for the tests: records every report
// and can run an action from inside a report, as the program may.
#pragma once

#include "IKorrin.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace panel_test {

using korrin::contract::Integer;
using korrin::contract::Status;

struct Report {
    std::string kind; // "changed", "clicked" or "rightclicked"
    Integer obj = 0;
    Integer prop = 0;
    std::string value;

    bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << r.kind << "(" << r.obj << ", " << r.prop << ", \"" << r.value << "\")";
}

inline Report Changed(Integer obj, Integer prop, const std::string& value)
{
    return {"changed", obj, prop, value};
}
inline Report Clicked(Integer obj) { return {"clicked", obj, 0, {}}; }
inline Report RightClicked(Integer obj) { return {"rightclicked", obj, 0, {}}; }

class RecordingHost : public IKorrin {
public:
    std::vector<Report> reports;
    // Runs after a report was recorded.
    std::function<void()> onReport;

    Status ObjectClicked(Integer ObjID) override { return Record(Clicked(ObjID)); }
    Status ObjectChanged(Integer ObjID, Integer& PropID, std::string& strValue) override
    {
        return Record(Changed(ObjID, PropID, strValue));
    }
    Status ObjectRightClicked(Integer ObjID) override { return Record(RightClicked(ObjID)); }

private:
    Status Record(Report report)
    {
        reports.push_back(std::move(report));
        if (onReport)
            onReport();
        return Status::Ok;
    }
};

} // namespace panel_test
