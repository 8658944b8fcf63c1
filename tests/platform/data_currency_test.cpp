// Money amounts in ten-thousandths, to and from decimal text.
#include "data/currency.h"
#include "system/sysutils.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Currency, DecimalTextBothWays)
{
    // raw is the amount in ten-thousandths; shortest is what ToString gives back.
    struct Case {
        const char* text;
        long long raw;
        const char* shortest;
    };
    // For example, '1500.5' is 1500.5 × 10000 = 15005000, and '1500.50' gives the same raw value
    // and text. '0.00005' is half a unit and rounds up to raw 1. Spaces around the text, a leading
    // '+', '.5' and '7.' are all accepted.
    const Case cases[] = {
        {"1500", 15000000, "1500"},
        {"1500.5", 15005000, "1500.5"},
        {"1500.50", 15005000, "1500.5"},
        {" 0.0001 ", 1, "0.0001"},
        {"-12.25", -122500, "-12.25"},
        {"+3", 30000, "3"},
        {".5", 5000, "0.5"},
        {"7.", 70000, "7"},
        {"0.00005", 1, "0.0001"},
        {"0", 0, "0"},
        {"922337203685477", 9223372036854770000, "922337203685477"},
    };
    for (const Case& c : cases) {
        const Currency v = Currency::FromString(c.text);
        EXPECT_EQ(v.Raw(), c.raw) << c.text;
        EXPECT_EQ(v.ToString(), c.shortest) << c.text;
    }
    // A comma, a second point, a lone sign, trailing letters and the empty string all raise
    // EConvertError, as does the last value.
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-", "12a", "9223372036854775807"})
        EXPECT_THROW(Currency::FromString(bad), EConvertError) << bad;
}

TEST(Currency, ArithmeticAndConversions)
{
    EXPECT_EQ(Currency(1500).ToString(), "1500");
    // The double 0.1 + 0.2 is not exactly 0.3, yet the amount's text is '0.3'.
    EXPECT_EQ(Currency::FromDouble(0.1 + 0.2).ToString(), "0.3");
    EXPECT_DOUBLE_EQ(Currency::FromString("12.5").ToDouble(), 12.5);
    EXPECT_LT(Currency(2), Currency::FromString("2.0001"));
    EXPECT_EQ(Currency(1) + Currency::FromString("0.5"), Currency::FromString("1.5"));
    EXPECT_TRUE(Currency(3).IsWhole());
    EXPECT_FALSE(Currency::FromString("3.1").IsWhole());
}

// A sum past the 128 bits is refused and the amount stays as it was, at both ends.
TEST(Currency, TryAddRefusesASumThatDoesNotFit)
{
    // This is 2^126 − 1 + 2^126 = 2^127 − 1, the largest signed 128-bit value, built without an
    // intermediate value overflowing.
    const Currency::RawType max = (Currency::RawType(1) << 126) - 1 + (Currency::RawType(1) << 126);
    Currency c = Currency::FromRaw(max - 1);
    EXPECT_TRUE(c.TryAdd(Currency::FromRaw(1)));
    // The refused add returns false and leaves the amount at max rather than wrapping around.
    EXPECT_FALSE(c.TryAdd(Currency::FromRaw(1)));
    EXPECT_EQ(c.Raw(), max);
    // At the low end, −max − 1 = −2^127 is still reached, and only the next −1 is refused.
    c = Currency::FromRaw(-max);
    EXPECT_TRUE(c.TryAdd(Currency::FromRaw(-1)));
    EXPECT_FALSE(c.TryAdd(Currency::FromRaw(-1)));
    EXPECT_EQ(c.Raw(), -max - 1);
}

// A stored floating value converts by its exact value, also past 2^53 ten-thousandths, rounded half
// away from zero; what is no amount raises.
TEST(Currency, FromDoubleIsExact)
{
    // 112345679102331.5 is about 1.1e18 ten-thousandths, beyond 2^53, and still comes out exact.
    // 0.00006 rounds up to 0.0001, while −0.00004 and 1e-300 round to 0.
    const struct {
        double value;
        const char* shortest;
    } cases[] = {
        {112345679102331.5, "112345679102331.5"},
        {-12345679102332.5, "-12345679102332.5"},
        {1e20, "100000000000000000000"},
        {0.00006, "0.0001"},
        {-0.00004, "0"},
        {250.1, "250.1"},
        {1e-300, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).ToString(), c.shortest) << c.shortest;
    // 1e40 is 1e44 ten-thousandths, which exceeds 2^127 (about 1.7e38), so it raises like the
    // infinities and NaN.
    for (double bad : {HUGE_VAL, -HUGE_VAL, double(NAN), 1e40})
        EXPECT_THROW(Currency::FromDouble(bad), EConvertError) << bad;
}
