#include "register/money_text.h"

#include <QLocale>
#include <limits>

QString money_text(Currency amount)
{
    // Whole cents, rounded half away from zero, kept in integers so large sums stay exact.
    const Currency::RawType raw = amount.Raw();
    const Currency::RawType cents = (raw >= 0 ? raw + 50 : raw - 50) / 100;
    const Currency::RawType magnitude = cents < 0 ? -cents : cents;
    const int fraction = int(magnitude % 100);
    const QLocale locale;
    const Currency::RawType whole = magnitude / 100;
    QString text;
    if (whole <= Currency::RawType(std::numeric_limits<qulonglong>::max())) {
        text = locale.toString(qulonglong(whole));
    } else {
        // A sum past 64 bits: its digits in groups of three, as the locale writes thousands.
        int digits = 0;
        for (Currency::RawType rest = whole; rest > 0; rest /= 10, ++digits) {
            if (digits > 0 && digits % 3 == 0)
                text.prepend(locale.groupSeparator());
            text.prepend(QChar('0' + int(rest % 10)));
        }
    }
    // Only a zero decimal part goes, found by the locale's own decimal separator, so a point
    // used as thousands separator is never touched.
    if (fraction != 0)
        text += locale.decimalPoint() + locale.toString(fraction).rightJustified(2, locale.zeroDigit().at(0));
    return cents < 0 ? locale.negativeSign() + text : text;
}
