// The one root of the model: the application model, the current
// specification and the fixed User, ENV and Clock objects, each made on its
// first read. Also the scheme of repository IDs: "ID" followed by the decimal
// type x 1000 + n, 0 <= n <= 999.
//
// A global manager: reach it with korrin::Singletons::Get<repRepository>().
#pragma once

#include "core/Singletons.h"

#include <QString>

#include <memory>
#include <optional>

namespace korrin {

class repApplication;
class repClock;
class repExtEnv;
class repSpecification;
class repUser;

// Element-type codes of repository IDs.
namespace elem_type {
inline constexpr int kFixedObject = 0;
inline constexpr int kGuiObject = 1;
inline constexpr int kInternalObject = 2;
inline constexpr int kClass = 3;
inline constexpr int kJumpStart = 4;
inline constexpr int kUseCase = 5;
inline constexpr int kChart = 6;
inline constexpr int kHlscNode = 7;
inline constexpr int kScenarioRecord = 8;
inline constexpr int kFunctionLibrary = 9;
inline constexpr int kType = 10;
inline constexpr int kAssumption = 11;
} // namespace elem_type

// The fixed object an ID names, if any.
enum class FixedObject : unsigned char { None, User, Env, Clock };

class repRepository {
public:
    static constexpr int kReleaseOrder = release_order::kRepository;
    // The highest n of a repository ID; n = 1000 would read back as the next type.
    static constexpr int kMaxNumber = 999;

    repRepository();
    ~repRepository();
    repRepository(const repRepository&) = delete;
    repRepository& operator=(const repRepository&) = delete;

    // The held objects are handed out by reference (made when first read):
    // play-out reads them on every step, and a caller that keeps one takes
    // its own share. A reference stays valid until the object is replaced.
    const std::shared_ptr<repApplication>& Application();
    const std::shared_ptr<repSpecification>& Specification();
    // Replaces the held specification; nullptr makes the next read create a
    // fresh empty one.
    void SetSpecification(const std::shared_ptr<repSpecification>& specification);
    const std::shared_ptr<repUser>& User();
    const std::shared_ptr<repExtEnv>& Env();
    const std::shared_ptr<repClock>& Clock();

    // Which fixed object the ID names: an exact, case-sensitive comparison
    // of the whole ID with the fixed objects' IDs "ID0001" (User), "ID0002"
    // (ENV) and "ID0003" (Clock), which never change, so no repository is
    // needed to answer. Play-out asks this of nearly every message it weighs:
    // the six characters are read in place rather than compared as texts.
    static FixedObject FixedObjectOf(const QString& id) noexcept
    {
        if (id.size() != 6)
            return FixedObject::None;
        const QChar* c = id.constData();
        if (c[0].unicode() != u'I' || c[1].unicode() != u'D' || c[2].unicode() != u'0' || c[3].unicode() != u'0'
            || c[4].unicode() != u'0')
            return FixedObject::None;
        switch (c[5].unicode()) {
        case u'1':
            return FixedObject::User;
        case u'2':
            return FixedObject::Env;
        case u'3':
            return FixedObject::Clock;
        default:
            return FixedObject::None;
        }
    }
    static bool IsUser(const QString& id) noexcept { return FixedObjectOf(id) == FixedObject::User; }
    static bool IsEnv(const QString& id) noexcept { return FixedObjectOf(id) == FixedObject::Env; }
    static bool IsUserOrEnv(const QString& id) noexcept { return IsUserOrEnv(FixedObjectOf(id)); }
    static bool IsUserOrEnv(FixedObject fixed) noexcept
    {
        return fixed == FixedObject::User || fixed == FixedObject::Env;
    }
    static bool IsClock(const QString& id) noexcept { return FixedObjectOf(id) == FixedObject::Clock; }

    // "ID" followed by type * 1000 + n.
    static QString RepIndex(int type, int n);
    // n of an ID of the given type: its last four characters (five for types
    // 10 and above) read as a number, less type * 1000; 0 when they are not a
    // number. The type is not compared with the ID.
    static int RevRepIndex(int type, const QString& id);
    // The element type of an ID; -1 when it cannot be read.
    static int ElemType(const QString& id);
    // n of an ID read from a file: nullopt unless the ID is exactly
    // RepIndex(type, n) for one n from 0 to kMaxNumber.
    static std::optional<int> ParseID(int type, const QString& id);

private:
    std::shared_ptr<repApplication> m_application;
    std::shared_ptr<repSpecification> m_specification;
    std::shared_ptr<repUser> m_user;
    std::shared_ptr<repExtEnv> m_env;
    std::shared_ptr<repClock> m_clock;
};

} // namespace korrin
