#include "editors/TForm8.h"

#include "editors/SurchargeField.h"
#include "editors/TDBEdit.h"
#include "editors/TMovedDatabase.h"
#include "store/TDM.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"
#include "widgets/PVOfficeButton.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TForm8::TForm8(TDM &dm, QWidget *mainWindow, TMovedDatabase &moved, TPeriodOverview &period,
               TSettlementOverview &settlement)
    : TEditorWindow(mainWindow, QSize(217, 140)), mDM(dm), mMoved(moved), mPeriod(period),
      mSettlement(settlement) {
    setWindowTitle(u"Neue Kategorie"_s);
    QWidget *panel = background();
    PVOfficeButton86 = makeTitle(u" Neue Kategorie:"_s, QRect(5, 5, 207, 20), false);
    DBEdit1 = new TDBEdit(&dm.KategorienDS, u"Bezeichnung"_s, panel);
    DBEdit1->setGeometry(8, 32, 201, 22);
    // It has no label of its own; it holds the name of the category.
    DBEdit1->setAccessibleName(u"Bezeichnung"_s);
    Label1 = makeLabel(u"Aufschlag:"_s, QPoint(8, 64));
    DBEdit2 = new TDBEdit(&dm.KategorienDS, u"Aufschlag"_s, panel);
    DBEdit2->setGeometry(120, 56, 89, 22);
    labelField(Label1, DBEdit2);
    makeSurchargeField(DBEdit2);
    // A category's "0" overrides the weekday's surcharge; only an empty field leaves it.
    // Non-breaking blanks keep "0 = kein Aufschlag" on a line of its own.
    Label2 =
        new QLabel(u"leer = Aufschlag des Wochentags, 0\u00A0=\u00A0kein\u00A0Aufschlag"_s, panel);
    Label2->setWordWrap(true);
    Label2->setGeometry(8, 82, 201, 26);
    DBEdit2->setAccessibleDescription(Label2->text());
    PVOfficeButton1 = makeCommandButton(u"Speichern"_s, QRect(8, 114, 89, 20),
                                        [this] { PVOfficeButton1Click(); });
    PVOfficeButton88 = makeCommandButton(u"Abbrechen"_s, QRect(120, 114, 89, 20),
                                         [this] { PVOfficeButton88Click(); });
    setTabOrder(DBEdit1, DBEdit2);
    setDefaultButton(PVOfficeButton1);
    setCancelButton(PVOfficeButton88);
}

void TForm8::open(QWidget *opener) {
    // Shown first: its opener's grid losing the focus then finds no new row to drop.
    openOver(opener);
    try {
        mDM.Kategorien.Append();
    } catch (...) {
        closeBack();
        throw;
    }
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm8::PVOfficeButton1Click() {
    // A surcharge that an entry cannot read would break every later entry of the category.
    if (!acceptSurcharge(DBEdit2, u"Aufschlag"_s))
        return;
    TDataSet &kategorien = mDM.Kategorien;
    kategorien.FieldByName(u"Visible"_s)->setAsBoolean(true);
    // A failing save leaves the dialog open on its row.
    mMoved.ensureInReach();
    kategorien.Post();
    // The toggle button of the category list follows the saved row, as it does a scroll.
    mDM.KategorienAfterScroll(kategorien);
    closeBack();
    const QString name = kategorien.FieldByName(u"Bezeichnung"_s)->AsString();
    const QString id = kategorien.FieldByName(u"ID"_s)->AsString();
    appendCategory(*mPeriod.ComboBox4, mPeriod.ComboBox5, name, id);
    appendCategory(*mSettlement.ComboBox6, mSettlement.ComboBox7, name, id);
}

void TForm8::PVOfficeButton88Click() {
    if (mDM.Kategorien.Active())
        mDM.Kategorien.Cancel();
    closeBack();
}

void TForm8::cancelByClose() {
    PVOfficeButton88Click();
}
