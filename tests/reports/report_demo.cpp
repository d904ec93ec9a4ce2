// Prints the five reports with a month of made-up entries into PDF files, to judge the look
// by eye: report-demo <folder>.

#include "reports/TAccountReport.h"
#include "reports/TPayrollReport.h"
#include "reports/TPRNForm.h"
#include "rules/TimeArithmetic.h"

#include <QApplication>
#include <QDir>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace {

// Times and durations are fractions of a day, derived from the day number, so each run gives the
// same output. Four categories and five remarks take turns at different rates, so empty and long
// texts meet in changing pairs. The total adds the numeric values, not the texts already formatted
// for the rows.
PeriodReportData month() {
    PeriodReportData data;
    data.title = u"Monatsübersicht: März 2026"_s;
    data.printedAt = QDateTime(QDate(2026, 4, 1), QTime(9, 15, 42));
    const QStringList categories = {u"Entwicklung"_s, u"Kundentermin"_s, QString(),
                                    u"Bereitschaftsdienst am Wochenende mit langer Bezeichnung"_s};
    const QStringList remarks = {
        QString(), u"Abstimmung mit dem Kunden"_s,
        u"Fehlersuche in der Datenbankanbindung, danach Tests für die Berichte geschrieben und "
        "mit dem Team besprochen, was bis Freitag noch fertig werden muss."_s,
        u"Anreise\nWorkshop\nAbreise\n"_s,
        u"Rufbereitschaft über Nacht; zwei Einsätze wegen Serverausfall, jeweils mit "
        "Rückmeldung an die Leitstelle und Eintrag im Störungsbuch. Danach Übergabe an die "
        "Frühschicht und Bericht an die Abteilungsleitung."_s};
    double total = 0;
    for (int day = 1; day <= 31; ++day) {
        const int kind = day % 5;
        PeriodReportData::Row row;
        row.datum = QDate(2026, 3, day).toString(u"dd.MM.yyyy"_s);
        const QTime von(7 + day % 3, (day * 15) % 60);
        // Days 4, 9, 14 and so on last 25.5 hours, so that a duration beyond 24 hours gets
        // printed. The others last 7.5 to 8.25 hours: day 1 has 7.75.
        const double dauer = kind == 4 ? 25.5 / 24 : (7.5 + day % 4 * 0.25) / 24;
        row.von = von.toString(u"HH:mm"_s);
        // Taking off the whole days turns the end back into a time of day: day 4 starts at 08:00,
        // 25.5 hours later is 33.5 hours, printed as 09:30.
        row.bis = timeFromValue(valueFromTime(von) + dauer - std::floor(valueFromTime(von) + dauer))
                      .toString(u"HH:mm"_s);
        row.aufschlag = kind == 4 ? u"25,00"_s : u"0,00"_s;
        row.katBez = categories[day % categories.size()];
        row.bemerkungen = remarks[kind];
        // The surcharge of 25 percent lengthens the total: 25.5 hours become 31.875.
        row.gesamtValue = kind == 4 ? dauer * 1.25 : dauer;
        row.gesamt = DauerText(row.gesamtValue);
        total += row.gesamtValue;
        data.rows.push_back(row);
    }
    // A day whose remarks are longer than a page: they go on over the next pages.
    PeriodReportData::Row log = data.rows.back();
    QStringList lines;
    for (int line = 1; line <= 60; ++line)
        lines.append(u"%1. Eintrag im Einsatzprotokoll"_s.arg(line));
    log.bemerkungen = lines.join(u'\n');
    // Rows 0 to 19 hold days 1 to 20, so the copy lands after the 20th although it carries the
    // date of the 31st. The position needs at least 20 rows to exist.
    data.rows.insert(data.rows.begin() + 20, log);
    // The copy kept the 8.25 hours of the 31st, so they count a second time; otherwise the sum
    // would not match the rows.
    total += log.gesamtValue;
    data.sum = DauerText(total);
    return data;
}

SettlementReportData weeks() {
    SettlementReportData data;
    data.title = u"Wochenabrechnung für das Jahr 2026"_s;
    data.category = u"Kategorie: ALLE"_s;
    data.printedAt = QDateTime(QDate(2026, 4, 1), QTime(9, 15, 42));
    double total = 0;
    for (int week = 1; week <= 14; ++week) {
        // The weeks run from 36 to 42 hours, twice through, which makes 546 hours in total.
        const double sum = (36 + week % 7) / 24.0;
        total += sum;
        data.rows.push_back({u"Kalenderwoche: %1"_s.arg(week), DauerText(sum)});
    }
    data.sum = DauerText(total);
    return data;
}

AccountReportData months() {
    AccountReportData data;
    data.title = u"Arbeitszeitkonto: 2026 (monatlich)"_s;
    data.subtitle = u"Resturlaub 2026: 22 Tage"_s;
    data.printedAt = QDateTime(QDate(2026, 4, 1), QTime(9, 15, 42));
    // Finished texts, consistent among themselves: in February 118:00 worked plus 40:00 credited
    // less 160:00 gives -02:00, which takes the balance from 02:30 to 00:30.
    data.rows = {{u"Januar 2026"_s, u"160:00"_s, u"162:30"_s, u"00:00"_s, u"02:30"_s, u"02:30"_s},
                 {u"Februar 2026"_s, u"160:00"_s, u"118:00"_s, u"40:00"_s, u"-02:00"_s, u"00:30"_s},
                 {u"März 2026"_s, u"176:00"_s, u"181:15"_s, u"00:00"_s, u"05:15"_s, u"05:45"_s}};
    data.sum = {u"496:00"_s, u"461:45"_s, u"40:00"_s, u"05:45"_s, u"05:45"_s};
    return data;
}

PayrollReportData december() {
    PayrollReportData data;
    data.title = u"Zuschläge: Dezember 2026"_s;
    data.subtitle = u"Kategorie: ALLE, Grundlohn je Stunde: 16,00 €, Feiertage: Sachsen"_s;
    data.printedAt = QDateTime(QDate(2027, 1, 4), QTime(9, 15, 42));
    // An amount is hours times the base wage times the rate: 12 hours at 16,00 € and 25 % give
    // 48,00 €.
    data.bands = {{u"Nacht 25 %"_s, u"12:00"_s, u"12,00"_s, u"48,00"_s},
                  {u"Nacht 40 %"_s, u"12:00"_s, u"12,00"_s, u"76,80"_s},
                  {u"Sonntag 50 %"_s, u"00:00"_s, u"0,00"_s, u"0,00"_s},
                  {u"Feiertag 125 %"_s, u"00:00"_s, u"0,00"_s, u"0,00"_s},
                  {u"Feiertag 150 %"_s, u"16:00"_s, u"16,00"_s, u"384,00"_s},
                  {u"Gesamt"_s, u"40:00"_s, u"40,00"_s, u"508,80"_s}};
    // The last five cells follow the order of the bands above. Three shifts make 24 hours, yet the
    // bands add up to 40:00, because 16 hours count both as night and as holiday.
    data.details = {
        {u"23.12.2026"_s, u"22:00"_s, u"06:00"_s, u"04:00"_s, u"04:00"_s, {}, {}, {}},
        {u"24.12.2026"_s, u"22:00"_s, u"06:00"_s, u"04:00"_s, u"04:00"_s, {}, {}, u"08:00"_s},
        {u"25.12.2026"_s, u"22:00"_s, u"06:00"_s, u"04:00"_s, u"04:00"_s, {}, {}, u"08:00"_s}};
    data.bandSums = {u"12:00"_s, u"12:00"_s, u"00:00"_s, u"00:00"_s, u"16:00"_s};
    return data;
}

// Works for a report type that offers pageLayout() and paint() for the given data. The layout is
// set before painting starts, as the first page takes its size from it; the PDF is complete once
// the local writer is destroyed on return.
template<typename Report, typename Data>
void write(const Report &report, const Data &data, const QString &file) {
    QPdfWriter writer(file);
    writer.setPageLayout(report.pageLayout());
    report.paint(writer, data);
}

} // namespace

int main(int argc, char **argv) {
    // Must exist before the reports are painted, since drawing text needs the fonts of the GUI
    // application.
    QApplication app(argc, argv);
    // Without an argument the files go to the current folder. A folder that is named has to exist
    // already, as it is not created here.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    TPRNForm PRNForm;
    const PeriodReportData period = month();
    write(PRNForm.QuickRep3, period, folder.filePath(u"QuickRep3.pdf"_s));
    write(PRNForm.QuickRep1, period, folder.filePath(u"QuickRep1.pdf"_s));
    write(PRNForm.QuickRep2, weeks(), folder.filePath(u"QuickRep2.pdf"_s));
    write(TAccountReport(), months(), folder.filePath(u"Arbeitszeitkonto.pdf"_s));
    write(TPayrollReport(), december(), folder.filePath(u"Zuschlaege.pdf"_s));
    PayrollReportData year = december();
    year.title = u"Zuschläge: 2026"_s;
    year.times = false;
    year.firstCaption = u"Monat"_s;
    // In the yearly form the first cell names a month, and the cells for start and end stay empty.
    year.details = {{u"September 2026"_s, {}, {}, u"04:00"_s, {}, {}, {}, {}},
                    {u"Dezember 2026"_s, {}, {}, u"12:00"_s, u"12:00"_s, {}, {}, u"16:00"_s}};
    write(TPayrollReport(), year, folder.filePath(u"Zuschlaege-Jahr.pdf"_s));
    return 0;
}
