/*
 * Edits one table row through seven data-bound fields. open() puts the row into edit state before
 * the dialog shows; from there either button ends the edit, by Post or by Cancel, and closes the
 * table, so that the next open() starts afresh. The rows array ties each place on screen to its
 * weekday's name and column.
 */
#include "editors/TWTAForm.h"

#include "editors/SurchargeField.h"
#include "editors/TDBEdit.h"
#include "editors/TMovedDatabase.h"
#include "store/TDM.h"
#include "views/ViewControls.h"
#include "widgets/PVOfficeButton.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

struct Row {
    const char16_t *day;
    int column;
};
constexpr Row rows[] = {{u"Montag", 1},  {u"Dienstag", 2}, {u"Mittwoch", 3}, {u"Donnerstag", 4},
                        {u"Freitag", 5}, {u"Samstag", 6},  {u"Sonntag", 0}};

// row counts from Monday as 0 and must stay below 7; it is not checked here.
QString weekdayName(size_t row) {
    return QString::fromUtf16(rows[row].day);
}

} // namespace

TWTAForm::TWTAForm(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved)
    : TEditorWindow(mainWindow, QSize(186, 246)), mDM(dm), mMoved(moved), mMainWindow(mainWindow) {
    setWindowTitle(u"Aufschläge"_s);
    QWidget *panel = background();
    PVOfficeButton86 = makeTitle(u" Aufschläge"_s, QRect(5, 5, 176, 20), true);

    for (int i = 0; i < 7; ++i) {
        QLabel *label = makeLabel(weekdayName(size_t(i)) + u':', QPoint(8, 40 + 24 * i));
        // The column comes from the table, not from i: the last field, i = 6, is Sunday and binds
        // to WT0.
        auto *edit = new TDBEdit(&dm.AufschlaegeDS, u"WT%1"_s.arg(rows[i].column), panel);
        edit->setGeometry(112, 32 + 24 * i, 57, 21);
        labelField(label, edit);
        makeSurchargeField(edit);
        DBEdits[size_t(i)] = edit;
        if (i > 0)
            setTabOrder(DBEdits[size_t(i - 1)], edit);
    }
    PVOfficeButton1 = makeCommandButton(u"Speichern"_s, QRect(8, 216, 81, 20),
                                        [this] { PVOfficeButton1Click(); });
    PVOfficeButton88 = makeCommandButton(u"Abbrechen"_s, QRect(96, 216, 81, 20),
                                         [this] { PVOfficeButton88Click(); });
    setDefaultButton(PVOfficeButton1);
    setCancelButton(PVOfficeButton88);
}

void TWTAForm::open() {
    TDataSet &aufschlaege = mDM.Aufschlaege;
    aufschlaege.Open();
    // If there is no way into edit state, the table is closed again before the error goes on, as
    // no dialog will be there to close it.
    try {
        aufschlaege.First();
        aufschlaege.Edit();
    } catch (...) {
        aufschlaege.Close();
        throw;
    }
    openOver(mMainWindow);
    DBEdits[0]->setFocus(Qt::OtherFocusReason);
}

void TWTAForm::PVOfficeButton1Click() {
    // A surcharge that an entry cannot read would break every later entry of its weekday.
    for (size_t i = 0; i < DBEdits.size(); ++i)
        if (!acceptSurcharge(DBEdits[i], weekdayName(i)))
            return;
    // All seven texts have passed by now. If the reach check or Post throws, Close and closeBack
    // are skipped and the row stays in edit state for another try.
    TDataSet &aufschlaege = mDM.Aufschlaege;
    // A failing save leaves the dialog open with what was typed.
    mMoved.ensureInReach();
    aufschlaege.Post();
    aufschlaege.Close();
    closeBack();
}

void TWTAForm::PVOfficeButton88Click() {
    TDataSet &aufschlaege = mDM.Aufschlaege;
    if (aufschlaege.Active())
        aufschlaege.Cancel();
    aufschlaege.Close();
    closeBack();
}

void TWTAForm::cancelByClose() {
    PVOfficeButton88Click();
}
