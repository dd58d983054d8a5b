/*
 * Implements the easing curves once as templates and exposes them in a double and a float
 * namespace. For each precision ZEL_EASING_CURVES is expanded twice, into named functions that
 * forward to Curves and into a table of their addresses, which getEasingFunction() indexes by enum
 * value. The order of that list must therefore match the enumerators. No curve clamps t: outside 0
 * to 1 the formulas extrapolate, and the square roots can give NaN.
 */
#include "utility/EasingFunctions.h"

#include <array>
#include <cmath>

#include <juce_core/juce_core.h>

namespace utility
{

namespace
{
// Every curve is written once and instantiated in both precisions, so that the
// constants (pi among them) are taken in the function's own precision. Each
// comparison asks whether the threshold is greater than t: a NaN takes the last formula.
template <typename T> struct Curves
{
    static constexpr T pi = juce::MathConstants<T>::pi;
    static T pow2(T x) { return std::exp2(x); }
    static T sq(T x) { return x * x; }

    static T easeInSine(T t) { return std::sin(pi / T(2) * t); }
    static T easeOutSine(T t) { return T(1) + std::sin(pi / T(2) * (t - T(1))); }
    static T easeInOutSine(T t) { return T(0.5) * (T(1) + std::sin(pi * (t - T(0.5)))); }
    static T easeInQuad(T t) { return t * t; }
    static T easeOutQuad(T t) { return t * (T(2) - t); }
    // The halves meet at t = 0.5, where the second gives (4 - 1) * 0.5 - 1 = 0.5, the same as 2 *
    // 0.25. A change to one half has to keep that join.
    static T easeInOutQuad(T t) { return T(0.5) > t ? T(2) * t * t : (T(4) - T(2) * t) * t - T(1); }
    static T easeInCubic(T t) { return t * t * t; }
    static T easeOutCubic(T t) { return (t - T(1)) * (t - T(1)) * (t - T(1)) + T(1); }
    static T easeInOutCubic(T t)
    {
        return T(0.5) > t ? T(4) * t * t * t : (t - T(1)) * sq(T(2) * t - T(2)) + T(1);
    }
    static T easeInQuart(T t) { return sq(t * t); }
    static T easeOutQuart(T t) { return T(1) - sq(sq(t - T(1))); }
    static T easeInOutQuart(T t) { return T(0.5) > t ? T(8) * sq(t * t) : T(1) - T(8) * sq((t - T(1)) * t); }
    static T easeInQuint(T t) { return sq(t * t) * t; }
    static T easeOutQuint(T t) { return T(1) + sq(sq(t - T(1))) * (t - T(1)); }
    static T easeInOutQuint(T t)
    {
        return T(0.5) > t ? T(16) * sq(t * t) * t : T(1) + T(16) * sq(sq(t - T(1))) * (t - T(1));
    }
    // Subtracting 1 and dividing by 255 makes the ends exact: (1 - 1) / 255 = 0 and (256 - 1) /
    // 255 = 1.
    static T easeInExpo(T t) { return (pow2(T(8) * t) - T(1)) / T(255); }
    // At t = 1 this gives 1 - 1/256, about 0.996, rather than exactly 1.
    static T easeOutExpo(T t) { return T(1) - pow2(T(-8) * t); }
    static T easeInOutExpo(T t)
    {
        return T(0.5) > t ? (pow2(T(16) * t) - T(1)) / T(510) : T(1) - T(0.5) * pow2(T(-16) * (t - T(0.5)));
    }
    static T easeInCirc(T t) { return T(1) - std::sqrt(T(1) - t); }
    static T easeOutCirc(T t) { return std::sqrt(t); }
    static T easeInOutCirc(T t)
    {
        // Splitting at 0.5 also keeps both square roots real for t from 0 to 1.
        return T(0.5) > t ? T(0.5) * (T(1) - std::sqrt(T(1) - T(2) * t))
                          : T(0.5) * (T(1) + std::sqrt(T(2) * t - T(1)));
    }
    // Negative while t is below 1.70158 / 2.70158, about 0.63, so the value first moves backwards;
    // easeOutBack mirrors this and passes 1 before settling. Users of these curves must accept
    // results outside 0 to 1.
    static T easeInBack(T t) { return t * t * (T(2.70158) * t - T(1.70158)); }
    static T easeOutBack(T t) { return T(1) + sq(t - T(1)) * (T(2.70158) * (t - T(1)) + T(1.70158)); }
    static T easeInOutBack(T t)
    {
        return T(0.5) > t ? T(2) * t * t * (T(7) * t - T(2.5))
                          : T(1) + T(2) * sq(t - T(1)) * (T(7) * (t - T(1)) + T(2.5));
    }
    static T easeInElastic(T t) { return sq(t * t) * std::sin(T(4.5) * pi * t); }
    // The cosine is 1 at t = 0, giving 1 - 1 = 0, and the fourth power fades the swing to nothing
    // at t = 1.
    static T easeOutElastic(T t) { return T(1) - sq(sq(t - T(1))) * std::cos(T(4.5) * pi * t); }
    static T easeInOutElastic(T t)
    {
        if (T(0.45) > t)
            return T(8) * sq(t * t) * std::sin(T(9) * pi * t);
        // The middle tenth carries the main swing, from about 0.06 at t = 0.45 through 0.5 at t =
        // 0.5 to about 0.94 at t = 0.55.
        if (T(0.55) > t)
            return T(0.5) + T(0.75) * std::sin(T(4) * pi * t);
        return T(1) - T(8) * sq(sq(t - T(1))) * std::sin(T(9) * pi * t);
    }
    // The absolute value folds the sine's negative half-waves upwards, so the curve touches 0 at t
    // = 2/7, 4/7 and 6/7 and rebounds, while the power of two raises each bounce to reach 1 at the
    // end.
    static T easeInBounce(T t) { return pow2(T(6) * (t - T(1))) * std::abs(std::sin(T(3.5) * pi * t)); }
    static T easeOutBounce(T t) { return T(1) - pow2(T(-6) * t) * std::abs(std::cos(T(3.5) * pi * t)); }
    static T easeInOutBounce(T t)
    {
        return T(0.5) > t ? T(8) * pow2(T(8) * (t - T(1))) * std::abs(std::sin(T(7) * pi * t))
                          : T(1) - T(8) * pow2(T(-8) * t) * std::abs(std::sin(T(7) * pi * t));
    }
};

// The size is fixed, so a curve list that is too long does not compile and one that is too short
// leaves null entries.
template <typename T> using CurveTable = std::array<T (*)(T), numEasingFunctions>;

template <typename T> T (*lookUp(const CurveTable<T>& table, EasingFunctions function))(T)
{
    // A negative value becomes a very large unsigned one, so a single comparison rejects both
    // ends. The result is then null, which the caller has to check before calling it.
    const auto index = static_cast<unsigned int>(function);
    return index < static_cast<unsigned int>(numEasingFunctions) ? table[index] : nullptr;
}
} // namespace

// One precision's named curves and look-up, in the type its namespace calls Value. The table
// holds the namespace's own functions, so a looked-up curve is the very function of that name.
#define ZEL_EASING_DEFINITION(name)                                                                          \
    Value name(Value t)                                                                                      \
    {                                                                                                        \
        return Curves<Value>::name(t);                                                                       \
    }
// The trailing comma lets the expanded entries stand side by side in the table's initialiser.
#define ZEL_EASING_POINTER(name) &name,
#define ZEL_EASING_PRECISION                                                                                 \
    ZEL_EASING_CURVES(ZEL_EASING_DEFINITION)                                                                 \
                                                                                                             \
    EasingFunction getEasingFunction(EasingFunctions function)                                               \
    {                                                                                                        \
        /* A constant table: initialised before any call, so concurrent first calls are safe. */             \
        static constexpr CurveTable<Value> table{ZEL_EASING_CURVES(ZEL_EASING_POINTER)};                     \
        return lookUp(table, function);                                                                      \
    }

namespace doublePrecision
{
using Value = double;
ZEL_EASING_PRECISION
} // namespace doublePrecision

namespace singlePrecision
{
using Value = float;
// Expands the same text with Value as float; the alias has to come before the macro.
ZEL_EASING_PRECISION
} // namespace singlePrecision

#undef ZEL_EASING_PRECISION
#undef ZEL_EASING_POINTER
#undef ZEL_EASING_DEFINITION

} // namespace utility
