/*
 * Implements the rotation, matrix, colour and easing maths declared in Math.h. Products of
 * quaternions and of matrices apply their right-hand factor first, and matrices multiply column
 * vectors. TRS builds its columns by rotating the axes with a quaternion, and MultiplyPoint goes
 * through Multiply before dividing by w. HsvToRgb, PingPong and DeltaAngle rely on Repeat to bring
 * their input into range. Nothing is kept between calls; SmoothDamp leaves its running velocity
 * with the caller.
 */
#include "platform/core/Math.h"

namespace df {

// The axis may have any length above the Normalized threshold. Half the angle goes into the
// quaternion because rotating a vector applies it twice: 90 degrees about z gives (0, 0, 0.7071,
// 0.7071).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // Z first, then X, then Y: q = qy * qx * qz.
    Quat qx = AngleAxis(d.x, {1, 0, 0});
    Quat qy = AngleAxis(d.y, {0, 1, 0});
    Quat qz = AngleAxis(d.z, {0, 0, 1});
    return (qy * qx * qz).Normalized();
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by the added turn. Values
// within 1e-4 of a full turn become 0, so rounding noise does not show as 359.9999.
static float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of the Z-X-Y composition above.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, Y and Z turn about the same axis and cannot
    // be told apart. X is set to 90 or -90, Z to 0, and Y takes the whole remaining turn.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0.0f;
        ey = -ey;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion too short to hold a direction becomes the identity instead of dividing by
    // almost zero.
    if (l < 1e-9f) return {};
    return {x / l, y / l, z / l, w / l};
}

// The order matters: (a * b) * v rotates v by b first and then by a.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Shorter form of q * v * inverse(q), correct only for a unit quaternion. With 90 degrees about z
// and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0) and the last cross product adds (-1,
// 0, 0), giving (0, 1, 0).
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the result lies
    // between 0 and 180 degrees. The min below keeps rounding from handing acos a value above 1.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat Quat::Slerp(const Quat& a, const Quat& b0, float t) {
    t = Mathf::Clamp01(t);
    Quat b = b0;
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the
    // shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the divisions below lose precision,
    // so a straight blend is used and brought back to unit length.
    if (cosTheta > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(cosTheta);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    // A zero direction has no rotation to give, so the identity is returned.
    if (f.SqrLength() < 1e-12f) return {};
    Vec3 r = Vec3::Cross(up, f);
    // When up is parallel to forward their cross product vanishes, so the x axis stands in for up.
    // Forward (0, 1, 0) with the default up gives r = (0, 0, 1).
    if (r.SqrLength() < 1e-12f) r = Vec3::Cross({1, 0, 0}, f);
    r = r.Normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is well away from zero, with s four times that
    // component, because the others are divided by s. Facing (0, 0, -1) gives a diagonal of -1, 1,
    // -1 and a trace of -1, so the m11 branch runs with s = 4 and yields (0, 1, 0, 0), a half turn
    // about y.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Alpha is dropped. Greys have no hue and get 0; black also gets saturation 0, which avoids
// dividing by zero.
Vec3 RgbToHsv(Color c) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    float h = 0.0f;
    if (d > 1e-6f) {
        // Hue is counted in sixths of the circle from the largest channel. Red 1, green 0, blue
        // 0.5 gives -0.5, then -0.083 after the division, and the added turn makes it 0.917.
        if (mx == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
        else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
        else h = (c.r - c.g) / d + 4.0f;
        h /= 6.0f;
        if (h < 0.0f) h += 1.0f;
    }
    float s = mx > 1e-6f ? d / mx : 0.0f;
    return {h, s, mx};
}

// Hue wraps, so 1.25 equals 0.25, and saturation is clamped, but value passes through unclamped.
Color HsvToRgb(Vec3 hsv, float alpha) {
    float h = Mathf::Repeat(hsv.x, 1.0f) * 6.0f;
    float s = Mathf::Clamp01(hsv.y);
    float v = hsv.z;
    // Repeat may return exactly 1, making h 6; the remainder sends that back to sector 0, which is
    // red.
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

// Scales first, then rotates, then translates. The first three columns are where the scaled x, y
// and z axes land, and the fourth is the position.
Mat4 Mat4::TRS(Vec3 t, const Quat& r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{1, 0, 0} * s.x;
    Vec3 cy = r * Vec3{0, 1, 0} * s.y;
    Vec3 cz = r * Vec3{0, 0, 1} * s.z;
    out.m[0] = cx.x; out.m[1] = cx.y; out.m[2] = cx.z; out.m[3] = 0;
    out.m[4] = cy.x; out.m[5] = cy.y; out.m[6] = cy.z; out.m[7] = 0;
    out.m[8] = cz.x; out.m[9] = cz.y; out.m[10] = cz.z; out.m[11] = 0;
    out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
    return out;
}

// Maps the box to [-1, 1] on each axis, near to -1 and far to 1. With n = 0 and f = 100, a depth
// of 25 becomes 0.02 * 25 - 1 = -0.5. Opposite sides must differ, as their differences are
// divisors.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.At(0, 0) = 2.0f / (r - l);
    o.At(1, 1) = 2.0f / (t - b);
    o.At(2, 2) = 2.0f / (f - n);  // the camera looks along +z
    o.At(0, 3) = -(r + l) / (r - l);
    o.At(1, 3) = -(t + b) / (t - b);
    o.At(2, 3) = -(f + n) / (f - n);
    return o;
}

Mat4 Mat4::Perspective(float fovY, float aspect, float n, float f) {
    Mat4 o;
    float k = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    o.At(0, 0) = k / aspect;
    o.At(1, 1) = k;
    // View space looks along +z (left-handed), depth mapped to [-1, 1].
    o.At(2, 2) = (f + n) / (f - n);
    o.At(2, 3) = -2.0f * f * n / (f - n);
    // Copies view depth into w, so the later divide by w shrinks distant points. At depth n, clip
    // z is -n and w is n, giving -1; at depth f the ratio is 1. The identity's 1 in the corner
    // must be cleared for w to be the depth alone.
    o.At(3, 2) = 1.0f;
    o.At(3, 3) = 0.0f;
    return o;
}

// The rows are the camera's right, up and forward axes, and the last column moves eye to the
// origin, so target lands on +z at its distance. The up vector must not be parallel to the viewing
// direction, or r has no length.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // World-to-view for a left-handed view space looking along +z.
    Vec3 f = (target - eye).Normalized();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    Vec3 u = Vec3::Cross(f, r);
    Mat4 o;
    o.At(0, 0) = r.x; o.At(0, 1) = r.y; o.At(0, 2) = r.z; o.At(0, 3) = -Vec3::Dot(r, eye);
    o.At(1, 0) = u.x; o.At(1, 1) = u.y; o.At(1, 2) = u.z; o.At(1, 3) = -Vec3::Dot(u, eye);
    o.At(2, 0) = f.x; o.At(2, 1) = f.y; o.At(2, 2) = f.z; o.At(2, 3) = -Vec3::Dot(f, eye);
    return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
            r.At(rr, c) = s;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec4 v = Multiply({p.x, p.y, p.z, 1.0f});
    // Affine matrices leave w at 1 and skip the divide; a w of 0 has no finite point, so the
    // coordinates are returned undivided.
    if (v.w != 0.0f && v.w != 1.0f) return {v.x / v.w, v.y / v.w, v.z / v.w};
    return {v.x, v.y, v.z};
}

Vec4 Mat4::Multiply(Vec4 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

// For directions and offsets: the translation column is ignored and there is no divide by w.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

// Fills inv with the transposed cofactors, then divides them by the determinant. It handles any
// invertible matrix, projections included.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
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
    // Expands along the first column, reusing four cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // A singular matrix yields the identity, with no sign of failure to the caller. The threshold
    // is absolute, so a uniform scale of 0.00005, with determinant 1.25e-13, also counts as
    // singular.
    if (std::fabs(det) < 1e-12f) return out;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * invDet;
    return out;
}

namespace Mathf {
// floor rounds downwards, so negatives wrap up: Repeat(-30, 360) is 330. The clamp catches
// rounding at the ends, which means length itself can be returned. The length must be positive.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Rises from 0 to length and falls back: with length 2, an input of 3 gives 2 - |3 - 2| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Signed shortest turn, up to 180 either way: from 350 to 10 is 20, and from 10 to 350 is 340 -
// 360 = -20.
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// Steps a critically damped spring, with e approximating exp(-x). From 0 to 10 at rest, with
// smoothTime 1, dt 0.1 and a large maxSpeed, e is 0.819, the result 0.173 and velocity 3.28.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the working target nearer; original keeps the real one for the
    // overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step passed the real target, in either direction; the result then stops
    // exactly on it.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / dt;
    }
    return out;
}
}  // namespace Mathf

}  // namespace df
