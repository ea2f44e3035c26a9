// Rounding and distances of the diagrams.
//
// Rounding to a whole pixel goes to the nearest integer, halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4, -0.5 gives 0). Values the diagrams
// hold as 16-bit whole numbers are kept within that range.
#pragma once

namespace korrin {

// The nearest whole number, halves to even, as a double.
double roundHalfEven(double value);
// The same as a whole number kept within the 16-bit range.
int RoundInteger(double value);
// An int kept within the 16-bit range.
int ToInteger16(long long value);

struct Point {
    double X = 0;
    double Y = 0;
};

struct Segment {
    Point P1;
    Point P2;
};

namespace Math {
// The Euclidean distance.
double PointDistance(const Point& p, const Point& q);
// The distance of p from the segment where the perpendicular from p meets it
// strictly between its ends; 1000 otherwise, and 1000 for a segment of
// length 0.
double SegmentDistance(const Point& p, const Segment& s);
} // namespace Math

} // namespace korrin
