/*
 * Rounding that sends halves to the even neighbour, clamping to 16 bits, and the distance helpers
 * for points and segments.
 */
#include "DiagramMath.h"

#include <algorithm>
#include <cmath>

namespace korrin {

double roundHalfEven(double value)
{
    // NaN and the infinities become 0.
    if (!std::isfinite(value))
        return 0.0;
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5)
        return whole + 1.0;
    if (fraction < 0.5)
        return whole;
    // For -0.5 the floor is -1, which is odd, so the result is 0.
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

int RoundInteger(double value)
{
    // Clamped before the cast, since converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(roundHalfEven(value), -32768.0, 32767.0));
}

int ToInteger16(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -32768, 32767));
}

namespace Math {

double PointDistance(const Point& p, const Point& q)
{
    return std::sqrt((p.X - q.X) * (p.X - q.X) + (p.Y - q.Y) * (p.Y - q.Y));
}

double SegmentDistance(const Point& p, const Segment& s)
{
    constexpr double kFar = 1000.0;
    const double length = PointDistance(s.P2, s.P1);
    if (!(length > 0.0))
        return kFar;
    // For (0,0)-(10,0) and p (3,4), t is 30/100 = 0.3, the foot (3,0) and the distance 4.
    const double t = ((s.P2.X - s.P1.X) * (p.X - s.P1.X) + (p.Y - s.P1.Y) * (s.P2.Y - s.P1.Y)) / (length * length);
    if (!(t > 0.0 && t < 1.0))
        return kFar;
    const Point foot{s.P1.X + (s.P2.X - s.P1.X) * t, s.P1.Y + (s.P2.Y - s.P1.Y) * t};
    return PointDistance(p, foot);
}

} // namespace Math

} // namespace korrin
