#include "model/ItemIds.h"

#include <QStringView>

#include <limits>

namespace korrin::item_ids {

QString Text(int type, int n)
{
    // "ID" and the decimal digits written into one string: every live copy
    // takes a chart ID this way.
    long long value = static_cast<long long>(type) * 1000 + n;
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    char16_t digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    QString text(2 + (negative ? 1 : 0) + count, Qt::Uninitialized);
    QChar* out = text.data();
    *out++ = u'I';
    *out++ = u'D';
    if (negative)
        *out++ = u'-';
    while (count > 0)
        *out++ = digits[--count];
    return text;
}

int Number(int type, const QString& id)
{
    const int tail = type < 10 ? 4 : 5;
    const QStringView digits = id.size() > tail ? QStringView(id).right(tail) : QStringView(id);
    // A tail of plain digits (every ID the program makes) is read in place;
    // anything else (a sign, blanks) is read as Qt reads a number.
    long long v = 0;
    bool plain = !digits.isEmpty();
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            plain = false;
            break;
        }
        v = v * 10 + (c.unicode() - u'0');
    }
    if (!plain) {
        bool ok = false;
        v = digits.toLongLong(&ok, 10);
        if (!ok)
            return 0;
    }
    const long long n = v - static_cast<long long>(type) * 1000;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(n);
}

} // namespace korrin::item_ids
