// The one reading of numbers held as text, and the whole-number rules of the
// totals: every file and control goes through these.

#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(NumberValue, LeadingDecimalNumberOrZero)
{
    struct Case
    {
        const char *text;
        double value;
    };
    const std::vector<Case> cases{
        {"05 AM", 5},   // a time's minutes with their AM/PM
        {"05", 5},      // leading zero
        {"< 1", 0},     // the "less than a minute" cell
        {"", 0},        // an empty cell
        {"abc", 0},     // no number at all
        {"2.9", 2.9},   // a fraction is kept here; intValue drops it
        {"-90", -90},   // a negative total or cell
        {"-2.5", -2.5}, //
        {"+7", 7},      // an explicit plus
        {"  42", 42},   // leading blanks are skipped
        {"12abc", 12},  // the number ends at the first non-digit
        {"13/5", 13},   // a date reads as its month
        {"1.2.3", 1.2}, // only one decimal point
        {"3.", 3},      // a point with no digits after it
        {".5", 0.5},    // no digits before the point
        {"-", 0},       // a sign alone is no number
        {"-.", 0},      //
        {"- 5", 0},     // a blank between sign and digits ends the number
        {"a5", 0},      // the number must lead
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(kit::numberValue(QString::fromUtf8(c.text)), c.value) << "text \"" << c.text << "\"";
}

TEST(IntValue, DropsTheFractionTowardZeroAndSaturates)
{
    struct Case
    {
        QString text;
        std::int32_t value;
    };
    const std::vector<Case> cases{
        {QStringLiteral("05 AM"), 5},
        {QStringLiteral("< 1"), 0},
        {QStringLiteral("2.9"), 2},
        {QStringLiteral("59.999"), 59},
        {QStringLiteral("0.9999"), 0},
        {QStringLiteral("-2.9"), -2}, // toward zero, not down
        {QStringLiteral("-0.5"), 0},
        {QStringLiteral("-90"), -90},
        {QStringLiteral("abc"), 0},
        {QString(), 0},
        {QStringLiteral("2147483647"), Max},
        {QStringLiteral("2147483648"), Max},
        {QStringLiteral("99999999999999999999"), Max},
        {QStringLiteral("-2147483648"), Min},
        {QStringLiteral("-2147483649"), Min},
        {QStringLiteral("-99999999999999999999"), Min},
        // So many digits that the reading overflows a double: still the limit.
        {QString(400, QLatin1Char('9')), Max},
        {QLatin1Char('-') + QString(400, QLatin1Char('9')), Min},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::intValue(c.text), c.value) << "text \"" << c.text.left(30).toStdString() << "\"";
}

TEST(WholePart, TowardZeroWithinInt32)
{
    struct Case
    {
        double value;
        std::int32_t whole;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases{
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {-0.0, 0},
        {std::nan(""), 0},
        {inf, Max},
        {-inf, Min},
        {1e300, Max},
        {-1e300, Min},
        {2147483647.9, Max},
        {2147483648.0, Max},
        {-2147483648.9, Min},
        {-2147483649.0, Min},
        {2147483646.5, 2147483646},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::wholePart(c.value), c.whole) << "value " << c.value;
}

TEST(Saturate, BringsA64BitValueIntoInt32)
{
    struct Case
    {
        std::int64_t value;
        std::int32_t result;
    };
    const std::vector<Case> cases{
        {0, 0},
        {-5, -5},
        {Max, Max},
        {Min, Min},
        {std::int64_t(Max) + 1, Max},
        {std::int64_t(Min) - 1, Min},
        {std::numeric_limits<std::int64_t>::max(), Max},
        {std::numeric_limits<std::int64_t>::min(), Min},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::saturate(c.value), c.result) << "value " << c.value;
}

TEST(SameText, IgnoresLetterCaseOnly)
{
    struct Case
    {
        const char *a;
        const char *b;
        bool same;
    };
    const std::vector<Case> cases{
        {"True", "true", true},
        {"TRUE", "True", true},
        {"usebreak", "UseBreak", true},
        {"Ärger", "äRGER", true}, // letters beyond ASCII too
        {"", "", true},
        {"True", "True ", false}, // a blank is not ignored
        {"Report", "Reports", false},
        {"Running", "Stopped", false},
        {"", " ", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kit::sameText(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(kit::sameText(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.same) << c.b << " / " << c.a;
    }
}

TEST(HoursAndMinutes, RemainderTakesTheSignOfTheTotal)
{
    struct Case
    {
        std::int32_t total;
        std::int32_t minutes;
        std::int32_t hours;
    };
    const std::vector<Case> cases{
        {0, 0, 0},   {59, 59, 0},  {60, 0, 1},     {77, 17, 1},        {125, 5, 2},
        {-5, -5, 0}, {-60, 0, -1}, {-70, -10, -1}, {Max, 7, 35791394}, {Min, -8, -35791394},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kit::remainder60(c.total), c.minutes) << "total " << c.total;
        EXPECT_EQ(kit::hoursOf(c.total), c.hours) << "total " << c.total;
        // The two always give the total back.
        EXPECT_EQ(std::int64_t(kit::hoursOf(c.total)) * 60 + kit::remainder60(c.total), c.total);
    }
}

} // namespace
