// The one reading of numbers held as text, and the whole-number rules of the
// totals: every file and control goes through these.

#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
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

// What a control, a title or a message shows of a text: whole up to its
// bounds, else cut with an ellipsis, however long the text.
TEST(ShownText, WholeWithinTheBoundsElseCutWithAnEllipsis)
{
    const QString a299(299, QLatin1Char('a')), a300(300, QLatin1Char('a'));
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString ellipsis(QChar(0x2026));
    struct Case
    {
        QString text;
        int maxChars, maxLines;
        QString shown;
    };
    const std::vector<Case> cases{
        {QString(), kit::ShownChars, kit::AnyNumberOfLines, QString()},
        {a300, kit::ShownChars, kit::AnyNumberOfLines, a300},
        {a300 + QLatin1Char('a'), kit::ShownChars, kit::AnyNumberOfLines, a299 + ellipsis},
        {QString(20000000, QLatin1Char('a')), kit::ShownChars, kit::AnyNumberOfLines, a299 + ellipsis},
        {a299 + grin, kit::ShownChars, kit::AnyNumberOfLines, a299 + grin},
        {a299 + grin + QLatin1Char('b'), kit::ShownChars, kit::AnyNumberOfLines, a299 + ellipsis},
        {QStringLiteral("a\nb\r\nc"), kit::ShownChars, kit::AnyNumberOfLines, QStringLiteral("a\nb\r\nc")},
        // A line too many is cut at its break, also right after the shown
        // characters; a break with nothing after it starts no line.
        {QStringLiteral("abc\nd"), 3, 1, QStringLiteral("abc") + ellipsis},
        {QStringLiteral("abcd\ne"), 3, 1, QStringLiteral("ab") + ellipsis},
        {QStringLiteral("a\r\nb"), 3, 1, QStringLiteral("a") + ellipsis},
        {QStringLiteral("ab\n"), 3, 1, QStringLiteral("ab\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::shownText(c.text, c.maxChars, c.maxLines), c.shown) << c.text.left(20).toStdString();
}

// What an in-place editor starts from: the text as stored, never its shown
// form, up to what a line editor holds, and never half a character.
TEST(EditorText, TheStoredTextUpToWhatALineEditorHolds)
{
    const int most = kit::EditorUnits;
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    struct Case
    {
        QString text;
        QString edited;
    };
    const std::vector<Case> cases{
        {QString(), QString()},
        {QString(400, QLatin1Char('a')), QString(400, QLatin1Char('a'))},
        {QString(most, QLatin1Char('a')), QString(most, QLatin1Char('a'))},
        {QString(20000000, QLatin1Char('a')), QString(most, QLatin1Char('a'))},
        {QString(most - 2, QLatin1Char('a')) + grin + grin, QString(most - 2, QLatin1Char('a')) + grin},
        {QString(most - 1, QLatin1Char('a')) + grin, QString(most - 1, QLatin1Char('a'))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::editorText(c.text), c.edited) << c.text.size() << " units";
}

// What another program wrote in a single-byte encoding must come back as the
// same characters, and what is UTF-8 exactly as it was.
TEST(DataFileText, WellFormedUtf8IsToldApartByteForByte)
{
    struct Case
    {
        const char *why;
        QByteArray bytes;
        bool utf8;
    };
    const std::vector<Case> cases{
        {"empty", "", true},
        {"ASCII longer than a word", "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft", true},
        {"two, three and four bytes", "Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x98\x80", true},
        {"the replacement character itself", "\xef\xbf\xbd", true},
        {"a byte order mark", "\xef\xbb\xbf", true},
        {"noncharacters", "\xef\xbf\xbe\xef\xbf\xbf\xef\xb7\x90", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"a NUL", QByteArray("a\0b", 3), true},
        {"Latin-1", "Caf\xe9 na\xefve", false},
        {"Windows-1252 quotes after 8 ASCII bytes", "12345678\x93quoted\x94", false},
        {"a lone continuation byte", "\x80", false},
        {"a cut sequence at the end", "Caf\xc3", false},
        {"a cut sequence before ASCII",
         "\xe2\x98"
         "a",
         false},
        {"an overlong NUL", "\xc0\x80", false},
        {"an overlong slash", "\xe0\x80\xaf", false},
        {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", false},
        {"an encoded surrogate", "\xed\xa0\x80", false},
        {"beyond the last code point", "\xf4\x90\x80\x80", false},
        {"a byte never used", "\xff", false},
        {"a five-byte form", "\xf8\x88\x80\x80\x80", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kit::isUtf8(c.bytes.constData(), c.bytes.size()), c.utf8) << c.why;
        // Qt's decoder agrees: valid UTF-8 comes back byte for byte.
        const bool roundTrip = QString::fromUtf8(c.bytes).toUtf8() == c.bytes;
        if (!c.bytes.startsWith("\xef\xbb\xbf")) {
            EXPECT_EQ(roundTrip, c.utf8) << c.why;
        }
    }
    // Short strings of the bytes where the rules turn, against Qt's decoder.
    const char edges[] = "a\t\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xed\xee\xef\xf0\xf1\xf4\xf5\xff";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 6), pick(0, int(sizeof edges) - 2);
    for (int i = 0; i < 50000; ++i) {
        QByteArray bytes;
        for (int n = length(random); n > 0; --n)
            bytes += edges[pick(random)];
        if (bytes.startsWith("\xef\xbb\xbf"))
            continue;
        ASSERT_EQ(kit::isUtf8(bytes.constData(), bytes.size()), QString::fromUtf8(bytes).toUtf8() == bytes)
            << bytes.toHex(' ').toStdString();
    }
}

TEST(DataFileText, EachLineIsUtf8OrElseWindows1252AndKeepsEveryCharacter)
{
    struct Case
    {
        const char *why;
        QByteArray bytes;
        QString text;
    };
    const std::vector<Case> cases{
        {"UTF-8", "Caf\xc3\xa9 \xe2\x98\x95", QStringLiteral("Caf\u00e9 \u2615")},
        {"a leading byte order mark is a character", "\xef\xbb\xbfx", QStringLiteral("\ufeffx")},
        {"two of them", "\xef\xbb\xbf\xef\xbb\xbf", QStringLiteral("\ufeff\ufeff")},
        {"only a byte order mark", "\xef\xbb\xbf", QStringLiteral("\ufeff")},
        {"a replacement character stays one", "a\xef\xbf\xbd", QStringLiteral("a\ufffd")},
        {"Latin-1", "Caf\xe9 na\xefve \xa3\xff", QStringLiteral("Caf\u00e9 na\u00efve \u00a3\u00ff")},
        {"Windows-1252's own characters", "\x80\x85\x8a\x8c\x91\x92\x93\x94\x96\x97\x99\x9f",
         QStringLiteral("\u20ac\u2026\u0160\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178")},
        {"its five unused bytes are the control characters of the same number", "\x81\x8d\x8f\x90\x9d",
         QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
        {"a line mixing UTF-8 and Latin-1 is read as Windows-1252", "\xc3\xa9 \xe9",
         QStringLiteral("\u00c3\u00a9 \u00e9")},
    };
    for (const Case &c : cases) {
        const QString text = kit::decodeLine(c.bytes.constData(), c.bytes.size());
        EXPECT_EQ(text, c.text) << c.why;
        EXPECT_FALSE(text.contains(QChar(0xfffd)) && !c.bytes.contains("\xef\xbf\xbd")) << c.why;
        // Written back as UTF-8, it reads as the same characters.
        EXPECT_EQ(kit::decodeLine(text.toUtf8().constData(), text.toUtf8().size()), text) << c.why;
        if (kit::isUtf8(c.bytes.constData(), c.bytes.size())) {
            EXPECT_EQ(text.toUtf8(), c.bytes) << c.why << ": UTF-8 is written back as it was";
        }
    }
}

} // namespace
