#include "text.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kit {

namespace {

char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(unsigned char c) { return c; }

// The leading number of a text read one UTF-16 unit or one byte at a time:
// only blanks, a sign, ASCII digits and a point count, and anything else
// ends the number.
template <class Text>
double leadingNumber(const Text &text, qsizetype n)
{
    auto at = [&text](qsizetype i) { return unit(text[i]); };
    qsizetype i = 0;
    while (i < n && at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < n && (at(i) == u'-' || at(i) == u'+')) {
        negative = at(i) == u'-';
        ++i;
    }
    double value = 0.0;
    bool any = false;
    while (i < n && at(i) >= u'0' && at(i) <= u'9') {
        value = value * 10.0 + (at(i) - u'0');
        any = true;
        ++i;
    }
    if (i < n && at(i) == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && at(i) >= u'0' && at(i) <= u'9') {
            value += (at(i) - u'0') * scale;
            scale /= 10.0;
            any = true;
            ++i;
        }
    }
    if (!any)
        return 0.0;
    return negative ? -value : value;
}

} // namespace

double numberValue(const QString &text) { return leadingNumber(text, text.size()); }

double numberValue(QByteArrayView bytes)
{
    // A byte of 0x80 or above is part of a character outside ASCII in UTF-8
    // and in Windows-1252 alike: as a char16_t it is no digit, sign, point
    // or blank either, so the bytes read as their text does.
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    return leadingNumber(data, bytes.size());
}

std::int32_t wholePart(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

std::int32_t intValue(const QString &text) { return wholePart(numberValue(text)); }

std::int32_t saturate(std::int64_t value)
{
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

QString firstChars(const QString &text, int n)
{
    // Never more characters than UTF-16 units: a short text is whole.
    if (text.size() <= n)
        return text;
    qsizetype units = 0;
    for (int chars = 0; units < text.size() && chars < n; ++chars)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

QString shownText(const QString &text, int maxChars, int maxLines)
{
    const QString head = firstChars(text, maxChars);
    // Where a line too many starts: only breaks among the shown characters,
    // or right after them, can cut the text before its length does.
    qsizetype end = text.size();
    if (maxLines > 0) {
        int lines = 1;
        const qsizetype look = std::min(text.size(), head.size() + 1);
        for (qsizetype i = 0; i < look; ++i) {
            const QChar c = text.at(i);
            if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                continue;
            const bool crlf = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
            const qsizetype next = i + (crlf ? 2 : 1);
            if (next < text.size() && ++lines > maxLines) {
                end = i;
                break;
            }
            i = next - 1;
        }
    }
    const QChar ellipsis(0x2026);
    if (end < text.size() && end <= head.size())
        return text.left(end) + ellipsis;
    if (head.size() < text.size())
        return firstChars(text, maxChars - 1) + ellipsis;
    return text;
}

QString editorText(const QString &text)
{
    if (text.size() <= EditorUnits)
        return text;
    return text.left(text.at(EditorUnits - 1).isHighSurrogate() ? EditorUnits - 1 : EditorUnits);
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isUtf8(const char *bytes, qsizetype size)
{
    const auto *at = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *const end = at + size;
    while (at < end) {
        // Most text is ASCII: 32 bytes, then 8, at a time while no byte has
        // its high bit set.
        constexpr std::uint64_t highBits = 0x8080808080808080U;
        std::uint64_t words[4];
        while (end - at >= 32 &&
               (std::memcpy(words, at, 32), ((words[0] | words[1] | words[2] | words[3]) & highBits) == 0))
            at += 32;
        while (end - at >= 8 && (std::memcpy(words, at, 8), (words[0] & highBits) == 0))
            at += 8;
        if (at == end)
            break;
        const unsigned char c = *at;
        if (c < 0x80) {
            ++at;
            continue;
        }
        // The lead byte gives the length and the range of the second byte,
        // which rules out overlong forms, surrogates and values past U+10FFFF.
        int length;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0)
                low = 0xa0;
            else if (c == 0xed)
                high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (end - at < length || at[1] < low || at[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (at[i] < 0x80 || at[i] > 0xbf)
                return false;
        at += length;
    }
    return true;
}

QString decodeText(const char *bytes, qsizetype size, bool utf8)
{
    if (utf8) {
        // QString::fromUtf8 drops a leading byte order mark; here it is text.
        if (size >= 3 && std::memcmp(bytes, "\xef\xbb\xbf", 3) == 0)
            return QStringDecoder(QStringConverter::Utf8,
                                  QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
                .decode(QByteArrayView(bytes, size));
        return QString::fromUtf8(bytes, size);
    }
    // Windows-1252 is ISO 8859-1 with printable characters in 0x80 to 0x9F;
    // the five bytes it leaves unused stay the control characters of the same
    // number, so that every byte is a character.
    static const char16_t high[32] = {
        0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
    };
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(c >= 0x80 && c < 0xa0 ? high[c - 0x80] : char16_t(c));
    }
    return text;
}

} // namespace kit
