#include "model/ItemIds.h"

#include <QStringView>

#include <limits>

namespace korrin::item_ids {

QString Text(int type, int n)
{
    return QStringLiteral("ID") + QString::number(static_cast<long long>(type) * 1000 + n);
}

int Number(int type, const QString& id)
{
    const int tail = type < 10 ? 4 : 5;
    const QStringView digits = id.size() > tail ? QStringView(id).right(tail) : QStringView(id);
    bool ok = false;
    const long long v = digits.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    const long long n = v - static_cast<long long>(type) * 1000;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(n);
}

} // namespace korrin::item_ids
