#pragma once
// The maths functions the simulation uses (trigonometry, exponentials, logarithms, powers), one
// implementation for every build. The C libraries of the desktop and of the browser round
// their sin, exp or pow differently in the last bit, and a ragdoll's flight turns such a bit
// into another landing; these use only +, -, *, / and sqrt (which IEEE rounds the same
// everywhere) and exact steps (floor, frexp, ldexp), so a seed plays the same game natively and
// in the browser. Bullet is built to call them too (its btSin, btPow, ...). The work is done in
// double and rounded once, which keeps the float results within an ulp of the true value.
//
// Header only, inline: Bullet's sources include it through btScalar.h, and every file that
// sees btScalar.h sees the same definitions.
#include <cmath>
#include <cstdint>

namespace engine {
namespace Maths {
namespace detail {
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi / 2 in three parts, the first two of 33 bits, so k times each is exact for |k| < 2^20.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kLn2 = 6.93147180559945286227e-01;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;
// 1 / (2i + 1) and 1 / n!, divided once by the compiler (IEEE-rounded, the same everywhere).
constexpr double kOdd[12] = {1.0,        1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0,
                             1.0 / 13.0, 1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0};
constexpr double kInvFactorial[15] = {1.0,
                                      1.0,
                                      1.0 / 2.0,
                                      1.0 / 6.0,
                                      1.0 / 24.0,
                                      1.0 / 120.0,
                                      1.0 / 720.0,
                                      1.0 / 5040.0,
                                      1.0 / 40320.0,
                                      1.0 / 362880.0,
                                      1.0 / 3628800.0,
                                      1.0 / 39916800.0,
                                      1.0 / 479001600.0,
                                      1.0 / 6227020800.0,
                                      1.0 / 87178291200.0};

// sin and cos of r, |r| <= pi / 4, by their Taylor series (the first term left out is
// below 1e-19).
inline double SinKernel(double r) {
    const double z = r * r;
    const double p = 1.0 / 6227020800.0 -
                     z * (1.0 / 1307674368000.0 - z * (1.0 / 355687428096000.0 - z * (1.0 / 121645100408832000.0)));
    const double q = 1.0 / 5040.0 - z * (1.0 / 362880.0 - z * (1.0 / 39916800.0 - z * p));
    return r - r * z * (1.0 / 6.0 - z * (1.0 / 120.0 - z * q));
}
inline double CosKernel(double r) {
    const double z = r * r;
    const double p = 1.0 / 87178291200.0 -
                     z * (1.0 / 20922789888000.0 - z * (1.0 / 6402373705728000.0 - z * (1.0 / 2432902008176640000.0)));
    const double q = 1.0 / 40320.0 - z * (1.0 / 3628800.0 - z * (1.0 / 479001600.0 - z * p));
    return 1.0 - z * (0.5 - z * (1.0 / 24.0 - z * (1.0 / 720.0 - z * q)));
}
// x = k pi / 2 + r, |r| <= pi / 4 (near enough for the arguments a game passes).
inline double Reduce(double x, int& quadrant) {
    const double k = std::floor(x * kTwoOverPi + 0.5);
    // Beyond 2^52 every double is even, and the argument means nothing as an angle any more.
    quadrant = std::fabs(k) < 4503599627370496.0 ? static_cast<int>(static_cast<int64_t>(k) & 3) : 0;
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}
inline double Sin(double x) {
    if (!std::isfinite(x)) return x - x;
    int q;
    const double r = Reduce(x, q);
    switch (q) {
        case 0:
            return SinKernel(r);
        case 1:
            return CosKernel(r);
        case 2:
            return -SinKernel(r);
        default:
            return -CosKernel(r);
    }
}
inline double Cos(double x) {
    if (!std::isfinite(x)) return x - x;
    int q;
    const double r = Reduce(x, q);
    switch (q) {
        case 0:
            return CosKernel(r);
        case 1:
            return -SinKernel(r);
        case 2:
            return -CosKernel(r);
        default:
            return SinKernel(r);
    }
}
// Sin and Cos of the same argument, to the same bits, with one reduction.
inline void SinCos(double x, double& s, double& c) {
    if (!std::isfinite(x)) {
        s = c = x - x;
        return;
    }
    int q;
    const double r = Reduce(x, q);
    const double sr = SinKernel(r), cr = CosKernel(r);
    switch (q) {
        case 0:
            s = sr;
            c = cr;
            break;
        case 1:
            s = cr;
            c = -sr;
            break;
        case 2:
            s = -sr;
            c = -cr;
            break;
        default:
            s = -cr;
            c = sr;
            break;
    }
}
inline double Tan(double x) {
    if (!std::isfinite(x)) return x - x;
    int q;
    const double r = Reduce(x, q);
    const double s = SinKernel(r), c = CosKernel(r);
    return (q & 1) ? -c / s : s / c;
}
// atan of x >= 0: two halvings, atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))), bring x below
// tan(pi / 16) < 0.2, where the series converges fast.
inline double AtanPositive(double x) {
    const bool inverted = x > 1.0;
    if (inverted) x = 1.0 / x;
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    const double z = x * x;
    double s = kOdd[11];
    for (int i = 10; i >= 0; --i) s = kOdd[i] - z * s;
    const double a = 4.0 * x * s;
    return inverted ? kHalfPi - a : a;
}
inline double Atan(double x) {
    if (std::isnan(x)) return x;
    return std::signbit(x) ? -AtanPositive(-x) : AtanPositive(x);
}
inline double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (ay == 0.0)
        a = 0.0;
    else if (ax == 0.0)
        a = kHalfPi;
    else if (std::isinf(ax) && std::isinf(ay))
        a = kHalfPi * 0.5;
    else
        a = AtanPositive(ay / ax);
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
}
inline double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.782712893384) return HUGE_VAL;
    if (x < -745.1332191019412) return 0.0;
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln 2 / 2
    double s = kInvFactorial[14];
    for (int n = 13; n >= 0; --n) s = kInvFactorial[n] + r * s;
    return std::ldexp(s, static_cast<int>(k));
}
// log x = e ln 2 + 2 atanh(s), s = (m - 1) / (m + 1), with m in [sqrt(1/2), sqrt(2)).
inline double LogParts(double x, int& e) {
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0), z = s * s;
    double t = kOdd[11];
    for (int i = 10; i >= 0; --i) t = kOdd[i] + z * t;
    return 2.0 * s * t;
}
inline double Log(double x) {
    if (std::isnan(x) || x < 0.0) return std::nan("");
    if (x == 0.0) return -HUGE_VAL;
    if (std::isinf(x)) return x;
    int e;
    const double f = LogParts(x, e);
    return e * kLn2Hi + (e * kLn2Lo + f);
}
inline double Log2(double x) {
    if (std::isnan(x) || x < 0.0) return std::nan("");
    if (x == 0.0) return -HUGE_VAL;
    if (std::isinf(x)) return x;
    int e;
    const double f = LogParts(x, e);
    return e + f * kInvLn2;
}
inline double Exp2(double x) {
    if (std::isnan(x)) return x;
    if (x > 1024.0) return HUGE_VAL;
    if (x < -1080.0) return 0.0;
    const double k = std::floor(x);
    return std::ldexp(Exp((x - k) * kLn2), static_cast<int>(k));
}
inline bool IsInteger(double y) { return std::isfinite(y) && std::floor(y) == y; }
inline bool IsOdd(double y) { return IsInteger(y) && std::fabs(y) < 9007199254740992.0 && std::fmod(y, 2.0) != 0.0; }
inline double Pow(double x, double y) {
    if (y == 0.0 || x == 1.0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    // Small whole powers by squaring: exact whenever the result is representable.
    if (IsInteger(y) && std::fabs(y) <= 64.0) {
        int64_t n = static_cast<int64_t>(std::fabs(y));
        double r = 1.0, b = x;
        while (n) {
            if (n & 1) r *= b;
            b *= b;
            n >>= 1;
        }
        return y < 0.0 ? 1.0 / r : r;
    }
    if (x == -1.0 && std::isinf(y)) return 1.0;
    if (x == 0.0) {
        if (y > 0.0) return IsOdd(y) ? x : 0.0;
        return IsOdd(y) ? std::copysign(HUGE_VAL, x) : HUGE_VAL;
    }
    if (x < 0.0) {
        if (!IsInteger(y)) return std::nan("");
        const double r = Exp(y * Log(-x));
        return IsOdd(y) ? -r : r;
    }
    return Exp(y * Log(x));
}
inline double Cbrt(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    const double a = std::fabs(x);
    double r = Exp(Log(a) / 3.0);
    r -= (r * r * r - a) / (3.0 * r * r);
    return std::signbit(x) ? -r : r;
}
}  // namespace detail

inline double Sin(double x) { return detail::Sin(x); }
inline double Cos(double x) { return detail::Cos(x); }
inline double Tan(double x) { return detail::Tan(x); }
inline double Asin(double x) { return detail::Atan2(x, std::sqrt((1.0 - x) * (1.0 + x))); }
inline double Acos(double x) { return detail::Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x); }
inline double Atan(double x) { return detail::Atan(x); }
inline double Atan2(double y, double x) { return detail::Atan2(y, x); }
inline double Exp(double x) { return detail::Exp(x); }
inline double Exp2(double x) { return detail::Exp2(x); }
inline double Log(double x) { return detail::Log(x); }
inline double Log2(double x) { return detail::Log2(x); }
inline double Pow(double x, double y) { return detail::Pow(x, y); }
inline double Cbrt(double x) { return detail::Cbrt(x); }
inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

inline float Sin(float x) { return static_cast<float>(detail::Sin(x)); }
inline float Cos(float x) { return static_cast<float>(detail::Cos(x)); }
inline void SinCos(float x, float& s, float& c) {
    double ds, dc;
    detail::SinCos(x, ds, dc);
    s = static_cast<float>(ds);
    c = static_cast<float>(dc);
}
inline float Tan(float x) { return static_cast<float>(detail::Tan(x)); }
inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
inline float Atan(float x) { return static_cast<float>(detail::Atan(x)); }
inline float Atan2(float y, float x) { return static_cast<float>(detail::Atan2(y, x)); }
inline float Exp(float x) { return static_cast<float>(detail::Exp(x)); }
inline float Exp2(float x) { return static_cast<float>(detail::Exp2(x)); }
inline float Log(float x) { return static_cast<float>(detail::Log(x)); }
inline float Log2(float x) { return static_cast<float>(detail::Log2(x)); }
inline float Pow(float x, float y) { return static_cast<float>(detail::Pow(x, y)); }
inline float Cbrt(float x) { return static_cast<float>(detail::Cbrt(x)); }
inline float Hypot(float x, float y) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}
}  // namespace Maths
}  // namespace engine
