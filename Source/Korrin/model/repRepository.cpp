#include "model/repRepository.h"

#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "application/repUser.h"
#include "model/ItemIds.h"
#include "model/repSpecification.h"

#include <limits>

namespace korrin {

repRepository::repRepository() = default;
repRepository::~repRepository() = default;

const std::shared_ptr<repApplication>& repRepository::Application()
{
    if (!m_application)
        m_application = std::make_shared<repApplication>();
    return m_application;
}

const std::shared_ptr<repSpecification>& repRepository::Specification()
{
    if (!m_specification)
        m_specification = std::make_shared<repSpecification>();
    return m_specification;
}

void repRepository::SetSpecification(const std::shared_ptr<repSpecification>& specification)
{
    m_specification = specification;
}

const std::shared_ptr<repUser>& repRepository::User()
{
    if (!m_user)
        m_user = std::make_shared<repUser>();
    return m_user;
}

const std::shared_ptr<repExtEnv>& repRepository::Env()
{
    if (!m_env)
        m_env = std::make_shared<repExtEnv>();
    return m_env;
}

const std::shared_ptr<repClock>& repRepository::Clock()
{
    if (!m_clock)
        m_clock = std::make_shared<repClock>();
    return m_clock;
}

QString repRepository::RepIndex(int type, int n)
{
    return item_ids::Text(type, n);
}

int repRepository::RevRepIndex(int type, const QString& id)
{
    return item_ids::Number(type, id);
}

int repRepository::ElemType(const QString& id)
{
    // Read in place: a step asks this of every object it reflects, and a
    // copy of the digits and their conversion cost more than the reading.
    if (id.size() <= 2)
        return -1;
    // type * 1000 + n is an int: anything larger names no type.
    long long v = 0;
    for (qsizetype i = 2; i < id.size(); ++i) {
        const QChar c = id.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        if (v <= std::numeric_limits<int>::max())
            v = v * 10 + (c.unicode() - u'0');
    }
    if (v > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(v / 1000);
}

std::optional<int> repRepository::ParseID(int type, const QString& id)
{
    if (!id.startsWith(QLatin1String("ID")) || ElemType(id) != type)
        return std::nullopt;
    const int n = RevRepIndex(type, id);
    // The canonical text only: "ID04001" would name the same item twice.
    if (n < 0 || n > kMaxNumber || RepIndex(type, n) != id)
        return std::nullopt;
    return n;
}

} // namespace korrin
