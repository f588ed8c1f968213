#include "text.h"

#include <cmath>
#include <limits>

namespace kit {

double numberValue(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    double value = 0.0;
    bool any = false;
    while (i < n && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
        value = value * 10.0 + (text.at(i).unicode() - '0');
        any = true;
        ++i;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        double scale = 0.1;
        while (i < n && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
            value += (text.at(i).unicode() - '0') * scale;
            scale /= 10.0;
            any = true;
            ++i;
        }
    }
    if (!any)
        return 0.0;
    return negative ? -value : value;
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

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace kit
