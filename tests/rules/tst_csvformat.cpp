/*
 * Checks the CSV writer and reader of CsvFormat separately and as a round trip. One table of texts
 * is run through the plain quoting and through the variant that also protects formula starts.
 * Another goes through textField, document, parse and fromTextField and must come back unchanged.
 * The remaining tests pin the exact bytes of a document, the line number each record carries, and
 * the line reported when a quote is never closed.
 */
#include "rules/CsvFormat.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCsvFormat : public QObject {
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void textSurvivesWritingAndReading_data();
    void textSurvivesWritingAndReading();
    void documentLayout();
    void recordsAndTheirLines();
    void openQuoteIsReported();
};

void TestCsvFormat::fields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("textField");
    QTest::newRow("plain") << u"Büro"_s << u"Büro"_s << u"Büro"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("separator") << u"a;b"_s << u"\"a;b\""_s << u"\"a;b\""_s;
    QTest::newRow("quote") << u"sagte \"ja\""_s << u"\"sagte \"\"ja\"\"\""_s
                           << u"\"sagte \"\"ja\"\"\""_s;
    QTest::newRow("line break") << u"a\r\nb"_s << u"\"a\r\nb\""_s << u"\"a\r\nb\""_s;
    // textField puts an apostrophe in front of text starting with =, +, -, @, a tab or an
    // apostrophe, while field leaves the start alone.
    QTest::newRow("formula") << u"=1+2"_s << u"=1+2"_s << u"'=1+2"_s;
    QTest::newRow("plus") << u"+49 170"_s << u"+49 170"_s << u"'+49 170"_s;
    QTest::newRow("minus") << u"-3"_s << u"-3"_s << u"'-3"_s;
    QTest::newRow("at") << u"@SUMME(A1)"_s << u"@SUMME(A1)"_s << u"'@SUMME(A1)"_s;
    // A leading apostrophe is doubled so that reading can strip exactly one: '=x is written as
    // ''=x and comes back as '=x, not as =x.
    QTest::newRow("apostrophe") << u"'=x"_s << u"'=x"_s << u"''=x"_s;
    QTest::newRow("formula with separator")
        << u"=HYPERLINK(\"x\";\"y\")"_s << u"\"=HYPERLINK(\"\"x\"\";\"\"y\"\")\""_s
        << u"\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\""_s;
    // Calc's German default import splits at commas and tabs too.
    QTest::newRow("decimal comma") << u"0,00"_s << u"\"0,00\""_s << u"\"0,00\""_s;
    QTest::newRow("tab inside") << u"a\tb"_s << u"\"a\tb\""_s << u"\"a\tb\""_s;
    // The apostrophe goes inside the quotes, so it is part of the field's content and not text
    // before an opening quote.
    QTest::newRow("leading tab") << u"\tTab"_s << u"\"\tTab\""_s << u"\"'\tTab\""_s;
    QTest::newRow("inner equals") << u"a=b"_s << u"a=b"_s << u"a=b"_s;
}

void TestCsvFormat::fields() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, textField);
    QCOMPARE(CsvFormat::field(text), field);
    QCOMPARE(CsvFormat::textField(text), textField);
}

void TestCsvFormat::textSurvivesWritingAndReading_data() {
    QTest::addColumn<QString>("text");
    // Row names are percent-encoded because the texts contain line breaks and quotes.
    for (const QString &text : {u"Büro"_s, u""_s, u"a;b"_s, u"\"\""_s, u"a\r\nb"_s, u"a\nb\n"_s,
                                u"=1+2"_s, u"+1"_s, u"-"_s, u"@"_s, u"'"_s, u"'=1"_s, u"''=1"_s,
                                u"\t=1"_s, u" =1"_s, u"'abc"_s, u"Zeile 1\r\n\"Zeile\"; 2\r\n=3"_s})
        QTest::newRow(text.toUtf8().toPercentEncoding().constData()) << text;
}

void TestCsvFormat::textSurvivesWritingAndReading() {
    QFETCH(QString, text);
    const QByteArray file =
        CsvFormat::document({u"A"_s, u"B"_s}, {{CsvFormat::textField(text), u"x"_s}});
    std::vector<CsvFormat::Record> records;
    QVERIFY(CsvFormat::parse(file, records, nullptr));
    QCOMPARE(records.size(), size_t(2));
    QCOMPARE(records[1].fields.size(), 2);
    QCOMPARE(CsvFormat::fromTextField(records[1].fields[0]), text);
    QCOMPARE(records[1].fields[1], u"x"_s);
}

void TestCsvFormat::documentLayout() {
    const QByteArray file =
        CsvFormat::document({u"Datum"_s, u"Stunden"_s}, {{u"02.03.2026"_s, u"8,50"_s}});
    // document writes fields as given: 8,50 stays bare here, though field would quote the comma,
    // so callers quote first. The literal is split after \xBF because the D of Datum is a hex
    // digit and would join the escape.
    QCOMPARE(file, QByteArray("\xEF\xBB\xBF"
                              "Datum;Stunden\r\n02.03.2026;8,50\r\n"));
}

void TestCsvFormat::recordsAndTheirLines() {
    const QByteArray file = "\xEF\xBB\xBF"
                            "A;B\r\n"
                            "1;\"zwei\r\nZeilen\"\r\n"
                            "\r\n"
                            "3;;\n"
                            "\"\"\n"
                            "Notiz \"x\";a\"b\r\n";
    std::vector<CsvFormat::Record> records;
    QVERIFY(CsvFormat::parse(file, records, nullptr));
    QCOMPARE(records.size(), size_t(5));
    QCOMPARE(records[0].fields, QStringList({u"A"_s, u"B"_s}));
    QCOMPARE(records[1].line, 2);
    QCOMPARE(records[1].fields, QStringList({u"1"_s, u"zwei\r\nZeilen"_s}));
    QCOMPARE(records[2].line, 5);
    QCOMPARE(records[2].fields, QStringList({u"3"_s, QString(), QString()}));
    QCOMPARE(records[3].line, 6);
    // A quoted empty field is a record with one empty field, unlike the blank line above.
    QCOMPARE(records[3].fields, QStringList({QString()}));
    // Quotes inside an unquoted field, as typed by hand, are text.
    QCOMPARE(records[4].fields, QStringList({u"Notiz \"x\""_s, u"a\"b"_s}));
}

void TestCsvFormat::openQuoteIsReported() {
    std::vector<CsvFormat::Record> records;
    int line = 0;
    QVERIFY(!CsvFormat::parse("A;B\r\n1;2\r\n3;\"offen\r\n4;5\r\n", records, &line));
    // The open quote swallows the rest of the input, yet the line reported is the one where its
    // record starts.
    QCOMPARE(line, 3);
}

QTEST_GUILESS_MAIN(TestCsvFormat)
#include "tst_csvformat.moc"
