/*
 * Pins how the repository turns a type and a number into an object's ID and back, and how it hands
 * out the objects it holds. The ID tests call static functions on tables of cases, so they need no
 * repository and leave nothing behind. The fixture tests work on the one shared repository, which
 * is made when first asked for and dropped after each test. A last test covers the empty
 * clipboard, on an object of its own.
 */
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "core/clsClipBoard.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

using namespace korrin;

namespace {

// The repository lives as long as the singletons do, so what one test sets in it would still be
// there for the next. Tests that touch it belong in this fixture.
class RepositoryTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a replaced specification does not outlive its test.
    void TearDown() override { Singletons::Release(); }
    // Looked up at each call rather than kept, because a reference taken before a Release would no
    // longer name the current repository.
    repRepository& repository() { return Singletons::Get<repRepository>(); }
};

// One row serves both directions: type and number make the ID, or the ID is read back to the
// number.
struct IndexCase {
    int type;
    int n;
    const char* id;
};

TEST(RepIndexTest, AnIDIsIDFollowedByTheDecimalNumber)
{
    // The number in the ID is type * 1000 + n, with no padding and no range check: 1 and -1 give
    // 999, -3 and 2 give -2998. The rows around 2147483 and 648 give 2147483648, one past a 32-bit
    // int, so the sum must be worked out in a wider type.
    const IndexCase cases[] = {
        {0, 0, "ID0"},           {0, 7, "ID7"},           {1, -1, "ID999"},     {0, -5, "ID-5"},
        {0, -1000, "ID-1000"},   {-3, 2, "ID-2998"},      {10, 999, "ID10999"}, {6, 1000, "ID7000"},
        {2147483, 647, "ID2147483647"}, {2147483, 648, "ID2147483648"}, {-2147483, -648, "ID-2147483648"},
        {-2147483, -649, "ID-2147483649"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(repRepository::RepIndex(c.type, c.n), QString::fromLatin1(c.id));
    }
}

TEST(RepIndexTest, MakesAndReadsBackIDs)
{
    // Reading back holds for n from 0 to 999, where the thousands are the type alone: 5012 is type
    // 5, number 12. An n outside that range spills into the type, as 1 and -1 make ID999, which
    // reads as type 0.
    const IndexCase cases[] = {
        {1, 7, "ID1007"}, {5, 12, "ID5012"}, {6, 999, "ID6999"}, {10, 3, "ID10003"},
        {10, 0, "ID10000"}, {11, 20, "ID11020"}, {2, 0, "ID2000"}, {9, 1, "ID9001"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(repRepository::RepIndex(c.type, c.n), QString::fromLatin1(c.id));
        EXPECT_EQ(repRepository::RevRepIndex(c.type, QString::fromLatin1(c.id)), c.n);
        EXPECT_EQ(repRepository::ElemType(QString::fromLatin1(c.id)), c.type);
    }
}

TEST(RepIndexTest, RevRepIndexReadsTheTailWithoutComparingTheType)
{
    // The type sets how much of the end is read, four characters or five for types 10 and 11, and
    // its thousands are then taken off: 2005 read as type 1 leaves 1005. An unreadable tail gives
    // 0 outright, not 0 less the thousands, so a result of 0 does not tell a bad ID from number 0.
    const IndexCase cases[] = {
        {1, 1005, "ID2005"}, // the type is not compared with the ID
        {0, 2, "ID0002"},    // the fixed IDs read back too
        {0, 3, "ID0003"},
        {11, 20, "ID11020"}, // five characters for types 10 and 11
        {3, 5, "D3005"},     // only the tail is read
        {0, -5, "ID-005"},   // a signed tail reads as a number
        {0, 123, "ID+123"},
        {1, 0, "ID1x00"},    // a tail that is no number reads as 0
        {1, 0, "ID"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(repRepository::RevRepIndex(c.type, QString::fromLatin1(c.id)), c.n);
    }
}

TEST(RepIndexTest, ElemTypeRoundsDownAndRejectsUnreadableIDs)
{
    // The type is the number after the first two characters divided by 1000, so 1999 is still type
    // 1. That rest must be digits throughout: a sign, a space or a trailing letter gives -1.
    const struct {
        const char* id;
        int type;
    } cases[] = {
        {"ID1999", 1}, {"ID2000", 2}, {"ID0001", 0}, {"ID0003", 0}, {"ID10000", 10},
        {"XY5012", 5}, // the first two characters are dropped whatever they are
        {"ID", -1},    {"", -1},       {"I", -1},     {"IDxyz", -1}, {"ID-5", -1}, {"ID 12", -1},
        {"ID5012x", -1}, {"ID12+3", -1},
        // Leading zeros, the largest readable number and one past it.
        {"ID0000000000002000", 2}, {"ID2147483647", 2147483}, {"ID2147483648", -1},
        {"ID99999999999999999999999", -1}, {"ID99999999999999999999999x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(repRepository::ElemType(QString::fromLatin1(c.id)), c.type);
    }
}

TEST(RepIndexTest, IDsOfFilesAreReadWithRangeAndTypeChecks)
{
    // Unlike RevRepIndex, ParseID keeps number 0 apart from a failure: ID4000 is 0, while a bad ID
    // is nullopt. ID04001 has the right value but is refused for its leading zero.
    const struct {
        int type;
        const char* id;
        std::optional<int> n;
    } cases[] = {
        {4, "ID4001", 1},
        {4, "ID4000", 0},
        {4, "ID4999", 999},
        {11, "ID11005", 5},
        {4, "ID6001", std::nullopt},        // a chart's ID
        {4, "ID9999999999", std::nullopt},  // beyond any type
        {4, "ID99999999999999999999999", std::nullopt},
        {4, "ID04001", std::nullopt},       // not as the program writes it
        {4, "XY4001", std::nullopt},
        {4, "ID4001 ", std::nullopt},
        {4, "Start", std::nullopt},
        {4, "", std::nullopt},
        {0, "ID", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(repRepository::ParseID(c.type, QString::fromLatin1(c.id)), c.n);
    }
    // Extreme IDs give no type and no number rather than overflowing.
    EXPECT_EQ(repRepository::ElemType("ID9999999999"), -1);
    // The type's thousands, 9999999000, do not fit a 32-bit int either.
    EXPECT_EQ(repRepository::RevRepIndex(9999999, "ID9999999999"), 0);
}

TEST_F(RepositoryTest, FixedObjectTestsCompareWholeIDsExactly)
{
    // The text decides, not the number in it: ID1 has the same number as the user's ID0001 but is
    // not the user, and ID00010 merely begins with it. The clock does not count as user or
    // environment.
    const struct {
        const char* id;
        bool user, env, userOrEnv, clock;
    } cases[] = {
        {"ID0001", true, false, true, false},  {"ID0002", false, true, true, false},
        {"ID0003", false, false, false, true}, {"id0001", false, false, false, false},
        {"ID1", false, false, false, false},   {"ID00010", false, false, false, false},
        {"ID1001", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(repository().IsUser(id), c.user);
        EXPECT_EQ(repository().IsEnv(id), c.env);
        EXPECT_EQ(repository().IsUserOrEnv(id), c.userOrEnv);
        EXPECT_EQ(repository().IsClock(id), c.clock);
    }
}

TEST_F(RepositoryTest, FixedObjectOfNamesEachFixedObjectByItsWholeID)
{
    // The fixed objects' own IDs name them.
    EXPECT_EQ(repRepository::FixedObjectOf(repository().User()->ID()), FixedObject::User);
    EXPECT_EQ(repRepository::FixedObjectOf(repository().Env()->ID()), FixedObject::Env);
    EXPECT_EQ(repRepository::FixedObjectOf(repository().Clock()->ID()), FixedObject::Clock);
    // The classes' own FixedID must agree with the ID their objects carry, since callers may
    // compare with either.
    EXPECT_EQ(repRepository::FixedObjectOf(repUser::FixedID()), FixedObject::User);
    EXPECT_EQ(repRepository::FixedObjectOf(repExtEnv::FixedID()), FixedObject::Env);
    EXPECT_EQ(repRepository::FixedObjectOf(repClock::FixedID()), FixedObject::Clock);
    // Anything else names none: near misses in case, length, digits and
    // padding, other objects, empty and null texts.
    const char* const others[] = {"ID0000", "ID0004", "ID0009", "ID000A", "iD0001", "Id0002", "ID0O03",
                                  "ID1001", "ID2001", "XD0001", "IE0001", "ID10001", " ID0001", "ID0001 ",
                                  "ID001", "ID0002\n", "0001", ""};
    for (const char* id : others) {
        SCOPED_TRACE(id);
        EXPECT_EQ(repRepository::FixedObjectOf(QString::fromLatin1(id)), FixedObject::None);
    }
    // A null QString has no characters to look at, so it must be turned away before any is read.
    EXPECT_EQ(repRepository::FixedObjectOf(QString()), FixedObject::None);
    // A character beyond Latin-1 whose low byte is a digit is no digit.
    QString wide = repUser::FixedID();
    // U+0131 has the low byte 0x31, the code of '1'. Cut to eight bits, the text would be ID0001
    // again and pass for the user.
    wide[5] = QChar(0x0131);
    EXPECT_EQ(repRepository::FixedObjectOf(wide), FixedObject::None);
}

TEST_F(RepositoryTest, MembersAreMadeOnFirstReadAndKept)
{
    // Comparing two reads shows that the second returns the object the first one made, not an
    // equal new one.
    repRepository& r = repository();
    EXPECT_EQ(r.Application(), r.Application());
    EXPECT_EQ(r.Specification(), r.Specification());
    EXPECT_EQ(r.User(), r.User());
    EXPECT_EQ(r.Env(), r.Env());
    EXPECT_EQ(r.Clock(), r.Clock());
    EXPECT_EQ(r.User()->ID(), QStringLiteral("ID0001"));
    EXPECT_EQ(r.Env()->ID(), QStringLiteral("ID0002"));
    EXPECT_EQ(r.Clock()->ID(), QStringLiteral("ID0003"));
}

TEST_F(RepositoryTest, SpecificationCanBeReplacedAndUnset)
{
    repRepository& r = repository();
    // Held to the end of the test, so the first specification stays alive and a new one cannot
    // come to lie at its address, which keeps the last comparison meaningful.
    const auto first = r.Specification();
    auto other = std::make_shared<repSpecification>();
    r.SetSpecification(other);
    EXPECT_EQ(r.Specification(), other);
    r.SetSpecification(first);
    EXPECT_EQ(r.Specification(), first);
    // Null does not stay as the value: it unsets the member, and the next read makes a new
    // specification.
    r.SetSpecification(nullptr);
    const auto fresh = r.Specification();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
}

TEST_F(RepositoryTest, ReleasingTheManagersGivesAFreshRepository)
{
    const auto app = repository().Application();
    Singletons::Release();
    // Asks for the repository again after the release, which makes a new one with its own
    // application. TearDown then releases that one as well.
    EXPECT_NE(Singletons::Get<repRepository>().Application(), app);
}

TEST(ClipBoardTest, StartsEmpty)
{
    clsClipBoard clipboard;
    EXPECT_EQ(clipboard.LSC(), nullptr);
    // Setting null on an empty clipboard is allowed and leaves it empty.
    clipboard.SetLSC(nullptr);
    EXPECT_EQ(clipboard.LSC(), nullptr);
}

} // namespace
