#pragma once
// A small vector of three doubles, the one type for points and directions, in world or view
// millimetres.

#include <cmath>

namespace orvex {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }
constexpr Vec3 operator*(Vec3 a, double k) { return k * a; }
constexpr Vec3 operator/(Vec3 a, double k) { return {a.x / k, a.y / k, a.z / k}; }
inline Vec3 &operator+=(Vec3 &a, Vec3 b) { return a = a + b; }

constexpr double DotProduct(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(Vec3 a) { return std::sqrt(DotProduct(a, a)); }
// The unit vector along a; the zero vector stays zero.
inline Vec3 Unit(Vec3 a) {
    const double n = Norm(a);
    return n > 0 ? a / n : Vec3{};
}

} // namespace orvex
