/*
 * Converts doubles and decimal text into exact fixed-point amounts of ten-thousandths held in 128
 * bits, and turns an amount back into its shortest decimal text. The Try forms report failure by
 * returning false and leave out untouched, while FromDouble and FromString raise EConvertError on
 * the same inputs.
 */
#include "data/currency.h"

#include "system/sysutils.h"

#include <cmath>
#include <limits>

bool Currency::TryFromDouble(double v, Currency& out)
{
    if (!std::isfinite(v))
        return false;
    // v is m * 2^shift with a whole m of 53 bits: scaled exactly in integers, never in floating point,
    // where a product past 2^53 loses its last digits.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(v), &exponent);
    // frexp gives a fraction in [0.5, 1), so shifting it by 53 bits yields the exact 53-bit
    // integer mantissa; for 1.5 the fraction is 0.75 and the exponent 1, so scaled = 3 * 2^51 *
    // 10000.
    const RawType scaled = RawType(std::ldexp(fraction, 53)) * Scale; // below 2^67
    const int shift = exponent - 53;
    RawType raw;
    if (shift >= 0) {
        // scaled is below 2^67, so a shift of at most 59 stays below 2^126 and fits the signed
        // 128-bit type.
        if (shift > 59) // past 2^126
            return false;
        raw = scaled << shift;
    } else if (-shift >= 120) {
        raw = 0;
    } else {
        // Half a ten-thousandth rounds away from zero.
        raw = (scaled + (RawType(1) << (-shift - 1))) >> -shift;
    }
    // The magnitude was rounded, so negating it rounds negative values away from zero as well.
    out = FromRaw(v < 0 ? -raw : raw);
    return true;
}

Currency Currency::FromDouble(double v)
{
    Currency c;
    if (!TryFromDouble(v, c))
        throw EConvertError(QString("'%1' is not a valid currency value").arg(v));
    return c;
}

bool Currency::TryFromString(const QString& text, Currency& out)
{
    const QString t = Trim(text);
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    unsigned long long whole = 0, frac = 0;
    int whole_digits = 0, frac_digits = 0;
    bool round_up = false;
    // The largest whole part whose value in ten-thousandths still fits 64 bits; a longer number is
    // refused digit by digit, before it can overflow.
    constexpr unsigned long long max_whole = std::numeric_limits<std::int64_t>::max() / Scale;
    for (; i < t.size() && t[i].isDigit(); ++i, ++whole_digits) {
        whole = whole * 10 + t[i].digitValue();
        if (whole > max_whole)
            return false;
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && t[i].isDigit(); ++i, ++frac_digits) {
            // Only four decimals are kept and the fifth rounds: "2.34567" keeps 3456, rounds up on
            // the 7 and gives raw 23457; any later digits are ignored.
            if (frac_digits < 4)
                frac = frac * 10 + t[i].digitValue();
            else if (frac_digits == 4)
                round_up = t[i].digitValue() >= 5;
        }
    }
    // Trailing characters are refused, and so is text with no digits at all, such as "-" or ".";
    // ".5" and "5." are accepted.
    if (i != t.size() || whole_digits + frac_digits == 0)
        return false;
    // Pads the decimals to four places: "12.5" has frac 5, which becomes 5000, giving raw 125000.
    for (int d = frac_digits; d < 4; ++d)
        frac *= 10;
    const RawType raw = RawType(whole * Scale + frac + (round_up ? 1 : 0));
    out = FromRaw(negative ? -raw : raw);
    return true;
}

Currency Currency::FromString(const QString& text)
{
    Currency c;
    if (!TryFromString(text, c))
        throw EConvertError(QString("'%1' is not a valid currency value").arg(text));
    return c;
}

QString Currency::ToString() const
{
    using Unsigned = unsigned __int128;
    // Works on the magnitude as unsigned, so that negating the most negative raw value cannot
    // overflow.
    const Unsigned a = raw_ < 0 ? Unsigned(0) - Unsigned(raw_) : Unsigned(raw_);
    QString s;
    // Digits are prepended from the lowest; the isEmpty test writes one "0" when the whole part is
    // zero.
    for (Unsigned whole = a / Scale; s.isEmpty() || whole > 0; whole /= 10)
        s.prepend(QChar('0' + int(whole % 10)));
    if (const int frac = int(a % Scale)) {
        // raw 15005 gives "0005" and "1.0005"; raw 15000 gives "5000", chopped to "5", giving
        // "1.5".
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        s += '.' + f;
    }
    return raw_ < 0 ? '-' + s : s;
}
