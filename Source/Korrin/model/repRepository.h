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

class repRepository {
public:
    static constexpr int kReleaseOrder = release_order::kRepository;
    // The highest n of a repository ID; n = 1000 would read back as the next type.
    static constexpr int kMaxNumber = 999;

    repRepository();
    ~repRepository();
    repRepository(const repRepository&) = delete;
    repRepository& operator=(const repRepository&) = delete;

    std::shared_ptr<repApplication> Application();
    std::shared_ptr<repSpecification> Specification();
    // Replaces the held specification; nullptr makes the next read create a
    // fresh empty one.
    void SetSpecification(const std::shared_ptr<repSpecification>& specification);
    std::shared_ptr<repUser> User();
    std::shared_ptr<repExtEnv> Env();
    std::shared_ptr<repClock> Clock();

    // Exact, case-sensitive comparisons with the fixed objects' IDs, which
    // never change: no repository is needed to answer them.
    static bool IsUser(const QString& id);
    static bool IsEnv(const QString& id);
    static bool IsUserOrEnv(const QString& id);
    static bool IsClock(const QString& id);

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
