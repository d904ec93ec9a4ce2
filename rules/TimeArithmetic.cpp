#include "rules/TimeArithmetic.h"

#include "rules/EConvertError.h"

#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t msPerDay = 86'400'000;

QDate zeroDate() {
    return QDate(1899, 12, 30);
}

// Splits a date-time value into whole days and milliseconds of the day. Values before the
// zero date keep the time of day as a positive fraction, as the stored format defines.
void splitValue(double value, std::int64_t &days, std::int64_t &ms) {
    const double whole = std::trunc(value);
    days = static_cast<std::int64_t>(whole);
    ms = std::llround(std::fabs(value - whole) * msPerDay);
    if (ms >= msPerDay) {
        ms -= msPerDay;
        days += value < 0 ? -1 : 1;
    }
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QString DauerText(double dauer) {
    if (dauer < 0)
        return u"-"_s + DauerText(-dauer);
    // nearbyint rounds a tie to the even neighbour in the default rounding mode.
    const auto ms = static_cast<std::int64_t>(std::nearbyint(dauer * msPerDay));
    const std::int64_t hours = ms / 3'600'000;
    const std::int64_t minutes = ms / 60'000 % 60;
    return QString::number(hours).rightJustified(2, u'0') + u':' +
           QString::number(minutes).rightJustified(2, u'0');
}

int KalenderWoche(double datum) {
    return dateFromValue(datum).weekNumber();
}

double DauerVonBis(double von, double bis) {
    return bis >= von ? bis - von : bis - von + 1;
}

namespace {

// AufschlagNormieren's steps with the text cut to size after each; size < 0 cuts nothing.
QString normalised(const QString &aufschlag, qsizetype size) {
    auto cut = [size](const QString &text) {
        return size < 0 ? text : text.left(size);
    };
    if (aufschlag.isEmpty())
        return u"0,00"_s;
    if (!aufschlag.contains(u','))
        return cut(aufschlag + u",00"_s);
    // Each step re-reads the text as the previous step left it, cut to the column size.
    QString text = aufschlag;
    auto comma = [&text] {
        return text.indexOf(u',') + 1;
    }; // 1-based, 0 when cut away
    if (comma() == text.size() - 1)
        text = cut(text + u'0');
    if (comma() != 0 && comma() == text.size())
        text = cut(text + u"00"_s);
    if (comma() == 1)
        text = cut(u'0' + text);
    return cut(text);
}

} // namespace

QString AufschlagNormieren(const QString &aufschlag) {
    return normalised(aufschlag, entrySurchargeSize);
}

QString wholeNormalisedSurcharge(const QString &aufschlag) {
    return normalised(aufschlag, -1);
}

double AufschlagWert(const QString &aufschlag) {
    // Blanks, [sign], digits with at most one comma, [E [sign] digits], blanks.
    const auto fail = [&aufschlag] {
        return EConvertError::gleitkomma(aufschlag);
    };
    const qsizetype n = aufschlag.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && aufschlag[i] == u' ')
            ++i;
    };
    auto takeSign = [&](QString &into) {
        if (i < n && (aufschlag[i] == u'+' || aufschlag[i] == u'-'))
            into += aufschlag[i++];
    };
    auto takeDigits = [&](QString &into) {
        const qsizetype from = i;
        while (i < n && isDigit(aufschlag[i]))
            into += aufschlag[i++];
        return i > from;
    };

    // The same number in C notation, with a zero wherever a digit group may be missing.
    QString number;
    skipBlanks();
    takeSign(number);
    QString whole, fraction;
    bool hasDigitOrComma = takeDigits(whole);
    if (i < n && aufschlag[i] == u',') {
        ++i;
        takeDigits(fraction);
        hasDigitOrComma = true;
    }
    number += (whole.isEmpty() ? u"0"_s : whole) + u'.' + (fraction.isEmpty() ? u"0"_s : fraction);
    if (i < n && (aufschlag[i] == u'E' || aufschlag[i] == u'e')) {
        ++i;
        number += u'e';
        takeSign(number);
        if (!takeDigits(number))
            throw fail();
        hasDigitOrComma = true;
    }
    skipBlanks();
    if (i != n || !hasDigitOrComma)
        throw fail();

    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw fail();
    return value;
}

double MitAufschlag(double dauer, double prozent) {
    if (prozent == 0)
        return dauer;
    return dauer + prozent * (dauer / 100);
}

TDatumsteile Datumsteile(double datum) {
    const QDate date = dateFromValue(datum);
    // Qt counts Monday = 1 … Sunday = 7; the stored weekday counts Sunday = 1 … Saturday = 7.
    return {date.day(), date.month(), date.year(), date.dayOfWeek() % 7 + 1};
}

QString monthName(int month) {
    static const char16_t *const names[] = {u"Januar",    u"Februar", u"März",     u"April",
                                            u"Mai",       u"Juni",    u"Juli",     u"August",
                                            u"September", u"Oktober", u"November", u"Dezember"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

QDate dateFromValue(double datum) {
    std::int64_t days, ms;
    splitValue(datum, days, ms);
    return zeroDate().addDays(days);
}

QTime timeFromValue(double datum) {
    std::int64_t days, ms;
    splitValue(datum, days, ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime dateTimeFromValue(double datum) {
    return QDateTime(dateFromValue(datum), timeFromValue(datum));
}

double valueFromDate(QDate date) {
    return static_cast<double>(zeroDate().daysTo(date));
}

double valueFromTime(QTime time) {
    return static_cast<double>(time.msecsSinceStartOfDay()) / msPerDay;
}

double valueFromDateTime(const QDateTime &dateTime) {
    const double days = valueFromDate(dateTime.date());
    const double time = valueFromTime(dateTime.time());
    return days < 0 ? days - time : days + time;
}
