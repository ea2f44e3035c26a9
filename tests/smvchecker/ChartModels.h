// Models shaped like the model writer's for a super-step: charts that run
// (their activity starts at 1), each with instances of objects that exchange
// messages, asynchronous (a send and a receive event) and synchronous (one
// event); events are definitions over the location variables of the charts
// that carry them, read with next(), so a location's clause and its event
// depend on each other; every location clause excludes all other events of
// the step; one process per object (User and Env always) assigns every
// variable, keeping those of charts it takes no part in; properties take
// the values messages set. The property is the drivers' invariant: some
// chart is active. Used by the tests and the benchmark.
#pragma once

#include <string>
#include <vector>

namespace korrin::smvcheck::test {

struct ChartModelSize {
    int charts = 2;
    int instances = 3;  // objects per chart
    int messages = 4;   // per chart
    // Messages with the same sender, receiver and value in two charts are
    // one event, which both charts must take together (and may then block
    // each other); otherwise each chart's events are its own.
    bool sharedEvents = false;
};

struct ChartModel {
    std::string text;
    // The variable order the writer's order file gives: per chart its
    // activity and its locations, then the properties.
    std::vector<std::string> order;
    int events = 0;
    int variables = 0;
};

ChartModel MakeChartModel(const ChartModelSize& size);

} // namespace korrin::smvcheck::test
