// The digests (core/ItemDigest.h) of the parts of the work that the index
// of item references (model/ItemIndex.h) keeps apart: each reads from the
// model every value that the part's writers write into an element the
// index reads (ItemIndex::ReferenceElements), and every value that decides
// what such an element names (a chart's name, its lifelines' IDs, a
// message's lifelines, a function term's kind, a variable's chart), with
// the accessors those writers use, or what those accessors make their
// texts of (a member's number rather than its text). While a part's digest
// reads the same, what the index read from the part's written elements
// still stands, so the index keeps it instead of writing the part again.
//
// A chart a file was read into is kept by the index as the same walk
// reads its references (ChartUses): each with the accessor its writer
// writes it with, in the order the written chart holds them, so that the
// load reads each reference once and writes nothing.
//
// A writer that comes to write a reference more (or one differently) has
// its digest and ChartUses here read it too: the test of the index's parts
// holds every reference element to a change made in place in the model
// that the next question sees, and ChartUses of charts with every kind of
// element to what the index reads from their written elements.
#pragma once

#include "core/ItemHolders.h"

#include <vector>

class QDomElement;

namespace korrin {

class ItemDigest;
class repCondExpression;
class repConfiguration;
class repFunctionInfo;
class repLSC;
class repSpecification;
class repVariable;
class repAssumption;

class ReferenceDigest {
public:
    // A chart as repLSC::SaveXML writes it.
    static void Chart(const repLSC& chart, ItemDigest& digest);
    // The variables repSpecification::SaveVariablesXML writes, with the IDs
    // and names of the specification's charts, which tell which variables
    // are written and name their users.
    static void Variables(const repSpecification& specification, ItemDigest& digest);
    static void Variable(const repVariable& variable, ItemDigest& digest);
    // The jump starts and the default assumptions as the specification's
    // writer writes them.
    static void JumpStarts(const repSpecification& specification, ItemDigest& digest);
    static void Assumptions(const repSpecification& specification, ItemDigest& digest);
    static void Assumption(const repAssumption& assumption, ItemDigest& digest);
    // A condition's expression, and a function term, as their writers
    // write them (null: none written).
    static void Expression(const repCondExpression* expression, ItemDigest& digest);
    static void FunctionTerm(const repFunctionInfo* term, ItemDigest& digest);
    // A FunctionInfo element kept as it was read.
    static void FunctionElement(const QDomElement& element, ItemDigest& digest);

    // The references of a chart of the specification, as the index reads
    // them from the element repLSC::SaveXML writes of it
    // (ItemIndex::Read, holder ItemIndex::kSpecification).
    static std::vector<AppItemUse> ChartUses(const repLSC& chart);
};

} // namespace korrin
