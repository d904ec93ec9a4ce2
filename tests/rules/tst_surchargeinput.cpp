/*
 * Checks how a typed surcharge is judged and how a stored one is shown. A refused text must bring
 * exactly the German message built by the helpers below, with the typed text quoted in full. An
 * accepted one is also run through the normalising and converting functions, so that the judgement
 * and the later reading can't drift apart.
 */
#include "rules/SurchargeInput.h"
#include "rules/TimeArithmetic.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSurchargeInput : public QObject {
    Q_OBJECT

private slots:
    void surchargeProblem_data();
    void surchargeProblem();
    void displayText_data();
    void displayText();
};

namespace {

// The three message builders name the field as Freitag, the same name surchargeProblem() is called
// with. A change to the wording has to be made here too.
QString noNumber(const QString &typed) {
    return u"\u201E%1\u201C ist kein Aufschlag (Feld \u201EFreitag\u201C). Bitte eine Zahl "
           u"eingeben, z. B. 25 oder 12,5."_s.arg(typed);
}

QString tooLarge(const QString &typed) {
    return u"\u201E%1\u201C ist zu groß für einen Aufschlag (Feld \u201EFreitag\u201C). Ein "
           u"Aufschlag beträgt höchstens 999,99 %."_s.arg(typed);
}

QString tooLong(const QString &typed) {
    return u"\u201E%1\u201C hat zu viele Stellen für einen Aufschlag (Feld \u201EFreitag\u201C). "
           u"Bitte höchstens 999,99 mit zwei Nachkommastellen eingeben."_s.arg(typed);
}

} // namespace

void TestSurchargeInput::surchargeProblem_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: an entry takes it

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("whole number") << u"25"_s << QString();
    QTest::newRow("comma") << u"12,5"_s << QString();
    QTest::newRow("third decimal, fits") << u"12,345"_s << QString();
    QTest::newRow("negative, a number") << u"-5"_s << QString(); // the entry refuses it
    QTest::newRow("the largest") << u"999,99"_s << QString();
    QTest::newRow("zero") << u"0"_s << QString();
    // Judged before the text is cut: the first six characters alone, 999,99, would be within the
    // limit.
    QTest::newRow("just above") << u"999,991"_s << tooLarge(u"999,991"_s);
    QTest::newRow("1000") << u"1000"_s << tooLarge(u"1000"_s);
    QTest::newRow("eight digits") << u"99999999"_s << tooLarge(u"99999999"_s);
    // The value is small enough, but six characters hold only 0,1234, so digits would be lost.
    QTest::newRow("too many decimals") << u"0,123456"_s << tooLong(u"0,123456"_s);
    // Not above the limit, so the length decides: with its decimals, -1000,00 has more than six
    // characters.
    QTest::newRow("negative, too long") << u"-1000"_s << tooLong(u"-1000"_s);
    QTest::newRow("point") << u"25.00"_s << noNumber(u"25.00"_s);
    QTest::newRow("letters") << u"abc"_s << noNumber(u"abc"_s);
    QTest::newRow("two commas") << u"1,2,3"_s << noNumber(u"1,2,3"_s);
    // The text as typed: nothing appended by the normalisation, nothing cut.
    QTest::newRow("exponent") << u"1e9"_s << noNumber(u"1e9"_s);
    QTest::newRow("three pasted lines")
        << u"Zeile 1\nZeile 2\nZeile 3"_s << noNumber(u"Zeile 1\nZeile 2\nZeile 3"_s);
    QTest::newRow("a long paste") << u"12345678901234567890"_s
                                  << tooLarge(u"12345678901234567890"_s);
}

void TestSurchargeInput::surchargeProblem() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QCOMPARE(::surchargeProblem(typed, u"Freitag"_s), message);
    // Whatever is accepted an entry reads whole, within the limit.
    if (message.isEmpty()) {
        // Normalising cuts at six characters; for an accepted text the uncut form must be the
        // same, so nothing was lost.
        QCOMPARE(wholeNormalisedSurcharge(typed), AufschlagNormieren(typed));
        QVERIFY(AufschlagWert(AufschlagNormieren(typed)) <= maxSurcharge);
    }
}

void TestSurchargeInput::displayText_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Empty stays empty here, while AufschlagNormieren() turns it into 0,00.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("whole") << u"25"_s << u"25,00"_s;
    QTest::newRow("zero") << u"0"_s << u"0,00"_s;
    QTest::newRow("one decimal") << u"7,5"_s << u"7,50"_s;
    QTest::newRow("comma first") << u",5"_s << u"0,50"_s;
    QTest::newRow("as stored") << u"12,50"_s << u"12,50"_s;
    QTest::newRow("third decimal stays") << u"12,345"_s << u"12,345"_s;
    // What no entry could take is shown whole, so it can be seen and mended.
    QTest::newRow("no number") << u"abc"_s << u"abc"_s;
    // Plain normalising would cut this to 999999, a different number that looks valid.
    QTest::newRow("too large") << u"99999999"_s << u"99999999"_s;
}

void TestSurchargeInput::displayText() {
    QFETCH(QString, stored);
    QTEST(surchargeDisplayText(stored), "shown");
}

QTEST_APPLESS_MAIN(TestSurchargeInput)
#include "tst_surchargeinput.moc"
