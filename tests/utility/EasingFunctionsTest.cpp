/*
 * Checks the easing curves in both precisions: the look-up from enum value to function, the values
 * at the ends and at the middle, and how closely float and double agree. The typed tests run once
 * for each traits struct, which supplies the value type, the look-up, three named curves and a
 * tolerance, so one test body covers both namespaces. The last test stands outside the typed suite
 * because it compares the two precisions with each other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "utility/EasingFunctions.h"

namespace
{

using utility::EasingFunctions;

// No range check here: the look-up test passes -1 and 30 through it on purpose.
EasingFunctions curve(int value)
{
    return static_cast<EasingFunctions>(value);
}

template <typename Precision> struct Easing : public ::testing::Test
{
};

struct DoublePrecision
{
    using Value = double;
    static auto get(EasingFunctions f) { return utility::doublePrecision::getEasingFunction(f); }
    static constexpr auto easeInSine = &utility::doublePrecision::easeInSine;
    static constexpr auto easeInOutExpo = &utility::doublePrecision::easeInOutExpo;
    static constexpr auto easeOutExpo = &utility::doublePrecision::easeOutExpo;
    static constexpr double tolerance = 1e-12;
};

struct SinglePrecision
{
    using Value = float;
    static auto get(EasingFunctions f) { return utility::singlePrecision::getEasingFunction(f); }
    static constexpr auto easeInSine = &utility::singlePrecision::easeInSine;
    static constexpr auto easeInOutExpo = &utility::singlePrecision::easeInOutExpo;
    static constexpr auto easeOutExpo = &utility::singlePrecision::easeOutExpo;
    // Wider than for double: a float holds about seven significant digits, so rounding near 1
    // already costs about 6e-8 per operation.
    static constexpr double tolerance = 1e-5;
};

using Precisions = ::testing::Types<DoublePrecision, SinglePrecision>;
TYPED_TEST_SUITE(Easing, Precisions);

TYPED_TEST(Easing, LookUpCoversExactlyTheThirtyCurves)
{
    // The first value past the end and the last one before the start must give null instead of
    // some curve.
    EXPECT_EQ(TypeParam::get(curve(30)), nullptr);
    EXPECT_EQ(TypeParam::get(curve(-1)), nullptr);
    EXPECT_EQ(TypeParam::get(curve(0)), TypeParam::easeInSine);
    EXPECT_EQ(TypeParam::get(EasingFunctions::easeInOutExpo), TypeParam::easeInOutExpo);

    for (int i = 0; i < utility::numEasingFunctions; ++i)
    {
        ASSERT_NE(TypeParam::get(curve(i)), nullptr) << i;
        // Comparing with the earlier curves covers each pair once, so two enum values mapped to
        // the same function show up.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(TypeParam::get(curve(i)), TypeParam::get(curve(j))) << i << " and " << j;
    }
}

TYPED_TEST(Easing, EveryCurveRunsFromZeroToOne)
{
    using T = typename TypeParam::Value;
    for (int i = 0; i < utility::numEasingFunctions; ++i)
    {
        SCOPED_TRACE(i);
        const auto f = TypeParam::get(curve(i));
        EXPECT_NEAR(f(T(0)), 0.0, TypeParam::tolerance);
        // The two "out" exponentials stop short of 1.
        const auto end = curve(i) == EasingFunctions::easeOutExpo     ? 1.0 - 1.0 / 256.0
                         : curve(i) == EasingFunctions::easeInOutExpo ? 1.0 - 1.0 / 512.0
                                                                      : 1.0;
        // 1 - 1/256 is 0.99609375 and 1 - 1/512 is 0.998046875. Both differ from 1 by far more
        // than either tolerance, so a curve changed to reach 1 fails here.
        EXPECT_NEAR(f(T(1)), end, TypeParam::tolerance);
    }
}

TYPED_TEST(Easing, InOutCurvesMeetAtTheMiddle)
{
    using T = typename TypeParam::Value;
    const EasingFunctions inOut[] = {
        EasingFunctions::easeInOutSine,  EasingFunctions::easeInOutQuad,  EasingFunctions::easeInOutCubic,
        EasingFunctions::easeInOutQuart, EasingFunctions::easeInOutQuint, EasingFunctions::easeInOutExpo,
        EasingFunctions::easeInOutCirc,  EasingFunctions::easeInOutBack,  EasingFunctions::easeInOutBounce,
    };
    // The nearest value below 0.5 that T itself can hold, so the first half is evaluated as close
    // to the join as the type allows.
    const auto justBelow = std::nextafter(T(0.5), T(0));

    for (auto c : inOut)
    {
        SCOPED_TRACE(static_cast<int>(c));
        const auto f = TypeParam::get(c);
        // Loose from below: easeInOutCirc is vertical there.
        EXPECT_NEAR(f(justBelow), 0.5, 1e-3) << "from below";
        EXPECT_NEAR(f(T(0.5)), 0.5, TypeParam::tolerance) << "from above";
    }
}

TYPED_TEST(Easing, ExpoCurvesAtTheirKnownPoints)
{
    using T = typename TypeParam::Value;
    // Exact comparison works because 255/256 fits in a float and in a double without rounding.
    EXPECT_EQ(TypeParam::easeOutExpo(T(1)), T(1) - T(1) / T(256));
    EXPECT_EQ(TypeParam::easeInOutExpo(T(0.5)), T(0.5));
    // The limit comes to 1e-10 for double and 1e-3 for float.
    EXPECT_NEAR(TypeParam::easeInOutExpo(std::nextafter(T(0.5), T(0))), 0.5, 100 * TypeParam::tolerance);
}

TEST(Easing, PrecisionsAgree)
{
    for (int i = 0; i < utility::numEasingFunctions; ++i)
        for (int step = 0; step <= 20; ++step)
        {
            // Dividing a whole step number avoids adding up rounding errors. Step 10 gives exactly
            // 0.5 in both types, so both precisions are asked for the same side of the join.
            const auto t = step / 20.0;
            EXPECT_NEAR(utility::singlePrecision::getEasingFunction(curve(i))(static_cast<float>(t)),
                        utility::doublePrecision::getEasingFunction(curve(i))(t), 1e-5)
                << i << " at " << t;
        }
}

} // namespace
