#pragma once
// Text and number rules shared by every part of Vellary.
//
// The files and the controls hold numbers as text; these helpers give the one
// reading of such a text that the whole program uses: the leading decimal
// number, 0 when there is none, fractions dropped toward zero, and every result
// kept inside the signed 32-bit range that the stored formats use.

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace kit {

// The leading decimal number of a text ("05 AM" gives 5, "2.9" gives 2.9,
// "-90" gives -90, "< 1" and "" give 0). Leading blanks are skipped.
double numberValue(const QString &text);
// The same reading of a text kept as the bytes of a data file's line, UTF-8
// or Windows-1252, without decoding it: both give the same number.
double numberValue(QByteArrayView bytes);

// A floating value made whole by dropping the fraction toward zero and
// saturating at the Int32 limits (NaN gives 0), so that no value read from a
// file can overflow.
std::int32_t wholePart(double value);

// wholePart(numberValue(text)).
std::int32_t intValue(const QString &text);

// A 64-bit product or sum brought back into the Int32 range by saturation.
std::int32_t saturate(std::int64_t value);

// The first n characters of a text, counting a character outside the basic
// plane as one and never cutting it in half.
QString firstChars(const QString &text, int n);

// How much of a text a control, a window title or a message shows. The data
// files may hold texts of many megabytes in one line (a note, a project
// name); the data keeps them whole, but a widget lays out, measures and
// draws its whole text on each repaint, so a control shows at most ShownChars
// characters of it (more than any of them can show at once), and a message
// box at most ShownMessageChars of its whole text.
inline constexpr int ShownChars = 300;
inline constexpr int ShownMessageChars = 1000;
inline constexpr int AnyNumberOfLines = 0;

// The shown form of a text: the text itself when it has at most maxChars
// characters and maxLines lines (AnyNumberOfLines: no limit), else what comes
// before the line break that starts one line too many, cut to maxChars - 1
// characters, followed by "…". A line break is CR, LF or CR LF with text
// after it. Only the text's first maxChars characters are looked at, so a
// text of many megabytes costs no more than a short one.
QString shownText(const QString &text, int maxChars = ShownChars, int maxLines = AnyNumberOfLines);

// The text an in-place editor starts from: the text as stored, never its
// shown form. A line editor holds at most EditorUnits UTF-16 units (Qt's own
// limit for a line edit) and lays its whole text out again on every key, so
// a longer text, which only a data file can hold, gives its first
// EditorUnits units, never half a character. An editor that gives this text
// back unchanged made no edit.
inline constexpr int EditorUnits = 32767;
QString editorText(const QString &text);

// Text equality as the whole program uses it: letter case is ignored.
bool sameText(const QString &a, const QString &b);

// Whether the bytes are well-formed UTF-8: no overlong form, no encoded
// surrogate, nothing beyond U+10FFFF, no sequence cut short.
bool isUtf8(const char *bytes, qsizetype size);

// The text of a line of a data file. UTF-8 (utf8 == true) is decoded keeping
// a leading U+FEFF as a character; anything else was written by another
// program in a single-byte encoding and is read as Windows-1252, one character
// per byte. Either way no character is lost and none is replaced by U+FFFD.
QString decodeText(const char *bytes, qsizetype size, bool utf8);
// The same for a line holding only valid UTF-8 (no call for the common case).
inline QString decodeUtf8(const char *bytes, qsizetype size)
{
    if (size >= 3 && bytes[0] == '\xef' && bytes[1] == '\xbb' && bytes[2] == '\xbf')
        return decodeText(bytes, size, true);
    return QString::fromUtf8(bytes, size);
}
inline QString decodeLine(const char *bytes, qsizetype size) { return decodeText(bytes, size, isUtf8(bytes, size)); }

// Remainder of whole-number division that takes the sign of the dividend
// (-70 mod 60 is -10), and the quotient with the fraction dropped toward zero.
inline std::int32_t remainder60(std::int32_t total) { return total % 60; }
inline std::int32_t hoursOf(std::int32_t total) { return total / 60; }

} // namespace kit
