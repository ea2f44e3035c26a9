/*
 * Checks how the options get their defaults, how they are written to XML and how they are read
 * back. Most tests start from defaults(), load text built by requiredOnly() through parse(), and
 * compare either single values or the whole text that saved() returns. Loading is lenient about
 * spelling and about missing optional elements, but it is all or nothing: one faulty element
 * leaves the options as they were. The default places of the model checkers depend on PATH, so
 * tests that check them replace PATH for a while.
 */
#include "XmlUtil.h"
#include "core/Singletons.h"
#include "core/clsOptions.h"
#include "core/mgrOptionsMgr.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

using namespace korrin;

namespace {

// The exact text expected from saved() when no model checker is on PATH: elements in file order,
// Booleans as True or False, and empty strings as self-closing elements. A new option or a changed
// default has to be entered here as well.
const QString kDefaultsText = QStringLiteral(
    "<Options><AskBeforeAddInstance>False</AskBeforeAddInstance><LogEvents>False</LogEvents>"
    "<SortMenus>False</SortMenus><OpenLastLSC>False</OpenLastLSC><MsgSlope>0</MsgSlope>"
    "<AreaColorIntensity>0</AreaColorIntensity><MouseSensitivity>6</MouseSensitivity>"
    "<GUIWidthInObjMap>0</GUIWidthInObjMap><ShowMethodParams>False</ShowMethodParams>"
    "<ShowLoopInfo>True</ShowLoopInfo><ShowMsgPrefix>True</ShowMsgPrefix>"
    "<PauseAtConditions>False</PauseAtConditions><PauseAtAssignments>False</PauseAtAssignments>"
    "<PauseAtChartEnd>True</PauseAtChartEnd><ViolatePrecharts>True</ViolatePrecharts>"
    "<ViolateColdCuts>False</ViolateColdCuts><ShowLSCCopyID>False</ShowLSCCopyID>"
    "<MCCmuUnix>False</MCCmuUnix><MCCmuPC>True</MCCmuPC><MCTLVUnix>False</MCTLVUnix>"
    "<MCTLVPC>False</MCTLVPC><MCNuSMVPC>False</MCNuSMVPC><PlayOutModelCheck>False</PlayOutModelCheck>"
    "<TimeUnitDuration>1000</TimeUnitDuration><AutoTimeAdvance>False</AutoTimeAdvance>"
    "<CMUUnixLocation/><CMUPCLocation>./TOOLS/SMV/</CMUPCLocation><TLVUnixLocation/><TLVPCLocation/>"
    "<NuSMVPCLocation>./TOOLS/NuSMV/</NuSMVPCLocation><MCTimeLimit>3600</MCTimeLimit></Options>");

// Points PATH at a folder of its own for its life.
class PathScope {
public:
    // The old value is taken in the initializer list, before the body overwrites it. The folder
    // replaces the whole PATH of the process, so programs installed on the machine cannot
    // influence the defaults.
    explicit PathScope(const QString& folder) : m_old(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
    ~PathScope() { qputenv("PATH", m_old); }
    // Not copyable, because a copy would put the old PATH back a second time, at the end of its
    // own life.
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    QByteArray m_old;
};

// The 15 elements that reading needs, with the given overrides.
QString requiredOnly(const QString& extra = QString())
{
    // Most values differ from the defaults, such as a slope of 5 instead of 0, so a value that was
    // not read shows up. The extra text goes behind the required elements, and since the first
    // element of a name counts, it can supply optional elements but not replace a required one.
    return QStringLiteral("<Options><AskBeforeAddInstance>True</AskBeforeAddInstance><LogEvents>True</LogEvents>"
                          "<MsgSlope>5</MsgSlope><MouseSensitivity>3</MouseSensitivity>"
                          "<GUIWidthInObjMap>40</GUIWidthInObjMap><ShowMethodParams>True</ShowMethodParams>"
                          "<ShowLoopInfo>False</ShowLoopInfo><ShowMsgPrefix>False</ShowMsgPrefix>"
                          "<PauseAtConditions>True</PauseAtConditions><PauseAtAssignments>True</PauseAtAssignments>"
                          "<ShowLSCCopyID>True</ShowLSCCopyID><MCCmuUnix>False</MCCmuUnix><MCCmuPC>True</MCCmuPC>"
                          "<MCTLVUnix>True</MCTLVUnix><PlayOutModelCheck>True</PlayOutModelCheck>")
        + extra + QStringLiteral("</Options>");
}

// A parse error fails the test but does not stop it; the caller goes on with whatever document the
// result holds.
QDomDocument parse(const QString& text)
{
    const xml::LoadResult r = xml::LoadText(text);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.document;
}

// Gives the options as one string, so that comparing two results covers every written option at
// once. SaveXML only returns the element, which has to be appended to the document before it is
// turned into text.
QString saved(const clsOptions& options)
{
    QDomDocument doc;
    doc.appendChild(options.SaveXML(doc));
    return xml::DocumentText(doc);
}

// A newly built clsOptions holds only empty values, so the defaults have to be set explicitly. The
// checker options among them depend on the PATH at the time of the call.
clsOptions defaults()
{
    clsOptions o;
    o.SetDefaults();
    return o;
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { Singletons::Release(); }
    void TearDown() override { Singletons::Release(); }
};

} // namespace

TEST_F(OptionsTest, DefaultsAreWrittenInFileOrderWithoutWhitespace)
{
    // Declared before the PathScope, so it is destroyed after it: PATH is restored first and the
    // folder removed last.
    QTemporaryDir empty;
    PathScope path(empty.path()); // no model checker on this PATH
    clsOptions defaults;
    defaults.SetDefaults();
    EXPECT_EQ(saved(defaults), kDefaultsText);
    EXPECT_EQ(Singletons::Get<mgrOptionsMgr>().CurrentTab(), 0);
    // Before the defaults are set every value is empty.
    clsOptions bare;
    EXPECT_FALSE(bare.ShowLoopInfo());
    EXPECT_EQ(bare.MouseSensitivity(), 0);
    EXPECT_TRUE(bare.CMUUnixLocation().isEmpty());
}

TEST_F(OptionsTest, ModelCheckersDefaultToWherePathHasThem)
{
    // The flags tell which checker the program name stands for, and so which locations must point
    // to the folder.
    const struct {
        const char* program;
        bool smv, tlv, nusmv;
    } cases[] = {{"smv", true, false, false}, {"tlv", false, true, false}, {"NuSMV", false, false, true}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        QFile program(QDir(folder.path()).filePath(QLatin1String(c.program)));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        // Closing flushes the script to disk before it is made executable and searched for.
        program.close();
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        PathScope path(folder.path());
        clsOptions o;
        o.SetDefaults();
        // A location is the absolute folder with a closing slash, without the program name: a
        // program in /tmp/x gives /tmp/x/.
        const QString where = QDir::toNativeSeparators(QDir(folder.path()).absolutePath() + QLatin1Char('/'));
        // One program can serve two places: smv fills both CMU locations and tlv both TLV
        // locations, while NuSMV has only one.
        EXPECT_EQ(o.CMUUnixLocation(), c.smv ? where : QString()) << c.program;
        EXPECT_EQ(o.TLVUnixLocation(), c.tlv ? where : QString()) << c.program;
        EXPECT_EQ(o.TLVPCLocation(), c.tlv ? where : QString()) << c.program;
        EXPECT_FALSE(o.CMUUnixLocation().contains(QLatin1Char('\\')));
        // Without CMU SMV on PATH the program's own checker answers in the
        // places of "CMU - PC" and of "NuSMV - PC" without NuSMV, through
        // the scripts below the program's folder; with it, "CMU - Unix".
        EXPECT_EQ(o.CMUPCLocation(), c.smv ? where : QStringLiteral("./TOOLS/SMV/")) << c.program;
        EXPECT_EQ(o.NuSMVPCLocation(), c.nusmv ? where : QStringLiteral("./TOOLS/NuSMV/")) << c.program;
        EXPECT_EQ(o.MCCmuUnix(), c.smv) << c.program;
        EXPECT_EQ(o.MCCmuPC(), !c.smv) << c.program;
        // Finding TLV or NuSMV fills in its location but does not select it; the choice by default
        // is always one of the two CMU flags.
        EXPECT_FALSE(o.MCTLVUnix() || o.MCTLVPC() || o.MCNuSMVPC()) << c.program;
    }
}

TEST_F(OptionsTest, EveryValueSurvivesARoundTrip)
{
    // Nearly every option gets a value unlike its default, so an option that is not saved or not
    // loaded is noticed. Several checker flags are true together: the options object keeps them as
    // set, and the single choice is made by the dialog.
    clsOptions o = defaults();
    o.SetAskBeforeAddInstance(true);
    o.SetLogEvents(true);
    o.SetSortMenus(true);
    o.SetOpenLastLSC(true);
    o.SetMessageSlope(-15);
    o.SetAreaColorIntensity(120);
    o.SetMouseSensitivity(9);
    o.SetGUIWidthInObjMap(250);
    o.SetShowMethodParams(true);
    o.SetShowLoopInfo(false);
    o.SetShowMsgPrefix(false);
    o.SetPauseAtConditions(true);
    o.SetPauseAtAssignments(true);
    o.SetPauseAtChartEnd(false);
    o.SetViolatePrecharts(false);
    o.SetViolateColdCuts(true);
    o.SetShowLSCCopyID(true);
    o.SetMCCmuUnix(false);
    o.SetMCCmuPC(true);
    o.SetMCTLVUnix(true);
    o.SetMCTLVPC(true);
    o.SetMCNuSMVPC(true);
    o.SetPlayOutModelCheck(true);
    o.SetTimeUnitDuration(250);
    o.SetAutoTimeAdvance(true);
    o.SetCMUUnixLocation(QStringLiteral("/opt/smv/"));
    // An empty string has to replace the default ./TOOLS/SMV/ on loading, so an empty element is
    // not the same as a missing one.
    o.SetCMUPCLocation(QString());
    // Holds characters that XML must escape, to show that they come back unchanged.
    o.SetTLVUnixLocation(QStringLiteral("a & <b>"));
    o.SetTLVPCLocation(QStringLiteral("tlv"));
    o.SetNuSMVPCLocation(QStringLiteral("nusmv"));
    o.SetMCTimeLimit(90);
    const QString text = saved(o);
    EXPECT_TRUE(text.contains(QStringLiteral("<MsgSlope>-15</MsgSlope>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<MCTimeLimit>90</MCTimeLimit>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<CMUPCLocation/>")));

    // Starts from defaults rather than from a copy of o, so an element that loading skips keeps
    // its default and the two texts differ.
    clsOptions back = defaults();
    QString error;
    ASSERT_TRUE(back.LoadXML(parse(text).documentElement(), &error)) << error.toStdString();
    EXPECT_EQ(saved(back), text);
}

TEST_F(OptionsTest, ATimeLimitOfAModelCheckThatIsNoneOrNegative)
{
    // A workspace written before the option keeps the default; 0 means no
    // limit; a negative limit, which the dialog refuses, is replaced by the
    // default, naming the option.
    struct Case {
        // Empty for a file that lacks the element.
        const char* element;
        qint16 limit;
        bool replaced;
    };
    const Case cases[] = {
        {"", clsOptions::kDefaultMCTimeLimit, false},
        {"<MCTimeLimit>0</MCTimeLimit>", 0, false},
        {"<MCTimeLimit>45</MCTimeLimit>", 45, false},
        {"<MCTimeLimit>-5</MCTimeLimit>", clsOptions::kDefaultMCTimeLimit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        clsOptions o = defaults();
        QStringList replaced;
        // The third argument collects a message for each value that was replaced. A replaced value
        // is no fault: for -5 the load still succeeds, the limit becomes the default and one
        // message is added.
        ASSERT_TRUE(o.LoadXML(parse(requiredOnly(QLatin1String(c.element))).documentElement(), nullptr, &replaced));
        EXPECT_EQ(o.MCTimeLimit(), c.limit);
        EXPECT_EQ(replaced.size(), c.replaced ? 1 : 0);
        if (c.replaced && !replaced.isEmpty())
            EXPECT_TRUE(replaced.first().startsWith(QStringLiteral("The option \"MCTimeLimit\" holds -5")))
                << replaced.first().toStdString();
    }
}

TEST_F(OptionsTest, ReadingIsLenientWhereTheFileMayVary)
{
    struct Case {
        // ViolateColdCuts cases use only boolValue and AreaColorIntensity cases only intValue; the
        // other field is a filler.
        const char* element;
        const char* text;
        bool boolValue;
        int intValue;
    };
    // Boolean words are read in any case, and as numbers 0 is false and -1 is true. Halves round
    // to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Spaces around a number
    // are ignored, and 32767 and -32768 are the ends of the range.
    const Case cases[] = {
        {"ViolateColdCuts", "true", true, 0},      {"ViolateColdCuts", "TRUE", true, 0},
        {"ViolateColdCuts", "-1", true, 0},        {"ViolateColdCuts", "0", false, 0},
        {"ViolateColdCuts", "fAlSe", false, 0},    {"AreaColorIntensity", "2.5", false, 2},
        {"AreaColorIntensity", "3.5", false, 4},   {"AreaColorIntensity", "-2.5", false, -2},
        {"AreaColorIntensity", " 32767 ", false, 32767}, {"AreaColorIntensity", "-32768", false, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + "=" + c.text);
        clsOptions o = defaults();
        const QString extra = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(c.element), QLatin1String(c.text));
        ASSERT_TRUE(o.LoadXML(parse(requiredOnly(extra)).documentElement()));
        if (QLatin1String(c.element) == QLatin1String("ViolateColdCuts"))
            EXPECT_EQ(o.ViolateColdCuts(), c.boolValue);
        else
            EXPECT_EQ(o.AreaColorIntensity(), c.intValue);
    }
}

TEST_F(OptionsTest, MissingOptionalElementsKeepTheirCurrentValues)
{
    clsOptions o = defaults();
    // These three differ from both the empty value and the default, so they survive only if
    // loading leaves options without an element alone rather than resetting them.
    o.SetViolateColdCuts(true);
    o.SetTimeUnitDuration(77);
    o.SetNuSMVPCLocation(QStringLiteral("mine"));
    ASSERT_TRUE(o.LoadXML(parse(requiredOnly()).documentElement()));
    EXPECT_TRUE(o.ViolateColdCuts());
    EXPECT_EQ(o.TimeUnitDuration(), 77);
    EXPECT_EQ(o.NuSMVPCLocation(), QStringLiteral("mine"));
    EXPECT_TRUE(o.PauseAtChartEnd());
    // The required ones were read.
    EXPECT_TRUE(o.AskBeforeAddInstance());
    EXPECT_EQ(o.MessageSlope(), 5);
    EXPECT_EQ(o.GUIWidthInObjMap(), 40);
    EXPECT_FALSE(o.MCCmuUnix());
    EXPECT_TRUE(o.MCTLVUnix());
}

TEST_F(OptionsTest, FirstDescendantCountsAndOtherElementsAreIgnored)
{
    clsOptions o = defaults();
    // Cutting 9 characters drops the opening <Options> tag, which the new text supplies itself.
    // The nested False then precedes the True of the required elements and must win, although it
    // is not a direct child of the root.
    const QString text = QStringLiteral("<Options><Extra><LogEvents>False</LogEvents></Extra><Unknown>x</Unknown>")
        + requiredOnly().mid(9); // the nested LogEvents comes first in document order
    ASSERT_TRUE(o.LoadXML(parse(text).documentElement()));
    EXPECT_FALSE(o.LogEvents());
    EXPECT_TRUE(o.AskBeforeAddInstance());
}

TEST_F(OptionsTest, AFaultyElementRefusesTheWholeLoad)
{
    // Changes the opening and the closing tag alike, so the text stays well-formed and only the
    // required MsgSlope is missing.
    const QString withSlopeMisnamed = QString(requiredOnly()).replace(QStringLiteral("MsgSlope"),
                                                                      QStringLiteral("MessageSlope"));
    const QString withoutLogEvents =
        QString(requiredOnly()).remove(QStringLiteral("<LogEvents>True</LogEvents>"));
    struct Case {
        const char* name;
        QString text;
    };
    // Each text is well-formed XML with a single fault. 32768 is one above the largest value
    // accepted.
    const Case cases[] = {
        {"slope under the property's name", withSlopeMisnamed},
        {"required element missing", withoutLogEvents},
        {"Boolean neither word nor number", requiredOnly(QStringLiteral("<SortMenus>yes</SortMenus>"))},
        {"integer out of range", requiredOnly(QStringLiteral("<TimeUnitDuration>32768</TimeUnitDuration>"))},
        {"integer not a number", requiredOnly(QStringLiteral("<AreaColorIntensity>dark</AreaColorIntensity>"))},
        {"integer not finite", requiredOnly(QStringLiteral("<AreaColorIntensity>inf</AreaColorIntensity>"))},
        // A fault in the last element: nothing read before it may stick.
        {"last option faulty", requiredOnly(QStringLiteral("<AutoTimeAdvance>maybe</AutoTimeAdvance>"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsOptions o = defaults();
        // Makes the starting state differ from the defaults, so that a failed load that resets the
        // options is caught too.
        o.SetSortMenus(true);
        const QString before = saved(o);
        QString error;
        EXPECT_FALSE(o.LoadXML(parse(c.text).documentElement(), &error));
        EXPECT_FALSE(error.isEmpty());
        // Comparing the full text shows a partial load. In the last case the 15 required elements
        // are good, so if values were stored while reading, the slope would now be 5 instead of 0.
        EXPECT_EQ(saved(o), before);
    }
    clsOptions o = defaults();
    QString error;
    // A null element, as documentElement() of an empty document returns, is refused like any other
    // fault.
    EXPECT_FALSE(o.LoadXML(QDomElement(), &error));
}

TEST_F(OptionsTest, TheClockTicksByItselfOnlyWithAPositiveTimeUnit)
{
    struct Case {
        bool autoAdvance;
        qint16 unit;
        bool ticks;
    };
    // Both conditions are needed: automatic advance switched on and a unit above zero. 1 is the
    // smallest unit that ticks, and 0 and -5 do not tick even with automatic advance on.
    for (const Case& c : {Case{true, 1000, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, -5, false},
                          Case{false, 1000, false}}) {
        clsOptions o = defaults();
        o.SetAutoTimeAdvance(c.autoAdvance);
        o.SetTimeUnitDuration(c.unit);
        EXPECT_EQ(ClockTicksAutomatically(o), c.ticks) << c.autoAdvance << " " << c.unit;
    }
}
