// Temperature conversions between degrees Celsius and Fahrenheit.
#pragma once

namespace ovenshop {

// x × 1.8 + 32, the multiplication first.
inline double Cels2Fahr(double x)
{
    return x * 1.8 + 32;
}

// (x − 32) × (5 ÷ 9): the quotient is formed first.
inline double Fahr2Cels(double x)
{
    return (x - 32) * (5.0 / 9.0);
}

} // namespace ovenshop
