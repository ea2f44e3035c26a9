// The models the program writes for the sample workspaces, as the model
// writer's tests keep them after review (tests/smv/data/samples: a
// super-step after each sample's first user event and satisfying its
// existential chart from any configuration, each as <name>.smv with its
// simulation variant <name>.smv.sim and its order file <name>.ord), and the
// property the "CMU - PC" driver appends before it hands a model over: some
// chart in scope stays active. Plain C++, for the tests and the benchmark.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korrin::smvcheck::test {

struct SampleModel {
    std::string name;      // the file's name without .smv
    std::string model;     // with the drivers' property
    std::string simulation;
    std::vector<std::string> order;
};

inline std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The model as the driver hands it over: its lines ended in CR LF, then
// "SPEC", and AG over the charts the model declares (active_X, not the
// prechart's active_X_pre), each "active_X = 1 " joined by "| ".
inline std::string WithDriversProperty(const std::string& model)
{
    std::string text;
    std::string charts;
    std::istringstream lines(model);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + "\r\n";
        const std::string declared = " : boolean;";
        if (line.rfind("active_", 0) != 0 || line.size() <= declared.size()
            || line.compare(line.size() - declared.size(), declared.size(), declared) != 0)
            continue;
        const std::string name = line.substr(0, line.size() - declared.size());
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "_pre") == 0)
            continue;
        charts += (charts.empty() ? "" : "| ") + name + " = 1 ";
    }
    return text + "\r\nSPEC\r\n\r\nAG( " + charts + ")\r\n";
}

// Every sample model in the folder, by name.
inline std::vector<SampleModel> SampleModels(const std::filesystem::path& folder)
{
    std::vector<SampleModel> models;
    if (!std::filesystem::is_directory(folder))
        return models;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".smv")
            continue;
        SampleModel m;
        m.name = file.stem().string();
        m.model = WithDriversProperty(ReadWhole(file));
        m.simulation = ReadWhole(folder / (m.name + ".smv.sim"));
        std::istringstream order(ReadWhole(folder / (m.name + ".ord")));
        for (std::string line; std::getline(order, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                m.order.push_back(line);
        }
        models.push_back(std::move(m));
    }
    std::sort(models.begin(), models.end(), [](const SampleModel& a, const SampleModel& b) { return a.name < b.name; });
    return models;
}

} // namespace korrin::smvcheck::test
