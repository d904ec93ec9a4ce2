/*
 * Writes the pages of the main window to CSV files and reads entries from CSV or Timewarrior
 * files. Each export builds its contents and a file name from the page's title, then ends in
 * writeFile, which asks for the path. An import reads the file once, lets the dialog build a
 * preview from those bytes and writes only after it is confirmed; then the category lists and the
 * period page are brought up to date. The two file questions and the confirmation are replaceable
 * functions, set to real dialogs at first.
 */
#include "app/TExchangeCommands.h"

#include "editors/TImportDialog.h"
#include "editors/TMovedDatabase.h"
#include "app/TMainForm.h"
#include "reports/ReportTitles.h"
#include "store/CsvExport.h"
#include "store/EDatabaseError.h"
#include "store/StoreLog.h"
#include "store/TDM.h"
#include "store/TEntryImport.h"
#include "views/TAccountOverview.h"
#include "views/TLawOverview.h"
#include "views/TPayrollOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"
#include "widgets/CentredBox.h"
#include "widgets/ErrorBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString askSaveFileName(QWidget *parent, const QString &suggested) {
    return QFileDialog::getSaveFileName(parent, u"Exportieren"_s,
                                        QDir(documentsFolder()).filePath(suggested),
                                        u"CSV-Dateien (*.csv)"_s);
}

QString askOpenFileName(QWidget *parent) {
    return QFileDialog::getOpenFileName(
        parent, u"Importieren"_s, documentsFolder(),
        u"CSV-Dateien und Timewarrior-Exporte (*.csv *.json);;Alle Dateien (*)"_s);
}

// Named as the printout's PDF file would be.
QString fileNameOf(const QString &title, const QString &fallback) {
    return reportFileName(title, fallback, u"csv"_s);
}

// Counts and line numbers only: the file's texts are the user's.
void logPreview(const QString &path, const TEntryImport::Preview &preview) {
    // For a cancelled import too, as the caller logs before it looks at the answer.
    qCInfo(lcExchange) << "import of" << path << ":" << preview.rows.size() << "entries,"
                       << preview.duplicates.size() << "already stored,"
                       << preview.withoutDuration.size() << "without duration,"
                       << preview.overlaps.size() << "overlapping," << preview.newCategories.size()
                       << "new categories," << preview.refused.size() << "lines refused"
                       << (preview.windows1252 ? "(read as Windows-1252)" : "");
    for (const TEntryImport::Refusal &refusal : preview.refused)
        qCWarning(lcExchange).noquote() << "import of" << path << "refused line" << refusal.line
                                        << "-" << TImportDialog::refusalText(refusal);
}

// The first byte that is not white space decides: "  [{" is Timewarrior, a file starting with a
// letter is CSV. An empty or blank file counts as CSV.
bool isTimewarrior(const QByteArray &data) {
    // Its export is a JSON list; the program's CSV begins with a header of names.
    for (const char c : data) {
        if (c == '[')
            return true;
        // The cast keeps bytes from 0x80 up from turning negative where char is signed, which
        // would make them huge code points.
        if (!QChar::isSpace(uchar(c)))
            return false;
    }
    return false;
}

} // namespace

// Each page only signals that its command was chosen; the work is done here. The main window is
// the parent and so owns this object.
TExchangeCommands::TExchangeCommands(TDM &dm, TMainForm &mainForm)
    : QObject(&mainForm), saveFileName(askSaveFileName), openFileName(askOpenFileName),
      confirm([](TImportDialog &dialog) { return dialog.exec() == QDialog::Accepted; }), mDM(dm),
      mMainForm(mainForm) {
    connect(mainForm.TabSheet2, &TPeriodOverview::exportRequested, this,
            guarded([this] { exportPeriod(); }));
    connect(mainForm.TabSheet2, &TPeriodOverview::importRequested, this,
            guarded([this] { importEntries(); }));
    connect(mainForm.TabSheet1, &TSettlementOverview::exportRequested, this,
            guarded([this] { exportSettlement(); }));
    connect(mainForm.TabSheet3, &TAccountOverview::exportRequested, this,
            guarded([this] { exportAccount(); }));
    connect(mainForm.TabSheet4, &TPayrollOverview::exportRequested, this,
            guarded([this] { exportPayroll(); }));
    connect(mainForm.TabSheet5, &TLawOverview::exportRequested, this,
            guarded([this] { exportLaw(); }));
}

// The contents are complete before the path is asked for, so they hold the rows as they were when
// the export was called, and a cancelled dialog leaves no file behind.
void TExchangeCommands::writeFile(const QByteArray &contents, const QString &suggested) {
    const QString path = saveFileName(&mMainForm, suggested);
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and puts it in place of the target only at commit().
    // When a step fails, a file already there under that name keeps its old contents.
    QSaveFile file(path);
    // The order counts: each step runs only if the one before succeeded, and a short write stops
    // before commit().
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        qCInfo(lcExchange) << "export to" << path << "failed:" << file.errorString();
        showErrorBox(u"Die Datei '%1' kann nicht geschrieben werden:\n%2\n\nEs wurde nichts "
                     u"exportiert."_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    qCInfo(lcExchange) << "exported" << contents.size() << "bytes to" << path;
}

void TExchangeCommands::exportPeriod() {
    // Named after what the rows were selected by, as the printout is.
    const TPeriodOverview::Selection &shown = mMainForm.TabSheet2->lastRefresh();
    // lastRefresh() holds the selection the rows were loaded with. The page's controls may have
    // been changed since and would then name the file wrongly.
    const QString title = periodReportTitle(shown.mode, shown.day, shown.monthName, shown.yearText);
    writeFile(CsvExport::period(mDM.Daten), fileNameOf(title, u"Zeitraumübersicht"_s));
}

void TExchangeCommands::exportSettlement() {
    const TSettlementOverview::Selection &shown = mMainForm.TabSheet1->lastRefresh();
    const QString title = settlementReportTitle(shown.mode, shown.yearText);
    writeFile(CsvExport::settlement(mDM.Abrechnung), fileNameOf(title, u"Abrechnung"_s));
}

void TExchangeCommands::exportAccount() {
    const TAccountOverview &account = *mMainForm.TabSheet3;
    // Checked before writeFile, so no file name is asked for when there is nothing to export.
    if (!account.accountShown()) {
        informationBox(TAccountOverview::noAccountText() +
                       u"\n\nEs wird keine Datei gespeichert."_s);
        return;
    }
    writeFile(CsvExport::account(account.Periods),
              fileNameOf(account.title(), u"Arbeitszeitkonto"_s));
}

void TExchangeCommands::exportPayroll() {
    const TPayrollOverview &payroll = *mMainForm.TabSheet4;
    writeFile(CsvExport::payroll(payroll.Bands), fileNameOf(payroll.title(), u"Zuschläge"_s));
}

void TExchangeCommands::exportLaw() {
    const TLawOverview &law = *mMainForm.TabSheet5;
    writeFile(CsvExport::law(law.Befunde), fileNameOf(law.title(), u"Arbeitszeitgesetz"_s));
}

// Adds to the preview how many findings the working time rules give for the new rows. With the
// rules off, the preview's count is left alone.
void TExchangeCommands::countLawFindings(TEntryImport::Preview &preview) {
    if (!mDM.Law.active())
        return;
    std::vector<WorkingTimeLaw::Entry> entries;
    entries.reserve(preview.rows.size());
    for (const TEntryImport::Row &row : preview.rows)
        entries.push_back({row.entry.datum, row.entry.von, row.entry.bis});
    // All rows are checked in one call, so they can be judged together and not one by one.
    preview.lawFindings = int(mDM.Law.forNewEntries(entries).size());
}

// Nothing is written before the dialog is confirmed; each way out before that leaves the database
// as it was.
void TExchangeCommands::importEntries() {
    const QString path = openFileName(&mMainForm);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showErrorBox(u"Die Datei '%1' kann nicht gelesen werden:\n%2"_s.arg(
            QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    const QByteArray data = file.readAll();
    // The contents decide, not the file's extension: a JSON list named .csv is still read as
    // Timewarrior.
    const bool timewarrior = isTimewarrior(data);
    TConnection &connection = mDM.ADOConnection1;
    const SurchargeRules rules = mDM.Account.surchargeRules(mMainForm.WochentagsAufschlag);
    // The function given to the dialog holds data, rules and connection by reference, so they must
    // be declared before the dialog and outlive it. It can run again with another mapping without
    // reading the file anew; CSV ignores the mapping.
    TImportDialog dialog(
        path, timewarrior,
        [&](TEntryImport::TagMapping mapping) {
            TEntryImport::Preview preview =
                TEntryImport::preview(connection,
                                      timewarrior ? TEntryImport::readTimewarrior(data, mapping)
                                                  : TEntryImport::readCsv(data),
                                      rules);
            countLawFindings(preview);
            return preview;
        },
        &mMainForm);
    const bool confirmed = confirm(dialog);
    logPreview(path, dialog.preview());
    // A confirmed preview can still be empty, for instance when every line was refused or is
    // already stored.
    if (!confirmed || dialog.preview().rows.empty()) {
        qCInfo(lcExchange) << "import of" << path << "ended without writing";
        return;
    }
    try {
        // In the same try as the write, so a database error from either ends in the one message.
        mMainForm.movedDatabase().ensureInReach();
        TEntryImport::write(mDM.Entries, dialog.preview());
    } catch (const EDatabaseError &error) {
        qCInfo(lcExchange).noquote() << "import of" << path << "failed:" << error.message();
        showErrorBox(u"Der Import ist fehlgeschlagen; es wurde nichts übernommen.\n\n"_s +
                     error.message());
        return;
    }
    qCInfo(lcExchange) << "import of" << path << "wrote" << dialog.preview().rows.size()
                       << "entries";
    // Runs after the write, which may have added categories, and before the page is refreshed.
    takeNewCategories();
    mMainForm.TabSheet2->PVOfficeButton13Click();
    TMainForm::MessageDlgCtr(
        dialog.preview().rows.size() == 1
            ? u"1 Eintrag wurde importiert."_s
            : u"%1 Einträge wurden importiert."_s.arg(dialog.preview().rows.size()));
}

// Reads the categories anew and appends those the selection lists lack. Only the period page's ids
// are compared, so both pages must hold the same categories; one missing from the settlement page
// alone would not be added.
void TExchangeCommands::takeNewCategories() {
    TDataSet &kategorien = mDM.Kategorien;
    // Closed and opened again so that the rows just written are among those walked below.
    kategorien.Close();
    kategorien.Open();
    TPeriodOverview &period = *mMainForm.TabSheet2;
    TSettlementOverview &settlement = *mMainForm.TabSheet1;
    for (kategorien.First(); !kategorien.Eof(); kategorien.Next()) {
        const QString id = kategorien.FieldByName(u"ID"_s)->AsString();
        if (period.ComboBox5.contains(id))
            continue;
        const QString name = kategorien.FieldByName(u"Bezeichnung"_s)->AsString();
        // Name and id go in together, so that an index in the visible list finds its id in the
        // list beside it.
        appendCategory(*period.ComboBox4, period.ComboBox5, name, id);
        appendCategory(*settlement.ComboBox6, settlement.ComboBox7, name, id);
    }
}
