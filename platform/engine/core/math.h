// Small value types of the scene graph: points, sizes, rectangles, colours and 4x4 transforms.
//
// Coordinates are in points with y up. Mat4 is column-major (m[col * 4 + row]) and maps column
// vectors: world = M * local.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Division by zero is not checked and gives infinities or NaN in IEEE floats.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison without tolerance: values that went through different arithmetic may differ
    // in the last bit, and a NaN equals nothing.
    constexpr bool operator==(const Vec2&) const = default;

    // The vector (3, 4) has length 5; distance() takes the length of the difference.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};

struct Vec4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    // The far edges are computed from origin and size on each call: origin x 10 with width 30
    // gives maxX 40 and midX 25.
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    // Edges included.
    constexpr bool contains(Vec2 p) const {
        // A negative width or height puts the maximum below the minimum, so no point fits. A
        // rectangle of zero size still contains its origin.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersects(const Rect& o) const {
        // True unless one rectangle lies wholly beyond the other on some axis. Sharing an edge
        // counts: x ranges 0 to 10 and 10 to 20 meet, as 10 < 10 is false.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Joins a colour with a separate alpha; the channels are copied as they are, not multiplied by
    // it.
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr bool operator==(const Color4F&) const = default;

    // Maps 0 to 0, 51 to 0.2 and 255 to 1; alpha is scaled the same way and not multiplied in.
    static Color4F from(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
};

// A float in [0, 255] clamped, then truncated, as every byte-valued property is stored.
inline uint8_t clampByte(double v) {
    // Written as a negated test because each comparison with NaN is false; v <= 0 would let NaN
    // through to the cast, which is undefined for it.
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    // The value is now above 0 and below 255, so the cast is in range. It drops the fraction:
    // 254.9 becomes 254, and 0.7 becomes 0.
    return static_cast<uint8_t>(v);
}

struct Mat4 {
    // The default is the identity. translation(), scale() and the singular case of inverse()
    // depend on that, as they set only some elements or none.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return Mat4{}; }
    static Mat4 translation(float x, float y, float z = 0) {
        Mat4 r;
        // Elements 12 to 14 are the first three rows of the last column, so at(0, 3) is the x
        // offset.
        r.m[12] = x;
        r.m[13] = y;
        r.m[14] = z;
        return r;
    }
    static Mat4 scale(float x, float y, float z = 1) {
        Mat4 r;
        r.m[0] = x;
        r.m[5] = y;
        r.m[10] = z;
        return r;
    }

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // The right-hand matrix acts first on a point. translation(10, 0) * scale(2, 2) takes x = 3 to
    // 16, while the reverse order takes it to 26.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                // Summing in double and rounding once per element keeps float error from building
                // up over long parent chains.
                double s = 0;
                for (int k = 0; k < 4; ++k)
                    s += double(at(row, k)) * double(o.at(k, c));
                // Writes to a separate result, because both operands are still being read;
                // assigning the product back to an operand is therefore fine.
                r.at(row, c) = static_cast<float>(s);
            }
        }
        return r;
    }

    Vec3 transformPoint(Vec3 p) const {
        double x = double(m[0]) * p.x + double(m[4]) * p.y + double(m[8]) * p.z + m[12];
        double y = double(m[1]) * p.x + double(m[5]) * p.y + double(m[9]) * p.z + m[13];
        double z = double(m[2]) * p.x + double(m[6]) * p.y + double(m[10]) * p.z + m[14];
        double w = double(m[3]) * p.x + double(m[7]) * p.y + double(m[11]) * p.z + m[15];
        // Affine matrices give w = 1 and need no division. With w = 0 the division has no finite
        // result, so the coordinates are returned undivided.
        if (w != 0 && w != 1) {
            x /= w;
            y /= w;
            z /= w;
        }
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    Vec2 transformPoint(Vec2 p) const {
        // The point is taken to lie at z = 0, and the resulting z is dropped after any division by
        // w.
        Vec3 r = transformPoint(Vec3{p.x, p.y, 0});
        return {r.x, r.y};
    }

    // The general inverse (in double precision); a singular matrix gives the identity.
    Mat4 inverse() const;

    // Compares element by element without tolerance; 0 and -0 are equal, and a matrix holding NaN
    // is not even equal to itself.
    bool operator==(const Mat4& o) const { return std::equal(std::begin(m), std::end(m), std::begin(o.m)); }
};

// Builds the transposed cofactors in inv, then divides them by the determinant. The same formulas
// serve row-major and column-major storage, because the inverse of a transpose is the transpose of
// the inverse.
inline Mat4 Mat4::inverse() const {
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    // For a translation by 5 in x only the term with a[12] * a[5] * a[10] is nonzero, giving -5,
    // which moves points back.
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Multiplies the first column of the matrix by the first row of the cofactors, so it needs
    // inv[0], inv[4], inv[8] and inv[12] filled in.
    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // scale(0, 1) has determinant 0 and returns the identity, which a caller cannot tell from a
    // real result. Only an exact zero counts as singular; infinite or NaN determinants take this
    // exit too.
    if (det == 0 || !std::isfinite(det)) return Mat4{};
    Mat4 r;
    // For scale(2, 4), inv[0] is 4, inv[5] is 2 and the determinant is 8, so the result scales by
    // 0.5 and 0.25.
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

}  // namespace engine
