/*
 * Declares one set of easing curves twice, in double and in float, together with an enum to choose
 * among them, all expanded from a single macro list. ZEL_EASING_CURVES applies the macro it is
 * given to each name in turn, so an enumerator and its two functions share one spelling. A caller
 * turns an enum value into a function pointer with getEasingFunction, then calls that pointer with
 * the progress. A new curve goes into the list, where its place sets its number; the count and the
 * function definitions must be kept in step by hand.
 */
#pragma once

// The 30 easing curves, in the order of utility::EasingFunctions. Each maps a
// progress value (normally 0 to 1, not clamped) to an eased progress value.
#define ZEL_EASING_CURVES(X)                                                                                 \
    X(easeInSine)                                                                                            \
    X(easeOutSine)                                                                                           \
    X(easeInOutSine)                                                                                         \
    X(easeInQuad)                                                                                            \
    X(easeOutQuad)                                                                                           \
    X(easeInOutQuad)                                                                                         \
    X(easeInCubic)                                                                                           \
    X(easeOutCubic)                                                                                          \
    X(easeInOutCubic)                                                                                        \
    X(easeInQuart)                                                                                           \
    X(easeOutQuart)                                                                                          \
    X(easeInOutQuart)                                                                                        \
    X(easeInQuint)                                                                                           \
    X(easeOutQuint)                                                                                          \
    X(easeInOutQuint)                                                                                        \
    X(easeInExpo)                                                                                            \
    X(easeOutExpo)                                                                                           \
    X(easeInOutExpo)                                                                                         \
    X(easeInCirc)                                                                                            \
    X(easeOutCirc)                                                                                           \
    X(easeInOutCirc)                                                                                         \
    X(easeInBack)                                                                                            \
    X(easeOutBack)                                                                                           \
    X(easeInOutBack)                                                                                         \
    X(easeInElastic)                                                                                         \
    X(easeOutElastic)                                                                                        \
    X(easeInOutElastic)                                                                                      \
    X(easeInBounce)                                                                                          \
    X(easeOutBounce)                                                                                         \
    X(easeInOutBounce)

namespace utility
{

// No enumerator has an initialiser, so the values run from 0 without gaps: easeInSine is 0,
// easeInQuad is 3 and easeInOutBounce is 29. Inserting or moving a name renumbers those after it,
// which matters wherever the number itself is kept.
enum class EasingFunctions : int
{
// The comma is part of the expansion, so the last name has one too, which an enum allows.
#define ZEL_EASING_ENUMERATOR(name) name,
    ZEL_EASING_CURVES(ZEL_EASING_ENUMERATOR)
#undef ZEL_EASING_ENUMERATOR
};

// Written out, not derived from the list, so it must change when the list does. Valid enum values
// lie below it.
constexpr int numEasingFunctions = 30;

namespace doublePrecision
{
// The semicolon is in the macro because the list puts nothing between its entries.
#define ZEL_EASING_DECLARATION(name) double name(double t);
ZEL_EASING_CURVES(ZEL_EASING_DECLARATION)
#undef ZEL_EASING_DECLARATION

using EasingFunction = double (*)(double);

/** The curve for the value, or null for a value outside 0 to 29. */
EasingFunction getEasingFunction(EasingFunctions function);
} // namespace doublePrecision

namespace singlePrecision
{
// The macro name can be defined again with float only because the double version was undefined
// after its use.
#define ZEL_EASING_DECLARATION(name) float name(float t);
// These names match the double versions, so the namespace decides which precision a caller gets.
ZEL_EASING_CURVES(ZEL_EASING_DECLARATION)
#undef ZEL_EASING_DECLARATION

using EasingFunction = float (*)(float);

/** The curve for the value, or null for a value outside 0 to 29. */
EasingFunction getEasingFunction(EasingFunctions function);
} // namespace singlePrecision

} // namespace utility
