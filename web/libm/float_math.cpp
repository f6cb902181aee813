// Single-precision maths functions for the web build that give the same bits as the native build's
// C library (glibc on x86-64). Emscripten's C library computes sinf, cosf, sincosf, tanf, asinf,
// acosf, atanf, atan2f and hypotf differently (its expf, logf, powf, sqrtf, fmodf and the double
// functions already agree), so physics and steering drift apart between the two builds within
// seconds of play. Linking these definitions ahead of the C library gives both builds the same
// results:
//   - sinf, cosf, sincosf evaluate in double precision: a reduction to [-pi/4, pi/4] by quadrants,
//     then short polynomials, with the fused multiply-adds glibc uses on CPUs that have them
//     (glibc picks its variant by CPU at run time: on a CPU without FMA the native results of
//     these three would differ from these);
//   - tanf reduces like sinf (without fused operations), then evaluates in single precision;
//   - asinf, acosf, atanf, atan2f evaluate in single precision with rational and polynomial
//     approximations after reducing the argument;
//   - hypotf is the double-precision square root of the double-precision sum of squares.
// Each was compared with glibc's natively: every one of the 2^32 float inputs for the one-argument
// functions, 2^32 pairs for atan2f and hypotf, all equal.
//
// Compiled only into the web build (cmake/Web.cmake), with -fno-builtin and -ffp-contract=off so
// that the compiler neither calls back into the C library nor fuses operations other than the
// explicit fma() calls. Linked as an object into each executable, it also serves the calls of the
// web-built Bullet library, whose archive is resolved at the same final link.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// One polynomial set: sin(x) ~ x + s1 x^3 + s2 x^5 + s3 x^7, cos(x) ~ c0 + c1 x^2 + ... + c4 x^8.
// The second set negates the cosine so that quadrants 2 and 3 need no extra sign handling.
struct Poly {
  double c0, c1, c2, c3, c4;
  double s1, s2, s3;
};
constexpr Poly kPoly[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10,
     0x1.99343027bf8c3p-16, -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10,
     -0x1.99343027bf8c3p-16, -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};
constexpr double kQuadrantSign[4] = {1.0, -1.0, -1.0, 1.0};
constexpr double kTwoOverPiScaled = 0x1.45F306DC9C883p+23;  // 2/pi * 2^24
constexpr double kHalfPi = 0x1.921FB54442D18p0;
constexpr double kTwoPiOver2To64 = 0x1.921FB54442D18p-62;
constexpr float kQuarterPi = 0x1.921FB6p-1f;

// The fraction bits of 2/pi (equally, of 4/pi shifted by one), 192 of them.
constexpr uint8_t kTwoOverPiBytes[24] = {0xa2, 0xf9, 0x83, 0x6e, 0x4e, 0x44, 0x15, 0x29,
                                         0xfc, 0x27, 0x57, 0xd1, 0xf5, 0x34, 0xdd, 0xc0,
                                         0xdb, 0x62, 0x95, 0x99, 0x3c, 0x43, 0x90, 0x41};

// 32 bits of the constant ending at byte i (bytes before the first read as zero).
constexpr uint32_t window(int i) {
  uint32_t w = 0;
  for (int k = i - 3; k <= i; ++k) w = (w << 8) | (k >= 0 ? kTwoOverPiBytes[k] : 0u);
  return w;
}

inline uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
// Exponent and top mantissa bits, sign cleared: an ordering key for magnitudes.
inline uint32_t magnitudeKey(float f) { return (bits(f) >> 20) & 0x7ff; }

inline double mad(double a, double b, double c) { return std::fma(a, b, c); }

// x in [-pi/4, pi/4] (x2 = x*x): the sine polynomial for even n, the cosine one for odd n.
inline float poly(double x, double x2, const Poly* p, int n) {
  if ((n & 1) == 0) {
    double x3 = x * x2;
    double s1 = mad(x2, p->s3, p->s2);
    double x7 = x3 * x2;
    double s = mad(x3, p->s1, x);
    return static_cast<float>(mad(x7, s1, s));
  }
  double x4 = x2 * x2;
  double c2 = mad(x2, p->c4, p->c3);
  double c1 = mad(x2, p->c1, p->c0);
  double x6 = x4 * x2;
  double c = mad(x4, p->c2, c1);
  return static_cast<float>(mad(x6, c2, c));
}

inline void polyBoth(double x, double x2, const Poly* p, int n, float* sinOut, float* cosOut) {
  double x4 = x2 * x2;
  double x3 = x2 * x;
  double c2 = mad(x2, p->c4, p->c3);
  double s1 = mad(x2, p->s3, p->s2);
  if (n & 1) {
    float* t = sinOut;
    sinOut = cosOut;
    cosOut = t;
  }
  double c1 = mad(x2, p->c1, p->c0);
  double x5 = x3 * x2;
  double x6 = x4 * x2;
  double s = mad(x3, p->s1, x);
  double c = mad(x4, p->c2, c1);
  *sinOut = static_cast<float>(mad(x5, s1, s));
  *cosOut = static_cast<float>(mad(x6, c2, c));
}

// |x| < 120: one multiply-subtract with pi/2, the quadrant in *n.
inline double reduceFast(double x, int* n) {
  double r = x * kTwoOverPiScaled;
  int q = (static_cast<int32_t>(r) + 0x800000) >> 24;
  *n = q;
  return mad(-static_cast<double>(q), kHalfPi, x);
}

// Larger finite inputs (xi is the float's bit pattern, sign ignored): an exact fixed-point
// product with 96 bits of 2/pi taken at the float's exponent, the quadrant in *n.
inline double reduceLarge(uint32_t xi, int* n) {
  int base = static_cast<int>((xi >> 26) & 15);
  int shift = static_cast<int>((xi >> 23) & 7);
  uint32_t m = ((xi & 0xffffff) | 0x800000) << shift;
  uint64_t r0 = static_cast<uint32_t>(m * window(base));
  uint64_t r1 = static_cast<uint64_t>(m) * window(base + 4);
  uint64_t r2 = static_cast<uint64_t>(m) * window(base + 8);
  r0 = (r2 >> 32) | (r0 << 32);
  r0 += r1;
  uint64_t q = (r0 + (1ULL << 61)) >> 62;
  r0 -= q << 62;
  *n = static_cast<int>(q);
  return static_cast<double>(static_cast<int64_t>(r0)) * kTwoPiOver2To64;
}

inline float invalid(float y) { return (y - y) / (y - y); }

inline float fromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
inline int32_t signedBits(float f) { return static_cast<int32_t>(bits(f)); }

// asin(x) = x + x^3 q(x^2) on [-0.5, 0.5].
inline float asinPoly(float t) {
  return t * (1.666675248e-1f +
              t * (7.495297643e-2f +
                   t * (4.547037598e-2f + t * (2.417951451e-2f + t * 4.216630880e-2f))));
}

// The rational part of acos on [0, 0.25] in z = x^2: numerator and denominator.
inline float acosNum(float z) {
  return z *
         (1.6666667163e-01f +
          z * (-3.2556581497e-01f +
               z * (2.0121252537e-01f +
                    z * (-4.0055535734e-02f + z * (7.9153501429e-04f + z * 3.4793309169e-05f)))));
}
inline float acosDen(float z) {
  return 1.0f + z * (-2.4033949375e+00f +
                     z * (2.0209457874e+00f + z * (-6.8828397989e-01f + z * 7.7038154006e-02f)));
}

// The quadrant reduction of tanf, which glibc builds without fused multiply-adds: the remainder
// as a float pair (hi, lo), the quadrant as the result.
int reduceForTan(float x, float* hi, float* lo) {
  double dx = x;
  int n;
  if (magnitudeKey(x) < magnitudeKey(120.0f)) {
    double r = dx * kTwoOverPiScaled;
    n = (static_cast<int32_t>(r) + 0x800000) >> 24;
    double product = n * kHalfPi;
    dx = dx - product;
  } else {
    uint32_t xi = bits(x);
    dx = reduceLarge(xi, &n);
    if (xi >> 31) dx = -dx;
  }
  *hi = static_cast<float>(dx);
  *lo = static_cast<float>(dx - *hi);
  return n;
}

// tan(x + y) for |x + y| <= pi/4 (y is a small tail); odd = -1 gives -1/tan instead.
float tanKernel(float x, float y, int odd) {
  static const float kT[13] = {3.3333334327e-01f, 1.3333334029e-01f, 5.3968254477e-02f,
                               2.1869488060e-02f, 8.8632395491e-03f, 3.5920790397e-03f,
                               1.4562094584e-03f, 5.8804126456e-04f, 2.4646313977e-04f,
                               7.8179444245e-05f, 7.1407252108e-05f, -1.8558637748e-05f,
                               2.5907305826e-05f};
  constexpr float kQuarterPiHi = 7.8539812565e-01f;
  constexpr float kQuarterPiLo = 3.7748947079e-08f;
  int32_t hx = signedBits(x);
  int32_t ix = hx & 0x7fffffff;
  if (ix < 0x39000000 && static_cast<int>(x) == 0) {  // |x| < 2^-13
    if ((ix | (odd + 1)) == 0) return 1.0f / std::fabs(x);
    if (odd == 1) return x;
    return -1.0f / x;
  }
  const bool nearQuarter = ix >= 0x3f2ca140;  // |x| >= 0.6744
  if (nearQuarter) {
    if (hx < 0) {
      x = -x;
      y = -y;
    }
    float z = kQuarterPiHi - x;
    float w = kQuarterPiLo - y;
    x = z + w;
    y = 0.0f;
    if (std::fabs(x) < 0x1p-13f) return (1 - ((hx >> 30) & 2)) * odd * (1.0f - 2 * odd * x);
  }
  float z = x * x;
  float w = z * z;
  float r = kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * (kT[9] + w * kT[11]))));
  float v = z * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * (kT[10] + w * kT[12])))));
  float s = z * x;
  r = y + z * (s * (r + v) + y);
  r += kT[0] * s;
  w = x + r;
  if (nearQuarter) {
    v = static_cast<float>(odd);
    return static_cast<float>(1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (w * w / (w + v) - r)));
  }
  if (odd == 1) return w;
  // -1/(x + r), split so that the reciprocal keeps its accuracy.
  float zh = fromBits(bits(w) & 0xfffff000);
  v = r - (zh - x);
  float a = -1.0f / w;
  float t = fromBits(bits(a) & 0xfffff000);
  s = 1.0f + t * zh;
  return t + a * (s + t * v);
}

// atan by reduction to |x| < 7/16 around 0.5, 1, 1.5 or infinity, then an odd polynomial.
float atanKernel(float x) {
  static const float kHi[4] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f,
                               1.5707962513e+00f};
  static const float kLo[4] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f,
                               7.5497894159e-08f};
  static const float kA[11] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f,
                               -1.1111110449e-01f, 9.0908870101e-02f,  -7.6918758452e-02f,
                               6.6610731184e-02f,  -5.8335702866e-02f, 4.9768779427e-02f,
                               -3.6531571299e-02f, 1.6285819933e-02f};
  int32_t hx = signedBits(x);
  int32_t ix = hx & 0x7fffffff;
  int id;
  if (ix >= 0x4c000000) {  // |x| >= 2^25, or NaN
    if (ix > 0x7f800000) return x + x;
    return hx > 0 ? kHi[3] + kLo[3] : -kHi[3] - kLo[3];
  }
  if (ix < 0x3ee00000) {            // |x| < 0.4375
    if (ix < 0x31000000) return x;  // |x| < 2^-29
    id = -1;
  } else {
    x = std::fabs(x);
    if (ix < 0x3f980000) {    // |x| < 1.1875
      if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0f * x - 1.0f) / (2.0f + x);
      } else {
        id = 1;
        x = (x - 1.0f) / (x + 1.0f);
      }
    } else if (ix < 0x401c0000) {  // |x| < 2.4375
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  float z = x * x;
  float w = z * z;
  float s1 = z * (kA[0] + w * (kA[2] + w * (kA[4] + w * (kA[6] + w * (kA[8] + w * kA[10])))));
  float s2 = w * (kA[1] + w * (kA[3] + w * (kA[5] + w * (kA[7] + w * kA[9]))));
  if (id < 0) return x - x * (s1 + s2);
  z = kHi[id] - ((x * (s1 + s2) - kLo[id]) - x);
  return hx < 0 ? -z : z;
}

}  // namespace

extern "C" {

float sinf(float y) {
  double x = y;
  const Poly* p = &kPoly[0];
  int n;
  if (magnitudeKey(y) < magnitudeKey(kQuarterPi)) {
    if (magnitudeKey(y) < magnitudeKey(0x1p-12f)) return y;
    return poly(x, x * x, p, 0);
  }
  if (magnitudeKey(y) < magnitudeKey(120.0f)) {
    x = reduceFast(x, &n);
    double s = kQuadrantSign[n & 3];
    if (n & 2) p = &kPoly[1];
    return poly(x * s, x * x, p, n);
  }
  if (magnitudeKey(y) < magnitudeKey(INFINITY)) {
    uint32_t xi = bits(y);
    int sign = static_cast<int>(xi >> 31);
    x = reduceLarge(xi, &n);
    double s = kQuadrantSign[(n + sign) & 3];
    if ((n + sign) & 2) p = &kPoly[1];
    return poly(x * s, x * x, p, n);
  }
  return invalid(y);
}

float cosf(float y) {
  double x = y;
  const Poly* p = &kPoly[0];
  int n;
  if (magnitudeKey(y) < magnitudeKey(kQuarterPi)) {
    if (magnitudeKey(y) < magnitudeKey(0x1p-12f)) return 1.0f;
    return poly(x, x * x, p, 1);
  }
  if (magnitudeKey(y) < magnitudeKey(120.0f)) {
    x = reduceFast(x, &n);
    double s = kQuadrantSign[n & 3];
    if (n & 2) p = &kPoly[1];
    return poly(x * s, x * x, p, n ^ 1);
  }
  if (magnitudeKey(y) < magnitudeKey(INFINITY)) {
    uint32_t xi = bits(y);
    int sign = static_cast<int>(xi >> 31);
    x = reduceLarge(xi, &n);
    double s = kQuadrantSign[(n + sign) & 3];
    if ((n + sign) & 2) p = &kPoly[1];
    return poly(x * s, x * x, p, n ^ 1);
  }
  return invalid(y);
}

void sincosf(float y, float* sinOut, float* cosOut) {
  double x = y;
  const Poly* p = &kPoly[0];
  int n;
  if (magnitudeKey(y) < magnitudeKey(kQuarterPi)) {
    if (magnitudeKey(y) < magnitudeKey(0x1p-12f)) {
      *sinOut = y;
      *cosOut = 1.0f;
      return;
    }
    polyBoth(x, x * x, p, 0, sinOut, cosOut);
    return;
  }
  if (magnitudeKey(y) < magnitudeKey(120.0f)) {
    x = reduceFast(x, &n);
    double s = kQuadrantSign[n & 3];
    if (n & 2) p = &kPoly[1];
    polyBoth(x * s, x * x, p, n, sinOut, cosOut);
    return;
  }
  if (magnitudeKey(y) < magnitudeKey(INFINITY)) {
    uint32_t xi = bits(y);
    int sign = static_cast<int>(xi >> 31);
    x = reduceLarge(xi, &n);
    double s = kQuadrantSign[(n + sign) & 3];
    if ((n + sign) & 2) p = &kPoly[1];
    polyBoth(x * s, x * x, p, n, sinOut, cosOut);
    return;
  }
  *sinOut = *cosOut = invalid(y);
}

float asinf(float x) {
  constexpr float kHalfPiHi = 1.57079637050628662109375f;
  constexpr float kHalfPiLo = -4.37113900018624283e-8f;
  constexpr float kQuarterPiHi = 0.785398185253143310546875f;
  int32_t hx = signedBits(x);
  int32_t ix = hx & 0x7fffffff;
  if (ix == 0x3f800000) return x * kHalfPiHi + x * kHalfPiLo;
  if (ix > 0x3f800000) return (x - x) / (x - x);  // |x| > 1, or NaN
  if (ix < 0x3f000000) {                          // |x| < 0.5
    if (ix < 0x32000000) return x;                // |x| < 2^-27
    float t = x * x;
    return x + x * asinPoly(t);
  }
  float t = (1.0f - std::fabs(x)) * 0.5f;
  float p = asinPoly(t);
  float s = std::sqrt(t);
  if (ix >= 0x3F79999A) {  // |x| > 0.975
    t = kHalfPiHi - (2.0f * (s + s * p) - kHalfPiLo);
  } else {
    float w = fromBits(bits(s) & 0xfffff000);
    float c = (t - w * w) / (s + w);
    float q = 2.0f * s * p - (kHalfPiLo - 2.0f * c);
    t = kQuarterPiHi - (q - (kQuarterPiHi - 2.0f * w));
  }
  return hx > 0 ? t : -t;
}

float acosf(float x) {
  constexpr float kPi = 3.1415925026e+00f;
  constexpr float kHalfPiHi = 1.5707962513e+00f;
  constexpr float kHalfPiLo = 7.5497894159e-08f;
  int32_t hx = signedBits(x);
  int32_t ix = hx & 0x7fffffff;
  if (ix == 0x3f800000) return hx > 0 ? 0.0f : kPi + 2.0f * kHalfPiLo;
  if (ix > 0x3f800000) return (x - x) / (x - x);  // |x| > 1, or NaN
  if (ix < 0x3f000000) {                          // |x| < 0.5
    if (ix <= 0x32800000) return kHalfPiHi + kHalfPiLo;
    float z = x * x;
    float r = acosNum(z) / acosDen(z);
    return kHalfPiHi - (x - (kHalfPiLo - x * r));
  }
  if (hx < 0) {  // x < -0.5
    float z = (1.0f + x) * 0.5f;
    float p = acosNum(z);
    float q = acosDen(z);
    float s = std::sqrt(z);
    float w = (p / q) * s - kHalfPiLo;
    return kPi - 2.0f * (s + w);
  }
  float z = (1.0f - x) * 0.5f;  // x > 0.5
  float s = std::sqrt(z);
  float df = fromBits(bits(s) & 0xfffff000);
  float c = (z - df * df) / (s + df);
  float w = (acosNum(z) / acosDen(z)) * s + c;
  return 2.0f * (df + w);
}

float atanf(float x) { return atanKernel(x); }

float tanf(float x) {
  uint32_t ix = bits(x) & 0x7fffffff;
  if (ix <= 0x3f490fda) return tanKernel(x, 0.0f, 1);  // |x| ~<= pi/4
  if (ix >= 0x7f800000) return x - x;                  // infinity or NaN
  float hi, lo;
  int n = reduceForTan(x, &hi, &lo);
  return tanKernel(hi, lo, 1 - ((n & 1) << 1));
}

float atan2f(float y, float x) {
  constexpr float kTiny = 1.0e-30f;
  constexpr float kQuarterPiF = 7.8539818525e-01f;
  constexpr float kHalfPiF = 1.5707963705e+00f;
  constexpr float kPiF = 3.1415927410e+00f;
  constexpr float kPiLo = -8.7422776573e-08f;
  int32_t hx = signedBits(x);
  int32_t ix = hx & 0x7fffffff;
  int32_t hy = signedBits(y);
  int32_t iy = hy & 0x7fffffff;
  if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;
  if (hx == 0x3f800000) return atanKernel(y);
  int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // 2 * sign(x) + sign(y)
  if (iy == 0) {
    switch (m) {
      case 0:
      case 1:
        return y;
      case 2:
        return kPiF + kTiny;
      default:
        return -kPiF - kTiny;
    }
  }
  if (ix == 0) return hy < 0 ? -kHalfPiF - kTiny : kHalfPiF + kTiny;
  if (ix == 0x7f800000) {
    if (iy == 0x7f800000) {
      switch (m) {
        case 0:
          return kQuarterPiF + kTiny;
        case 1:
          return -kQuarterPiF - kTiny;
        case 2:
          return 3.0f * kQuarterPiF + kTiny;
        default:
          return -3.0f * kQuarterPiF - kTiny;
      }
    }
    switch (m) {
      case 0:
        return 0.0f;
      case 1:
        return -0.0f;
      case 2:
        return kPiF + kTiny;
      default:
        return -kPiF - kTiny;
    }
  }
  if (iy == 0x7f800000) return hy < 0 ? -kHalfPiF - kTiny : kHalfPiF + kTiny;
  int32_t k = (iy - ix) >> 23;
  float z;
  if (k > 60) {
    z = kHalfPiF + 0.5f * kPiLo;
  } else if (hx < 0 && k < -60) {
    z = 0.0f;
  } else {
    z = atanKernel(std::fabs(y / x));
  }
  switch (m) {
    case 0:
      return z;
    case 1:
      return -z;
    case 2:
      return kPiF - (z - kPiLo);
    default:
      return (z - kPiLo) - kPiF;
  }
}

float hypotf(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    if (std::isinf(x) || std::isinf(y)) return INFINITY;
    return x + y;
  }
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

}  // extern "C"
