#pragma once
// Small value types of the renderer: vectors, rotations, rigid transforms and rays.

#include <cmath>

namespace framegen {

constexpr double kPi = 3.14159265358979323846;

inline double radians(double degrees) { return degrees * kPi / 180.0; }

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec2 a) { return std::sqrt(dot(a, a)); }

// Helpers that stand in for trigonometry in the renderer's inner loops, where it would cost
// more than the multiplications do.

// a raised to the n-th power as a complex number: for a unit vector at angle t, the unit vector
// at angle n * t.
inline Vec2 complexPower(Vec2 a, int n) {
    Vec2 result{1, 0};
    for (; n > 0; n >>= 1) {
        if (n & 1) result = {result.x * a.x - result.y * a.y, result.x * a.y + result.y * a.x};
        a = {a.x * a.x - a.y * a.y, 2 * a.x * a.y};
    }
    return result;
}

// x raised to a whole power.
inline double powInt(double x, int n) {
    double result = 1;
    for (; n > 0; n >>= 1, x *= x) {
        if (n & 1) result *= x;
    }
    return result;
}

// Maps the unit square onto the unit disc, keeping neighbours together (elliptical mapping).
inline Vec2 squareToDisc(double u, double v) {
    const double x = 2 * u - 1, y = 2 * v - 1;
    return {x * std::sqrt(1 - 0.5 * y * y), y * std::sqrt(1 - 0.5 * x * x)};
}

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) { return (1.0 / length(a)) * a; }
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + t * (b - a); }

// Rotation as three orthonormal columns: the part's x, y and z axes seen in the outer frame.
struct Mat3 {
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};

    Vec3 operator*(Vec3 v) const { return v.x * c0 + v.y * c1 + v.z * c2; }
    Vec3 transposedTimes(Vec3 v) const { return {dot(c0, v), dot(c1, v), dot(c2, v)}; }
    Mat3 operator*(const Mat3& m) const { return {*this * m.c0, *this * m.c1, *this * m.c2}; }
};

inline Mat3 rotationZ(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

// Maps part z onto `axis`; the other two axes are any orthonormal completion.
inline Mat3 rotationZTo(Vec3 axis) {
    const Vec3 z = normalized(axis);
    const Vec3 helper = std::fabs(z.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 x = normalized(cross(helper, z));
    return {x, cross(z, x), z};
}

// Rotation followed by translation; maps points of an inner frame into an outer one.
struct Transform {
    Mat3 rotation;
    Vec3 translation;

    Vec3 point(Vec3 p) const { return rotation * p + translation; }
    Vec3 vector(Vec3 v) const { return rotation * v; }
    Vec3 inversePoint(Vec3 p) const { return rotation.transposedTimes(p - translation); }
    Vec3 inverseVector(Vec3 v) const { return rotation.transposedTimes(v); }
    Transform operator*(const Transform& inner) const {
        return {rotation * inner.rotation, point(inner.translation)};
    }
};

inline Transform translation(Vec3 t) { return {Mat3{}, t}; }
inline Transform rotationAbout(Vec3 origin, double angleZ) { return {rotationZ(angleZ), origin}; }

struct Ray {
    Vec3 origin;
    Vec3 direction;

    Vec3 at(double t) const { return origin + t * direction; }
};

// A sphere round a part or a group of parts: a ray that misses it misses them all.
struct BoundingSphere {
    Vec3 center;
    double radius = -1;  // negative: empty

    bool mayHit(const Ray& ray, double tMax) const {
        const Vec3 oc = center - ray.origin;
        const double along = dot(oc, ray.direction);  // ray directions are unit vectors
        if (dot(oc, oc) - along * along > radius * radius) return false;
        return along + radius >= 0 && along - radius <= tMax;
    }

    BoundingSphere enclosing(const BoundingSphere& other) const {
        if (radius < 0) return other;
        const double gap = length(other.center - center);
        if (gap + other.radius <= radius) return *this;
        if (gap + radius <= other.radius) return other;
        const double r = 0.5 * (gap + radius + other.radius);
        return {center + ((r - radius) / gap) * (other.center - center), r};
    }
};

}  // namespace framegen
