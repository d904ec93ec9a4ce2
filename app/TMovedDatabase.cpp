/*
 * Watches over the open database while its file may be moved by others. Two paths lead into
 * check(): the connection's OnMoved hook with a change pending, and the application becoming
 * active without one. check() shows the question and saves through saveTo(), either to the old
 * path or to a file picked by chooseTarget(). Its result goes back through the hook as the answer
 * for the pending change. mAsking is shared by both paths, so one question is open at a time.
 */
#include "app/TMovedDatabase.h"

#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TConnection.h"
#include "widgets/ErrorBox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

std::function<QString(QWidget *, const QString &)> TMovedDatabase::SaveDialog1 =
    [](QWidget *parent, const QString &suggested) {
        return QFileDialog::getSaveFileName(parent, u"Datenbank speichern unter"_s, suggested,
                                            u"Stundix Light (sdx.mdb)"_s);
    };

TMovedDatabase::TMovedDatabase(TConnection &connection, QWidget *window, Clock clock)
    : mConnection(connection), mWindow(window), mClock(std::move(clock)) {
    mConnection.OnMoved = [this] {
        return check(true);
    };
    // With this as context the connection ends with the object. guarded() only wraps the check;
    // the trailing () runs it at once.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    guarded([this] { check(false); })();
            });
}

TMovedDatabase::~TMovedDatabase() {
    // The hook captures this and the connection lives longer, so it must not stay behind.
    mConnection.OnMoved = nullptr;
}

// Example: "/data/sdx.mdb" on 5 March 2024 at 14:07:09 gives
// "/data/sdx-ersetzt-2024-03-05-140709.mdb". The time carries no colons, which Windows does not
// accept in file names.
QString TMovedDatabase::asideName(const QString &file, const QDateTime &moment) {
    return QFileInfo(file).absoluteDir().filePath(
        u"sdx-ersetzt-%1.mdb"_s.arg(moment.toString(u"yyyy-MM-dd-HHmmss"_s)));
}

bool TMovedDatabase::check(bool changePending) {
    if (!mConnection.Connected() || !mConnection.fileMoved())
        return true;
    // The box below runs its own event loop, in which the application can become active again or
    // another change can arrive. That second call is refused instead of stacking a box.
    if (mAsking)
        return false;
    mAsking = true;
    const QString path = QDir::toNativeSeparators(mConnection.fileName());
    QString text = changePending ? mConnection.movedText()
                                 : u"Die Datenbankdatei '%1' wurde verschoben, umbenannt oder "
                                   u"gelöscht, während das Programm lief."_s.arg(path);
    if (QFileInfo::exists(mConnection.fileName()))
        text += u"\n\nAn ihrer Stelle liegt jetzt eine andere Datei; wird die Datenbank wieder "
                u"dort gespeichert, bleibt diese Datei daneben erhalten."_s;
    text +=
        u"\n\nSpeichern Sie die geöffnete Datenbank mit allen Einträgen wieder als '%1' "
        u"oder in einer anderen Datei; das Programm arbeitet dann mit dieser Datei weiter."_s.arg(
            path);
    if (changePending)
        text += u" Ihre Eingabe bleibt bis dahin im Fenster."_s;

    QMessageBox box(QMessageBox::Warning, u"Datenbankdatei verschoben"_s, text,
                    QMessageBox::NoButton,
                    QApplication::activeWindow() ? QApplication::activeWindow() : mWindow);
    QPushButton *back = box.addButton(u"Wieder dort speichern"_s, QMessageBox::AcceptRole);
    QPushButton *elsewhere = box.addButton(u"Speichern unter …"_s, QMessageBox::ActionRole);
    box.addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.exec();

    bool saved = false;
    // "Abbrechen" and Escape match neither button, so saved stays false and a pending change is
    // refused.
    if (box.clickedButton() == back) {
        saved = saveTo(mConnection.fileName());
    } else if (box.clickedButton() == elsewhere) {
        const QString target = chooseTarget();
        // An empty target means the file dialog was cancelled; nothing is saved then.
        saved = !target.isEmpty() && saveTo(target);
        if (saved)
            emit savedElsewhere(QFileInfo(target).absolutePath());
    }
    mAsking = false;
    return saved;
}

QString TMovedDatabase::chooseTarget() {
    const QString name = QString::fromUtf16(Schema::fileName);
    QString suggested = QFileInfo(mConnection.fileName()).absoluteDir().filePath(name);
    // Repeats until the name fits or the dialog is cancelled. The comparison is case-sensitive.
    // Choosing "/b/other.mdb" brings the dialog back with the required name suggested in "/b".
    for (;;) {
        const QString target = SaveDialog1(mWindow, suggested);
        // Only that name is opened in a folder: saved under another, the next start could not.
        if (target.isEmpty() || QFileInfo(target).fileName() == name)
            return target;
        showErrorBox(u"Die Datenbank kann nur als %1 gespeichert werden: Stundix Light öffnet in "
                     u"einem Ordner nur diese Datei. Bitte wählen Sie einen Ordner und behalten "
                     u"Sie den Namen %1."_s.arg(name));
        suggested = QFileInfo(target).absoluteDir().filePath(name);
    }
}

bool TMovedDatabase::saveTo(const QString &target) {
    try {
        // The aside name is built from target, so it lies in the folder being saved to, not
        // necessarily in the old one.
        mConnection.saveAndReopen(target, asideName(target, mClock()));
        return true;
    } catch (const EDatabaseError &error) {
        showErrorBox(error.message());
        return false;
    }
}
