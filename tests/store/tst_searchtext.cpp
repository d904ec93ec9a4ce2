/*
 * Pins down how text is folded for the search and that the SQL function sdx_contains agrees with
 * SearchText. The folding is checked by itself first; then the same pairs of text and needle go
 * through the C++ function and through a query on a TConnection, and both have to give the same
 * answer.
 */
#include "../TempDatabase.h"
#include "rules/SearchText.h"
#include "store/TConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// The folding the search compares with, and the SQL function that must fold the same way.
class TestSearchText : public QObject {
    Q_OBJECT

private slots:
    void folding_data();
    void folding();
    void sqlFunctionMatchesTheFolding_data();
    void sqlFunctionMatchesTheFolding();
};

void TestSearchText::folding_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("plain") << u"Besprechung 14 Uhr"_s << u"besprechung 14 uhr"_s;
    QTest::newRow("umlauts") << u"ÄÖÜäöü"_s << u"aouaou"_s;
    // The capital sharp s gives two letters as well, so a folded text can be longer than the one
    // typed.
    QTest::newRow("sharp s, small and capital") << u"Straße STRAẞE"_s << u"strasse strasse"_s;
    // é and ñ are a letter with a mark and lose the mark. Ø is a letter of its own in Unicode, so
    // it just becomes small.
    QTest::newRow("other marked letters") << u"Café Señor Øre"_s << u"cafe senor øre"_s;
    // U followed by a combining mark looks like Ü and has to fold to the same text.
    QTest::newRow("a mark typed apart") << u"U\u0308ber"_s << u"uber"_s;
    QTest::newRow("wildcards and quotes stay") << u"100% _a_ 'x'"_s << u"100% _a_ 'x'"_s;
    QTest::newRow("other scripts keep their case folding") << u"ΑΒΓ"_s << u"αβγ"_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestSearchText::folding() {
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(SearchText::folded(text), folded);
}

void TestSearchText::sqlFunctionMatchesTheFolding_data() {
    // A QVariant and not a QString, because a column can also hold NULL or a number.
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("found");

    QTest::newRow("other case") << QVariant(u"Über den Berg"_s) << u"über"_s << true;
    QTest::newRow("plain letters typed") << QVariant(u"Über den Berg"_s) << u"UBER"_s << true;
    // ü folds to u and not to ue, so the spelling with two letters does not match.
    QTest::newRow("spelt out is another word") << QVariant(u"Über"_s) << u"ueber"_s << false;
    QTest::newRow("ss for ß") << QVariant(u"Straße"_s) << u"STRASSE"_s << true;
    QTest::newRow("percent is no wildcard") << QVariant(u"100 Stück"_s) << u"1%"_s << false;
    QTest::newRow("percent as it stands") << QVariant(u"100% fertig"_s) << u"0% f"_s << true;
    QTest::newRow("underscore is no wildcard") << QVariant(u"abc"_s) << u"a_c"_s << false;
    QTest::newRow("no remark") << QVariant() << u"a"_s << false;
    QTest::newRow("empty needle") << QVariant(u"abc"_s) << u""_s << true;
    QTest::newRow("a number stored as such") << QVariant(1234) << u"23"_s << true;
}

void TestSearchText::sqlFunctionMatchesTheFolding() {
    QFETCH(QVariant, text);
    QFETCH(QString, needle);
    QFETCH(bool, found);
    // The C++ function takes text. The rows with NULL and with a number are checked through SQL
    // alone.
    if (text.typeId() == QMetaType::QString)
        QCOMPARE(SearchText::contains(text.toString(), needle), found);
    TempDatabase db;
    TConnection connection;
    // SQLite knows such a function per connection, so the query has to run on one that TConnection
    // has opened.
    connection.Open(db.file());
    QSqlQuery query(connection.database());
    QVERIFY(query.prepare(u"SELECT sdx_contains(?, ?)"_s));
    query.addBindValue(text);
    query.addBindValue(needle);
    QVERIFY2(query.exec() && query.next(), qPrintable(query.lastError().text()));
    // NULL as text must not count as a hit; a result of 0 and one of NULL both read as false here.
    QCOMPARE(query.value(0).toBool(), found);
}

QTEST_MAIN(TestSearchText)
#include "tst_searchtext.moc"
