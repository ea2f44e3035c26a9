// Small specifications that play-out could not run, each made from the
// kitchen fixture (data/kitchen.xml: two use cases, an LSC with a prechart,
// a loop, a forbidden message, an abstract instance and a note, an
// existential LSC with a label message, two jump starts, two default
// assumptions, two scenario records, and an orphan variable) or the spans
// fixture (data/spans.xml: one LSC with every element that spans a list of
// lifelines: a prechart, a loop holding an assignment, an if-then holding a
// condition with an else holding an assignment, a subchart, an assignment
// of the time, a timed condition and a forbidden condition) by editing its
// text, with the reason the refusal gives; and edits that must still load.
// Shared by the specification's tests and the end-to-end tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QString>

#include <vector>

namespace korrin::test::spec_faults {

// Replaces the first occurrence of `from` by `to`.
struct Edit {
    // Text to look for, compared exactly and with case, tags included. It has to reach far enough
    // to make the first match the wanted one: the edit of the assignment in the loop runs over the
    // line break into `<Assignment><ID>16</ID>`, so that it is told from other assignments with
    // the same `<Kind>` and list. A change in the fixture's spacing or tag order breaks the match.
    const char* from;
    // Text put in its place; an empty string deletes the match, as the case of the timed condition
    // without a time variable does with `<LHSVarID>2</LHSVarID>`.
    const char* to;
};

// The fixture a case edits.
constexpr const char* kKitchen = "kitchen.xml";
// `fixture` comes after `reason` in Case, so an accepted case on this fixture has to write an
// empty reason to get to it.
constexpr const char* kSpans = "spans.xml";

// One specification made by editing a fixture. The tables fill it by position inside braces, so
// the order of the fields is part of every entry: a new field belongs at the end, with a default,
// or the existing entries would put their strings into the wrong members. The strings are plain
// pointers that the struct does not own; the tables give it literals, which live as long as the
// program.
struct Case {
    // Says in words what is special about the case. No function in this header reads it; it does
    // not affect the text that is built.
    const char* what;
    // Made in the order listed, each on the text the earlier ones left. Listing the same edit
    // twice therefore changes the first two occurrences, provided that the new text does not hold
    // the old one. An empty list stands for the fixture unchanged.
    std::vector<Edit> edits;
    // The refusal's reason, for a refused case.
    const char* reason = "";
    // File name below the data directory, not a path of its own. Entries that leave it out edit
    // the kitchen fixture.
    const char* fixture = kKitchen;
    // For an accepted case that names what the tests' application lacks:
    // a line of the one notice its open gives.
    const char* told = "";
};

// Reads a whole fixture and decodes it as UTF-8. A file that cannot be opened gives an empty
// string, the same as a file with nothing in it, so a caller has to treat empty as a failure and
// not as a specification.
inline QString FixtureText(const QString& dataDir, const char* fixture)
{
    QFile file(dataDir + QLatin1Char('/') + QString::fromUtf8(fixture));
    // The file is opened without QIODevice::Text, so its line ends arrive as they are stored.
    // Several edits look for text with a single "\n" between two elements, and these match only
    // while the fixture is stored with bare line feeds; a copy checked out with "\r\n" would make
    // them find nothing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The kitchen fixture without edits; empty when it cannot be read, as for FixtureText.
inline QString KitchenText(const QString& dataDir)
{
    return FixtureText(dataDir, kKitchen);
}

// The text with the case's edits made; empty when an edit finds nothing to
// replace (the fixture changed).
inline QString Edited(QString text, const Case& c)
{
    // The order of the edits matters, as each sees the result of those before it. When message 8
    // is moved to the ID 2, its two locations are changed by two equal edits of
    // `<LSCElemID>8</LSCElemID>`: the first turns the first location into 2, so the second finds
    // the other one as its first match.
    for (const Edit& edit : c.edits) {
        const QString from = QString::fromUtf8(edit.from);
        // The search starts at the beginning each time and not after the last replacement, so
        // edits need not follow the order of the file. It also means that an edit whose new text
        // still contains the old one, such as one that adds an `<InstID>` behind the text it
        // looked for, would hit the same place again if it were repeated.
        const qsizetype at = text.indexOf(from);
        // One edit without a match gives up the whole text, including the edits already made.
        // Returning a half-edited text instead could let a case pass or fail for a reason other
        // than the one it names.
        if (at < 0)
            return QString();
        // The length comes from the decoded string and not from the bytes of the literal, as
        // positions in a QString count UTF-16 units; the two differ as soon as the text holds a
        // character outside ASCII.
        text.replace(at, from.size(), QString::fromUtf8(edit.to));
    }
    // Reached only when each edit found its text. With no edits this is the input unchanged.
    return text;
}

// The case's fixture with its edits made; empty as for Edited.
inline QString CaseText(const QString& dataDir, const Case& c)
{
    // An empty result here means that the fixture could not be read or holds nothing. It is handed
    // on as it is, so a caller has one check to make for both a missing fixture and an edit that
    // no longer matches.
    const QString text = FixtureText(dataDir, c.fixture);
    return text.isEmpty() ? text : Edited(text, c);
}

// Specifications that must be refused, each with the reason expected. A reason quotes the IDs as
// they stand after the edits: giving "Serve" the ID 2 in place of 3 makes it clash with "Boil",
// and the reason names both with the ID 2. Where a case has more than one fault, the reason shows
// which is told: with two instances and a message all on the ID 1 it is the two instances, and
// with a message and a forbidden message on the ID of an instance it is the message.
inline const std::vector<Case>& Refused()
{
    // Built at the first call and shared by every later one; since the function is inline, all
    // sources that include the header use the same table. Some cases sit just past a limit whose
    // last good value is in Accepted: LSC 701 is refused and 700 loads, and a loop may run 0 or
    // 32767 times but not -5. The count 10^20 does not fit into 64 bits, yet the reason quotes all
    // its digits. A variable's `ID6720` is told as the LSC 720, so the check applies to the number
    // without its 6000.
    static const std::vector<Case> cases = {
        {"two LSCs with one ID",
         {{"<LSC><ID>3</ID><Name>Serve</Name>", "<LSC><ID>2</ID><Name>Serve</Name>"}},
         "The LSCs \"Boil\" and \"Serve\" have the same ID 2."},
        {"two use cases with one ID",
         {{"<UseCase><ID>10</ID><Name>Hall</Name>", "<UseCase><ID>1</ID><Name>Hall</Name>"}},
         "The use cases \"Kitchen\" and \"Hall\" have the same ID 1."},
        {"two jump starts with one ID",
         {{"<ID>ID4014</ID><Name>Cold</Name>", "<ID>ID4011</ID><Name>Cold</Name>"}},
         "The jump starts \"Warm\" and \"Cold\" have the same ID ID4011."},
        {"two default assumptions with one ID",
         {{"<ID>ID11015</ID><Name>Loud</Name>", "<ID>ID11012</ID><Name>Loud</Name>"}},
         "The default assumptions \"Quiet\" and \"Loud\" have the same ID ID11012."},
        {"two scenario records with one ID",
         {{"<ID>16</ID><Name>Evening</Name>", "<ID>13</ID><Name>Evening</Name>"}},
         "The scenario records \"Morning\" and \"Evening\" have the same ID 13."},
        {"an LSC numbered as play-out's copies",
         {{"<LSC><ID>3</ID><Name>Serve</Name>", "<LSC><ID>701</ID><Name>Serve</Name>"}},
         "The LSC \"Serve\" has the ID 701, but LSC IDs from 701 up are kept for the copies that play-out makes."},
        {"a variable of an LSC numbered as play-out's copies",
         {{"<LSCID>ID6009</LSCID>", "<LSCID>ID6720</LSCID>"}},
         "The variable \"Gone\" (ID 3) belongs to the LSC with the ID 720, but LSC IDs from 701 up are kept for the "
         "copies that play-out makes."},
        {"two instances with one ID",
         {{"<Instance><ID>2</ID><AppObjID>ID1002</AppObjID>", "<Instance><ID>1</ID><AppObjID>ID1002</AppObjID>"}},
         "LSC \"Serve\" (ID 3): two instances have the same ID 1."},
        {"a message with the ID of a loop",
         {{"<Message><ID>8</ID>", "<Message><ID>6</ID>"}},
         "LSC \"Boil\" (ID 2): the loop and the message have the same ID 6."},
        {"a forbidden message with the ID of an instance",
         {{"<Message><ID>9</ID>", "<Message><ID>2</ID>"}},
         "LSC \"Boil\" (ID 2): the instance and the forbidden message have the same ID 2."},
        {"an instance with the ID of two messages",
         {{"<Message><ID>5</ID>", "<Message><ID>2</ID>"}, {"<Message><ID>8</ID>", "<Message><ID>2</ID>"}},
         "LSC \"Boil\" (ID 2): the instance and the message have the same ID 2."},
        {"two instances and a message with one ID",
         {{"<Instance><ID>2</ID><AppObjID>ID1001</AppObjID>", "<Instance><ID>1</ID><AppObjID>ID1001</AppObjID>"},
          {"<Message><ID>8</ID>", "<Message><ID>1</ID>"}},
         "LSC \"Boil\" (ID 2): two instances have the same ID 1."},
        {"an instance with the ID of a message and of a forbidden message",
         {{"<Message><ID>8</ID>", "<Message><ID>2</ID>"}, {"<Message><ID>9</ID>", "<Message><ID>2</ID>"}},
         "LSC \"Boil\" (ID 2): the instance and the message have the same ID 2."},
        {"a location on an element the LSC does not hold",
         {{"<LSCElemID>8</LSCElemID>", "<LSCElemID>18</LSCElemID>"}},
         "LSC \"Boil\" (ID 2): the instance 1 has a location on the element 18, which the LSC does not hold."},
        {"a message sent by an instance the LSC does not hold",
         {{"<ID>5</ID><FromInst>1</FromInst>", "<ID>5</ID><FromInst>11</FromInst>"}},
         "LSC \"Boil\" (ID 2): the message 5 is sent by the instance 11, which the LSC does not hold."},
        {"a fault in an LSC whose name holds a place marker",
         {{"<Name>Boil</Name>", "<Name>Boil %1 %2</Name>"}, {"<ID>5</ID><FromInst>1</FromInst>", "<ID>5</ID><FromInst>11</FromInst>"}},
         "LSC \"Boil %1 %2\" (ID 2): the message 5 is sent by the instance 11, which the LSC does not hold."},
        {"a message received by an instance the LSC does not hold",
         {{"<ID>8</ID><FromInst>2</FromInst><ToInst>1</ToInst>", "<ID>8</ID><FromInst>2</FromInst><ToInst>12</ToInst>"}},
         "LSC \"Boil\" (ID 2): the message 8 is received by the instance 12, which the LSC does not hold."},
        {"a prechart spanning an instance the LSC does not hold",
         {{"<InstanceIDs><InstID>1</InstID><InstID>2</InstID></InstanceIDs>",
           "<InstanceIDs><InstID>1</InstID><InstID>12</InstID></InstanceIDs>"}},
         "LSC \"Boil\" (ID 2): the prechart 3 spans the instance 12, which the LSC does not hold."},
        {"a symbolic message without a variable",
         {{"<VarID>1</VarID><Symbolic>False</Symbolic>", "<Symbolic>True</Symbolic>"}},
         "LSC \"Boil\" (ID 2): the message 5 sets a property but has neither a variable nor a function term for its "
         "value."},
        {"a symbolic message naming a variable the LSC does not have",
         {{"<VarID>1</VarID><Symbolic>False</Symbolic>", "<VarID>41</VarID><Symbolic>True</Symbolic>"}},
         "LSC \"Boil\" (ID 2): the message 5 names the variable 41, which the LSC does not have."},
        {"a forbidden message that forbids itself without a variable",
         {{"<ForbiddenLevel>3</ForbiddenLevel>", "<ForbiddenLevel>1</ForbiddenLevel>"}},
         "LSC \"Boil\" (ID 2): the forbidden message 9 sets a property but has neither a variable nor a function term "
         "for its value."},
        {"a loop run -5 times",
         {{"<LoopTimes>2</LoopTimes>", "<LoopTimes>-5</LoopTimes>"}},
         "LSC \"Boil\" (ID 2): the loop 6 is to run -5 times; a loop runs 0 to 32767 times."},
        {"a loop run 10^20 times",
         {{"<LoopTimes>2</LoopTimes>", "<LoopTimes>100000000000000000000</LoopTimes>"}},
         "LSC \"Boil\" (ID 2): the loop 6 is to run 100000000000000000000 times; a loop runs 0 to 32767 times."},
        // The prechart is the LSC's first element; the program never put one
        // inside a construct.
        {"a prechart inside a construct",
         {{"<SubLSC><ID>6</ID><Kind>3</Kind><Name/><Description/><DisplayOrder>4</DisplayOrder><Position>4</Position>",
           "<SubLSC><ID>6</ID><Kind>9</Kind><Name/><Description/><DisplayOrder>4</DisplayOrder><Position>4</Position>"
           "<OwnerSubLSC>3</OwnerSubLSC>"}},
         "LSC \"Boil\" (ID 2): the prechart 6 stands at 4 in the LSC's order; a prechart is the LSC's first "
         "element."},
        // Instance lists naming a lifeline the LSC does not hold, where no
        // assignment inside lost it.
        {"a loop spanning an instance the LSC does not hold",
         {{"<LoopTimes>2</LoopTimes><IsSubchart>False</IsSubchart><InstanceIDs><InstID>2</InstID><InstID>3</InstID>",
           "<LoopTimes>2</LoopTimes><IsSubchart>False</IsSubchart><InstanceIDs><InstID>2</InstID><InstID>12</InstID>"}},
         "LSC \"Spans\" (ID 2): the loop 7 spans the instance 12, which the LSC does not hold.",
         kSpans},
        {"a subchart spanning an instance the LSC does not hold",
         {{"<IsSubchart>True</IsSubchart><InstanceIDs><InstID>1</InstID>",
           "<IsSubchart>True</IsSubchart><InstanceIDs><InstID>11</InstID>"}},
         "LSC \"Spans\" (ID 2): the subchart 18 spans the instance 11, which the LSC does not hold.",
         kSpans},
        {"an if-then spanning an instance the LSC does not hold",
         {{"<Position>10</Position></SubChartEnd><InstanceIDs><InstID>2</InstID><InstID>3</InstID>",
           "<Position>10</Position></SubChartEnd><InstanceIDs><InstID>2</InstID><InstID>3</InstID><InstID>12</InstID>"}},
         "LSC \"Spans\" (ID 2): the if-then 11 spans the instance 12, which the LSC does not hold.",
         kSpans},
        {"an else spanning an instance the LSC does not hold",
         {{"<PrevBrotherLSC>11</PrevBrotherLSC><InstanceIDs/>",
           "<PrevBrotherLSC>11</PrevBrotherLSC><InstanceIDs><InstID>12</InstID></InstanceIDs>"}},
         "LSC \"Spans\" (ID 2): the else 15 spans the instance 12, which the LSC does not hold.",
         kSpans},
        {"a condition spanning an instance the LSC does not hold",
         {{"<OwnerSubLSC>11</OwnerSubLSC><InstanceIDs><InstID>2</InstID>",
           "<OwnerSubLSC>11</OwnerSubLSC><InstanceIDs><InstID>31</InstID>"}},
         "LSC \"Spans\" (ID 2): the condition 12 spans the instance 31, which the LSC does not hold.",
         kSpans},
        {"a timed condition spanning an instance the LSC does not hold",
         {{"<InstanceIDs><InstID>2</InstID><InstID>3</InstID></InstanceIDs><Expression>",
           "<InstanceIDs><InstID>2</InstID><InstID>33</InstID></InstanceIDs><Expression>"}},
         "LSC \"Spans\" (ID 2): the condition 22 spans the instance 33, which the LSC does not hold.",
         kSpans},
        {"a timed condition measuring time from a variable the LSC does not have",
         {{"<LHSVarID>2</LHSVarID>", "<LHSVarID>42</LHSVarID>"}},
         "LSC \"Spans\" (ID 2): the condition 22 measures time from the variable 42, which the LSC does not have.",
         kSpans},
        {"a timed condition without a time variable",
         {{"<LHSVarID>2</LHSVarID>", ""}},
         "LSC \"Spans\" (ID 2): the condition 22 has a time constraint without a time variable.",
         kSpans},
        {"a forbidden condition spanning an instance the LSC does not hold",
         {{"<InstanceIDs><InstID>3</InstID></InstanceIDs><Expression>",
           "<InstanceIDs><InstID>13</InstID></InstanceIDs><Expression>"}},
         "LSC \"Spans\" (ID 2): the forbidden condition 23 spans the instance 13, which the LSC does not hold.",
         kSpans},
        {"an assignment spanning an instance written as the program never writes one",
         {{"<Kind>4</Kind><InstanceIDs><InstID>2</InstID>", "<Kind>4</Kind><InstanceIDs><InstID>0</InstID>"}},
         "LSC \"Spans\" (ID 2): the assignment 21 spans the instance 0, which the LSC does not hold.",
         kSpans},
        // An assignment's lifeline the construct around it does not list
        // is not what the program left when the lifeline was deleted.
        {"an assignment in a loop spanning a lifeline the loop does not list",
         {{"<Kind>3</Kind><InstanceIDs><InstID>3</InstID></InstanceIDs></Assignment>\n<Assignment><ID>16</ID>",
           "<Kind>3</Kind><InstanceIDs><InstID>3</InstID><InstID>24</InstID></InstanceIDs></Assignment>\n"
           "<Assignment><ID>16</ID>"}},
         "LSC \"Spans\" (ID 2): the assignment 8 spans the instance 24, which the LSC does not hold.",
         kSpans},
        // Construct references that name no construct of the LSC, in shapes
        // the program never writes.
        {"a condition whose construct is written as no ID the program gives",
         {{"<OwnerSubLSC>11</OwnerSubLSC><InstanceIDs>", "<OwnerSubLSC>-11</OwnerSubLSC><InstanceIDs>"}},
         "LSC \"Spans\" (ID 2): the condition 12 belongs to the construct -11, which the LSC does not hold.",
         kSpans},
        {"a forbidden condition whose construct the LSC does not hold",
         {{"<ForbiddenScope>1</ForbiddenScope></Condition>",
           "<ForbiddenScope>1</ForbiddenScope><OwnerSubLSC>30</OwnerSubLSC></Condition>"}},
         "LSC \"Spans\" (ID 2): the forbidden condition 23 belongs to the construct 30, which the LSC does not hold.",
         kSpans},
        {"a message whose construct is written as the program never writes one",
         {{"<OwnerSubLSC>7</OwnerSubLSC><Symbolic>", "<OwnerSubLSC>0</OwnerSubLSC><Symbolic>"}},
         "LSC \"Spans\" (ID 2): the message 9 belongs to the construct 0, which the LSC does not hold.",
         kSpans},
        {"an else whose if-then the LSC does not hold",
         {{"<PrevBrotherLSC>11</PrevBrotherLSC>", "<PrevBrotherLSC>30</PrevBrotherLSC>"}},
         "LSC \"Spans\" (ID 2): the else 15 follows the if-then 30, which the LSC does not hold.",
         kSpans},
        {"a forbidden condition scoped to a construct the LSC does not hold",
         {{"<ForbiddenScope>1</ForbiddenScope></Condition>",
           "<ForbiddenScope>4</ForbiddenScope><ForbiddenSubchartID>30</ForbiddenSubchartID></Condition>"}},
         "LSC \"Spans\" (ID 2): the forbidden condition 23 is scoped to the construct 30, which the LSC does not "
         "hold.",
         kSpans},
        // Constructs of the wrong kind or place.
        {"an else that follows a loop",
         {{"<PrevBrotherLSC>11</PrevBrotherLSC>", "<PrevBrotherLSC>7</PrevBrotherLSC>"}},
         "LSC \"Spans\" (ID 2): the else 15 follows the loop 7, which is not an if-then.",
         kSpans},
        {"an else that follows the prechart",
         {{"<PrevBrotherLSC>11</PrevBrotherLSC>", "<PrevBrotherLSC>4</PrevBrotherLSC>"}},
         "LSC \"Spans\" (ID 2): the else 15 follows the prechart 4, which is not an if-then.",
         kSpans},
        {"an else that does not stand after its if-then's end",
         {{"<SubLSC><ID>7</ID><Kind>3</Kind>", "<SubLSC><ID>7</ID><Kind>4</Kind>"},
          {"<PrevBrotherLSC>11</PrevBrotherLSC>", "<PrevBrotherLSC>7</PrevBrotherLSC>"}},
         "LSC \"Spans\" (ID 2): the else 15 does not stand right after the end of its if-then 7.",
         kSpans},
        {"a forbidden condition scoped to the prechart as to a subchart",
         {{"<ForbiddenScope>1</ForbiddenScope></Condition>",
           "<ForbiddenScope>4</ForbiddenScope><ForbiddenSubchartID>4</ForbiddenSubchartID></Condition>"}},
         "LSC \"Spans\" (ID 2): the forbidden condition 23 is scoped to the prechart 4 as to a subchart; its scope "
         "is the Prechart.",
         kSpans},
        {"a subchart whose end stands above its start",
         {{"<DisplayOrder>15</DisplayOrder><Position>13</Position><SubChartEnd><ID>20</ID><DisplayOrder>17</DisplayOrder>",
           "<DisplayOrder>17</DisplayOrder><Position>13</Position><SubChartEnd><ID>20</ID><DisplayOrder>15</DisplayOrder>"}},
         "LSC \"Spans\" (ID 2): the end of the subchart 18 at display order 15 does not end the construct open "
         "there.",
         kSpans},
        {"a subchart spanning the instance an assignment outside it lost",
         {{"<Kind>4</Kind><InstanceIDs><InstID>2</InstID>",
           "<Kind>4</Kind><InstanceIDs><InstID>2</InstID><InstID>40</InstID>"},
          {"<IsSubchart>True</IsSubchart><InstanceIDs><InstID>1</InstID><InstID>2</InstID>",
           "<IsSubchart>True</IsSubchart><InstanceIDs><InstID>1</InstID><InstID>2</InstID><InstID>40</InstID>"}},
         "LSC \"Spans\" (ID 2): the subchart 18 spans the instance 40, which the LSC does not hold.",
         kSpans},
    };
    // Some cases need a second edit to get past an earlier check. For the else that does not stand
    // after its if-then, the loop 7 is first turned into an if-then by changing its kind from 3 to
    // 4; without that the reason would be that 7 is not an if-then, as in the case of the else
    // that follows a loop. The assignment 8 naming the lifeline 24 is refused because the loop 7
    // around it does not list 24 too; with 24 in both lists, RenumberedCases has it mended.
    return cases;
}

// What the program itself writes, or may have written, and play-out runs.
inline const std::vector<Case>& Accepted()
{
    // Each entry is a near neighbour of a refused one and marks where the refusal stops. A message
    // naming the variable 41 loads while `Symbolic` is False and is refused when it is True. An
    // abstract instance may share the ID 2 with an instance, although two instances may not share
    // one. Two LSCs may both use the ID 5 for a message, as IDs have to differ only within one
    // LSC. An edit that changes an element's ID also changes the locations that name it, or the
    // case would be refused for those.
    static const std::vector<Case> cases = {
        {"the fixture as it stands", {}},
        {"an unbounded loop", {{"<LoopTimes>2</LoopTimes>", "<LoopTimes>*</LoopTimes>"}}},
        {"a loop asked for", {{"<LoopTimes>2</LoopTimes>", "<LoopTimes>?</LoopTimes>"}}},
        {"a loop run no time", {{"<LoopTimes>2</LoopTimes>", "<LoopTimes>0</LoopTimes>"}}},
        {"a loop run the most times", {{"<LoopTimes>2</LoopTimes>", "<LoopTimes> 32767 </LoopTimes>"}}},
        {"a loop counted by a variable", {{"<LoopTimes>2</LoopTimes>", "<LoopTimes>Count</LoopTimes>"}}},
        {"a loop without a count", {{"<LoopTimes>2</LoopTimes>", "<LoopTimes/>"}}},
        {"the highest LSC number of a specification",
         {{"<LSC><ID>3</ID><Name>Serve</Name>", "<LSC><ID>700</ID><Name>Serve</Name>"}}},
        {"a constant message without a variable", {{"<VarID>1</VarID><Symbolic>False</Symbolic>", "<Symbolic>False</Symbolic>"}}},
        {"a constant message naming a variable the LSC does not have",
         {{"<VarID>1</VarID><Symbolic>False</Symbolic>", "<VarID>41</VarID><Symbolic>False</Symbolic>"}}},
        {"a symbolic message of the Clock without a variable",
         {{"<AppObjID>ID0001</AppObjID>", "<AppObjID>ID0003</AppObjID>"},
          {"<VarID>1</VarID><Symbolic>False</Symbolic>", "<Symbolic>True</Symbolic>"}},
         "",
         kKitchen,
         "LSC Boil: property 2 of ID0003"},
        {"a forbidden message without a variable forbidding every message between its objects",
         {{"<ForbiddenLevel>3</ForbiddenLevel>", "<ForbiddenLevel>2</ForbiddenLevel>"}}},
        {"a property the application does not have",
         {{"<ToProperty>1</ToProperty>", "<ToProperty>77</ToProperty>"}},
         "",
         kKitchen,
         "LSC Boil: property 77 of ID1001"},
        {"two variables of one LSC with one ID",
         {{"<ID>3</ID><LSCID>ID6009</LSCID>", "<ID>1</ID><LSCID>ID6002</LSCID>"}}},
        {"an abstract instance with the ID of an instance",
         {{"<AbsInstance><ID>5</ID>", "<AbsInstance><ID>2</ID>"}}},
        {"an element with the last ID of its LSC", {{"<Message><ID>9</ID>", "<Message><ID>32767</ID>"}}},
        {"the spans fixture as it stands", {}, "", kSpans},
        // Deleting the last lifeline of an assignment keeps the assignment.
        {"an assignment spanning no lifeline",
         {{"<Kind>4</Kind><InstanceIDs><InstID>2</InstID></InstanceIDs>", "<Kind>4</Kind><InstanceIDs/>"},
          {"<InstLocation><LocationKind>3</LocationKind><Order>15</Order><Temperature>2</Temperature>"
           "<LSCElemID>21</LSCElemID></InstLocation>\n",
           ""}},
         "",
         kSpans},
        // A forbidden element's scope may be an else: it is in scope from the
        // end of the if-then on.
        {"a forbidden condition scoped to an else",
         {{"<ForbiddenScope>1</ForbiddenScope></Condition>",
           "<ForbiddenScope>4</ForbiddenScope><ForbiddenSubchartID>15</ForbiddenSubchartID></Condition>"}},
         "",
         kSpans},
        {"an LSC whose IDs another LSC uses too",
         {{"<Message><ID>3</ID><FromInst>1</FromInst>", "<Message><ID>5</ID><FromInst>1</FromInst>"},
          {"<LSCElemID>3</LSCElemID></InstLocation>\n<InstLocation><LocationKind>4</LocationKind><Order>4</Order>",
           "<LSCElemID>5</LSCElemID></InstLocation>\n<InstLocation><LocationKind>4</LocationKind><Order>4</Order>"}}},
    };
    // The cases with a `told` text load in spite of naming a property that the application lacks:
    // `ToProperty` 77 gives a line in the notice and no refusal. The symbolic message without a
    // variable is accepted for the object ID0003, where the same message to ID0001 is refused, so
    // its first edit, which changes the object, is what makes it load.
    return cases;
}

// What an earlier Korrin wrote and the load mends: an element placed on the
// ID of a lifeline of its chart, and nothing else with that ID, is given a
// free ID; an assignment spanning a lifeline that the chart lacks (deleted
// while the Assignment dialog was open), and the constructs around it that
// took the lifeline from it, drop it; an element whose construct is gone
// from the chart (deleted while the element was being placed) belongs to
// the construct around it. `renumbered` made to the fixture gives the same
// specification as `edits` once taken; `lines`, `dropped` and `reowned`
// are what the notice says of it.
struct Renumbered {
    // Describes the damage in words; no function in this header reads it.
    const char* what;
    // Turns the fixture into the damaged file to be loaded. An element's new ID has to be written
    // in every place that names it: for the loop 6 these are its own ID, the owner of the message
    // inside it and two locations.
    std::vector<Edit> edits;
    // Made to the untouched fixture, not on top of `edits`. It is empty where the mend leads back
    // to the fixture itself, as when a lifeline that `edits` added is dropped again. For the
    // message 8 put on the ID 2 it moves the message and both its locations to 10, so a mend that
    // changed the ID but left a location behind would give a different specification.
    std::vector<Edit> renumbered;
    // One line for each element given a new ID, with the old ID before the new one. A loop and its
    // end marker count as two elements: 1 becomes 10 and 2 becomes 11, each with its own line.
    std::vector<const char*> lines;
    // One line for each list that lost a lifeline, the assignment before the construct around it.
    // An assignment left with an empty list has that added to its line.
    std::vector<const char*> dropped = {};
    // Stands before `reowned`, so an entry that fills `reowned` has to write the fixture out as
    // well, and empty lists for the fields before it.
    const char* fixture = kKitchen;
    // One line for each element given another owner, naming the construct it belongs to now and
    // the missing one it named.
    std::vector<const char*> reowned = {};
};

// The notice shown once a specification read from `path` is taken with
// elements given free IDs (`lines`), references dropped (`dropped`) and
// owners given back (`reowned`).
inline QString MendedNotice(const QString& path, const std::vector<const char*>& lines,
                            const std::vector<const char*>& dropped, const std::vector<const char*>& reowned = {})
{
    // Ends each line with its own line break, the last one too, so that whatever is added next
    // starts on a new line. An empty list gives an empty text.
    const auto joined = [](const std::vector<const char*>& said) {
        QString text;
        for (const char* line : said)
            text += QString::fromUtf8(line) + QStringLiteral("\r\n");
        return text;
    };
    // The path is shown with the separators of the platform, so it has to go through
    // toNativeSeparators here as well for the texts to agree on Windows. The sentence begun here
    // has no verb yet; the first paragraph that follows supplies it with "held". At least one of
    // the lists should therefore hold something, or the closing sentence would follow the path
    // directly.
    QString text = QStringLiteral("The specification file\r\n") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    if (!lines.empty())
        text += QStringLiteral("held elements with the ID of a lifeline of their LSC, as an earlier Korrin could "
                               "write them. Each was given a free ID:\r\n")
                + joined(lines);
    // Whichever paragraph comes first goes on with the opening sentence and starts with a small
    // "held"; a later one starts a sentence of its own. With one renumbered element and two
    // dropped references the text reads "held elements with the ID of a lifeline" and then "It
    // also held assignments".
    if (!dropped.empty())
        text += (lines.empty() ? QStringLiteral("held") : QStringLiteral("It also held"))
                + QStringLiteral(" assignments spanning a lifeline that their LSC does not hold, as an earlier Korrin "
                                 "could write them when the lifeline was deleted while the Assignment dialog was "
                                 "open. Each such reference was dropped:\r\n")
                + joined(dropped);
    // Comes last, so it has to look at both earlier lists to know whether the opening sentence has
    // been finished. With `lines` empty and `dropped` filled, for example, the assignments took
    // "held" and this paragraph begins with "It also held".
    if (!reowned.empty())
        text += (lines.empty() && dropped.empty() ? QStringLiteral("held") : QStringLiteral("It also held"))
                + QStringLiteral(" elements whose construct their LSC does not hold, as Korrin could write them when "
                                 "the construct was deleted while the element was being placed. Each now belongs to "
                                 "the construct around it:\r\n")
                + joined(reowned);
    // The closing speaks of new IDs only when nothing but IDs changed. A single dropped reference
    // or changed owner makes it speak of changes, even when elements were renumbered as well.
    return text + (dropped.empty() && reowned.empty() ? QStringLiteral("Save the specification to keep the new IDs.")
                                                      : QStringLiteral("Save the specification to keep the changes."));
}

// The notice shown once a specification read from `path` is taken with
// elements given free IDs.
inline QString RenumberedNotice(const QString& path, const std::vector<const char*>& lines)
{
    // With nothing dropped and no owner changed, the notice has the one paragraph and ends by
    // asking to keep the new IDs.
    return MendedNotice(path, lines, {});
}

// Damaged files that load after a mend, for both fixtures. The neighbouring faults that no mend
// covers are in Refused: the assignment 21 naming the lifeline 24 is mended here, while the same
// assignment naming the instance 0 is refused there, and the condition 12 owned by the construct
// 30 is mended while the owner -11 is refused.
inline const std::vector<Renumbered>& RenumberedCases()
{
    // The new ID is normally one above the largest in use: "Boil" goes up to 9, so its message
    // gets 10, and "Spans" goes up to 23, so its assignment gets 24, although a list in that file
    // still names the deleted lifeline 25. With the message 9 moved to 32766, the next ID would be
    // the last, 32767, so the lowest free one is taken. That is 8, which the message had given up,
    // and `renumbered` then has only the edit to 32766 left.
    static const std::vector<Renumbered> cases = {
        {"a message on the ID of a lifeline",
         {{"<Message><ID>8</ID>", "<Message><ID>2</ID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>2</LSCElemID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>2</LSCElemID>"}},
         {{"<Message><ID>8</ID>", "<Message><ID>10</ID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>10</LSCElemID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>10</LSCElemID>"}},
         {"LSC \"Boil\" (ID 2): the message 2 now has the ID 10."}},
        {"a loop holding a message on the ID of a lifeline",
         {{"<SubLSC><ID>6</ID>", "<SubLSC><ID>1</ID>"},
          {"<OwnerSubLSC>6</OwnerSubLSC>", "<OwnerSubLSC>1</OwnerSubLSC>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>1</LSCElemID>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>1</LSCElemID>"}},
         {{"<SubLSC><ID>6</ID>", "<SubLSC><ID>10</ID>"},
          {"<OwnerSubLSC>6</OwnerSubLSC>", "<OwnerSubLSC>10</OwnerSubLSC>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>10</LSCElemID>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>10</LSCElemID>"}},
         {"LSC \"Boil\" (ID 2): the loop 1 now has the ID 10."}},
        {"a loop and its end marker on the IDs of both lifelines",
         {{"<SubLSC><ID>6</ID>", "<SubLSC><ID>1</ID>"},
          {"<SubChartEnd><ID>7</ID>", "<SubChartEnd><ID>2</ID>"},
          {"<OwnerSubLSC>6</OwnerSubLSC>", "<OwnerSubLSC>1</OwnerSubLSC>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>1</LSCElemID>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>1</LSCElemID>"},
          {"<LSCElemID>7</LSCElemID>", "<LSCElemID>2</LSCElemID>"},
          {"<LSCElemID>7</LSCElemID>", "<LSCElemID>2</LSCElemID>"}},
         {{"<SubLSC><ID>6</ID>", "<SubLSC><ID>10</ID>"},
          {"<SubChartEnd><ID>7</ID>", "<SubChartEnd><ID>11</ID>"},
          {"<OwnerSubLSC>6</OwnerSubLSC>", "<OwnerSubLSC>10</OwnerSubLSC>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>10</LSCElemID>"},
          {"<LSCElemID>6</LSCElemID>", "<LSCElemID>10</LSCElemID>"},
          {"<LSCElemID>7</LSCElemID>", "<LSCElemID>11</LSCElemID>"},
          {"<LSCElemID>7</LSCElemID>", "<LSCElemID>11</LSCElemID>"}},
         {"LSC \"Boil\" (ID 2): the loop 1 now has the ID 10.",
          "LSC \"Boil\" (ID 2): the end marker 2 now has the ID 11."}},
        {"an element on the ID of a lifeline in each of two LSCs",
         {{"<Message><ID>8</ID>", "<Message><ID>2</ID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>2</LSCElemID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>2</LSCElemID>"},
          {"<Message><ID>3</ID><FromInst>1</FromInst><ToInst/>", "<Message><ID>2</ID><FromInst>1</FromInst><ToInst/>"},
          {"<LSCElemID>3</LSCElemID></InstLocation>\n<InstLocation><LocationKind>4</LocationKind><Order>4</Order>",
           "<LSCElemID>2</LSCElemID></InstLocation>\n<InstLocation><LocationKind>4</LocationKind><Order>4</Order>"}},
         {{"<Message><ID>8</ID>", "<Message><ID>10</ID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>10</LSCElemID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>10</LSCElemID>"}},
         {"LSC \"Boil\" (ID 2): the message 2 now has the ID 10.",
          "LSC \"Serve\" (ID 3): the message 2 now has the ID 3."}},
        // The ID above every other would be the LSC's last, which the
        // editor would then find taken at every save: the lowest free one.
        {"a message on the ID of a lifeline in an LSC whose largest ID is the last but one",
         {{"<Message><ID>9</ID>", "<Message><ID>32766</ID>"},
          {"<Message><ID>8</ID>", "<Message><ID>2</ID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>2</LSCElemID>"},
          {"<LSCElemID>8</LSCElemID>", "<LSCElemID>2</LSCElemID>"}},
         {{"<Message><ID>9</ID>", "<Message><ID>32766</ID>"}},
         {"LSC \"Boil\" (ID 2): the message 2 now has the ID 8."}},
        {"an assignment in a loop, and the loop, spanning a lifeline deleted while its dialog was open",
         {{"<Kind>3</Kind><InstanceIDs><InstID>3</InstID></InstanceIDs></Assignment>\n<Assignment><ID>16</ID>",
           "<Kind>3</Kind><InstanceIDs><InstID>3</InstID><InstID>24</InstID></InstanceIDs></Assignment>\n"
           "<Assignment><ID>16</ID>"},
          {"<IsSubchart>False</IsSubchart><InstanceIDs><InstID>2</InstID><InstID>3</InstID></InstanceIDs>",
           "<IsSubchart>False</IsSubchart><InstanceIDs><InstID>2</InstID><InstID>3</InstID><InstID>24</InstID>"
           "</InstanceIDs>"}},
         {},
         {},
         {"LSC \"Spans\" (ID 2): the assignment 8 no longer spans the instance 24, which the LSC does not hold.",
          "LSC \"Spans\" (ID 2): the loop 7 no longer spans the instance 24, which the LSC does not hold."},
         kSpans},
        {"an assignment in an else, and its if-then, spanning a lifeline deleted while its dialog was open",
         {{"<OwnerSubLSC>15</OwnerSubLSC><VarID>3</VarID><strValue>2</strValue><Kind>3</Kind><InstanceIDs>",
           "<OwnerSubLSC>15</OwnerSubLSC><VarID>3</VarID><strValue>2</strValue><Kind>3</Kind><InstanceIDs>"
           "<InstID>24</InstID>"},
          {"<Position>10</Position></SubChartEnd><InstanceIDs><InstID>2</InstID><InstID>3</InstID>",
           "<Position>10</Position></SubChartEnd><InstanceIDs><InstID>2</InstID><InstID>24</InstID><InstID>3</InstID>"}},
         {},
         {},
         {"LSC \"Spans\" (ID 2): the assignment 16 no longer spans the instance 24, which the LSC does not hold.",
          "LSC \"Spans\" (ID 2): the if-then 11 no longer spans the instance 24, which the LSC does not hold."},
         kSpans},
        {"an assignment spanning only a lifeline deleted while its dialog was open",
         {{"<Kind>4</Kind><InstanceIDs><InstID>2</InstID></InstanceIDs>",
           "<Kind>4</Kind><InstanceIDs><InstID>24</InstID></InstanceIDs>"},
          {"<InstLocation><LocationKind>3</LocationKind><Order>15</Order><Temperature>2</Temperature>"
           "<LSCElemID>21</LSCElemID></InstLocation>\n",
           ""}},
         {{"<Kind>4</Kind><InstanceIDs><InstID>2</InstID></InstanceIDs>", "<Kind>4</Kind><InstanceIDs/>"},
          {"<InstLocation><LocationKind>3</LocationKind><Order>15</Order><Temperature>2</Temperature>"
           "<LSCElemID>21</LSCElemID></InstLocation>\n",
           ""}},
         {},
         {"LSC \"Spans\" (ID 2): the assignment 21 no longer spans the instance 24, which the LSC does not hold. "
          "It spans no lifeline now."},
         kSpans},
        {"an assignment on the ID of a lifeline, and one in a loop spanning a deleted lifeline",
         {{"<Assignment><ID>21</ID>", "<Assignment><ID>3</ID>"},
          {"<LSCElemID>21</LSCElemID>", "<LSCElemID>3</LSCElemID>"},
          {"<Kind>3</Kind><InstanceIDs><InstID>3</InstID></InstanceIDs></Assignment>\n<Assignment><ID>16</ID>",
           "<Kind>3</Kind><InstanceIDs><InstID>25</InstID><InstID>3</InstID></InstanceIDs></Assignment>\n"
           "<Assignment><ID>16</ID>"},
          {"<IsSubchart>False</IsSubchart><InstanceIDs><InstID>2</InstID><InstID>3</InstID></InstanceIDs>",
           "<IsSubchart>False</IsSubchart><InstanceIDs><InstID>25</InstID><InstID>2</InstID><InstID>3</InstID>"
           "</InstanceIDs>"}},
         {{"<Assignment><ID>21</ID>", "<Assignment><ID>24</ID>"},
          {"<LSCElemID>21</LSCElemID>", "<LSCElemID>24</LSCElemID>"}},
         {"LSC \"Spans\" (ID 2): the assignment 3 now has the ID 24."},
         {"LSC \"Spans\" (ID 2): the assignment 8 no longer spans the instance 25, which the LSC does not hold.",
          "LSC \"Spans\" (ID 2): the loop 7 no longer spans the instance 25, which the LSC does not hold."},
         kSpans},
        // Play-in placed the element with the construct it had taken, which
        // was deleted meanwhile: the element belongs to the construct around
        // it, whose exit the element takes when it is cold.
        {"a condition in an if-then whose construct was deleted while it was placed",
         {{"<OwnerSubLSC>11</OwnerSubLSC><InstanceIDs>", "<OwnerSubLSC>30</OwnerSubLSC><InstanceIDs>"}},
         {},
         {},
         {},
         kSpans,
         {"LSC \"Spans\" (ID 2): the condition 12 now belongs to the if-then 11 around it; the construct 30 it "
          "named is not in the LSC."}},
        {"a message in a loop whose construct was deleted while it was placed, its number given to a message since",
         {{"<OwnerSubLSC>7</OwnerSubLSC><Symbolic>", "<OwnerSubLSC>13</OwnerSubLSC><Symbolic>"}},
         {},
         {},
         {},
         kSpans,
         {"LSC \"Spans\" (ID 2): the message 9 now belongs to the loop 7 around it; the construct 13 it named is "
          "not in the LSC."}},
    };
    // In "Serve" the message moved from 3 to 2 gets 3 back, so `renumbered` has no edit for that
    // LSC although `lines` tells of the change. In the two cases with an owner gone, the first
    // names 30 and the second 13, which is the number of a message by then: an ID counts as an
    // owner only if it belongs to a construct.
    return cases;
}

// What an earlier Korrin wrote with constructs out of their places: an
// element whose owner is a construct of its chart that does not hold it
// (one that ended before it, the prechart for an element of the main
// chart, itself or a later construct) belongs to the construct its place
// lies in; an end on a row above its start stands below what the construct
// holds. Each mended file is the fixture as it stands; `placed` and `rowed`
// are what the notice says.
struct Placed {
    // Describes the misplacement in words; no function in this header reads it.
    const char* what;
    // Makes the damaged file. The specification expected after the load is the fixture without
    // these edits, so this struct needs no second list as Renumbered does.
    std::vector<Edit> edits;
    // One line for each element whose owner changed. It names the owner the element has now, or
    // the LSC itself when no construct stands around it, and then the construct that was named and
    // does not hold it.
    std::vector<const char*> placed;
    // One line for each construct end that was moved, with the row it stands on now and the row it
    // stood on before.
    std::vector<const char*> rowed = {};
    // Unlike the other two structs, this one starts from the spans fixture, and the entries below
    // all rely on that.
    const char* fixture = kSpans;
};

// Builds its text in the same way as MendedNotice, for the two kinds of misplacement. At least one
// list should hold something, as the first paragraph finishes the sentence that the path is part
// of.
inline QString PlacedNotice(const QString& path, const std::vector<const char*>& placed,
                            const std::vector<const char*>& rowed)
{
    QString text = QStringLiteral("The specification file\r\n") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    // An empty list leaves out its whole paragraph, heading included.
    if (!placed.empty()) {
        text += QStringLiteral("held elements whose construct does not hold them, as an earlier Korrin could write "
                               "them. Each now belongs to the construct its place lies in, and a cold condition among "
                               "them exits that construct:\r\n");
        for (const char* line : placed)
            text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    }
    if (!rowed.empty()) {
        // Takes up the opening sentence with "held" when it is the first paragraph and starts a
        // new one with "It also held" when the owners came before it.
        text += (placed.empty() ? QStringLiteral("held") : QStringLiteral("It also held"))
            + QStringLiteral(" constructs whose end stood on a row above their start, as Korrin wrote a loop pasted "
                             "while it was being recorded. Each end now stands below what its construct holds:\r\n");
        for (const char* line : rowed)
            text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    }
    // There is one closing for both kinds, since no element gets a new ID here.
    return text + QStringLiteral("Save the specification to keep the changes.");
}

// The owners in these cases are constructs that the LSC does hold, but in the wrong place for the
// element. That is what separates them from the `reowned` cases of RenumberedCases, where the
// number named belongs to no construct at all.
inline const std::vector<Placed>& PlacedCases()
{
    // The owner is worked out from where the element stands: the message 19 lies inside the
    // subchart 18, so it returns there after naming the loop 7, which ended earlier. The loop 7
    // stands in no construct, so it returns to the LSC whether it named itself or the later
    // subchart 18. The condition 22, made to name the prechart 4, goes back to the LSC in the same
    // way.
    static const std::vector<Placed> cases = {
        {"a message whose loop ended before it",
         {{"<OwnerSubLSC>18</OwnerSubLSC>", "<OwnerSubLSC>7</OwnerSubLSC>"}},
         {"LSC \"Spans\" (ID 2): the message 19 now belongs to the subchart 18 around it; the loop 7 it named does "
          "not hold it."}},
        {"a cold condition of the main chart owned by the prechart",
         {{"<Condition><ID>22</ID><DisplayOrder>19</DisplayOrder><Position>17</Position><Temperature>1</Temperature>",
           "<Condition><ID>22</ID><DisplayOrder>19</DisplayOrder><Position>17</Position><Temperature>1</Temperature>"
           "<OwnerSubLSC>4</OwnerSubLSC>"}},
         {"LSC \"Spans\" (ID 2): the condition 22 now belongs to the LSC itself, as no construct stands around it; "
          "the prechart 4 it named does not hold it."}},
        {"a loop naming itself as its owner",
         {{"<SubChartEnd><ID>10</ID><DisplayOrder>7</DisplayOrder><Position>7</Position></SubChartEnd>",
           "<SubChartEnd><ID>10</ID><DisplayOrder>7</DisplayOrder><Position>7</Position></SubChartEnd>"
           "<OwnerSubLSC>7</OwnerSubLSC>"}},
         {"LSC \"Spans\" (ID 2): the loop 7 now belongs to the LSC itself, as no construct stands around it; the "
          "loop 7 it named does not hold it."}},
        {"a loop naming a later construct as its owner",
         {{"<SubChartEnd><ID>10</ID><DisplayOrder>7</DisplayOrder><Position>7</Position></SubChartEnd>",
           "<SubChartEnd><ID>10</ID><DisplayOrder>7</DisplayOrder><Position>7</Position></SubChartEnd>"
           "<OwnerSubLSC>18</OwnerSubLSC>"}},
         {"LSC \"Spans\" (ID 2): the loop 7 now belongs to the LSC itself, as no construct stands around it; the "
          "subchart 18 it named does not hold it."}},
        {"a loop whose end stands on a row above its start",
         {{"<SubChartEnd><ID>10</ID><DisplayOrder>7</DisplayOrder><Position>7</Position>",
           "<SubChartEnd><ID>10</ID><DisplayOrder>7</DisplayOrder><Position>0</Position>"}},
         {},
         {"LSC \"Spans\" (ID 2): the end of the loop 7 now stands on row 7, below what it holds; it stood on row 0."}},
    };
    // The last case changes only the `Position` of the loop's end, from 7 to 0, and leaves its
    // `DisplayOrder` at 7, so the order of starts and ends still tells what the loop holds and the
    // row can be put back to 7. Refused has the counterpart: there the display orders 15 and 17 of
    // a subchart's start and end are swapped, the end comes before the start, and the file is not
    // mended.
    return cases;
}

} // namespace korrin::test::spec_faults
