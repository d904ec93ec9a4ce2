/*
 * Notices that the open database file is no longer at its path and asks the user where to save it
 * again. Three occasions lead to the same box in ask: the program becoming active, a write about
 * to happen, and the program closing. Each caller turns the answer into its own result: activation
 * ignores it, ensureInReach throws, closing reports whether the program may end. mAsking keeps a
 * second box from opening over the first, and mDeclined remembers the state of the path at the
 * last refusal so that activation does not repeat the question.
 */
#include "editors/TMovedDatabase.h"

#include "editors/TEditorWindow.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/TConnection.h"
#include "widgets/ErrorBox.h"
#include "widgets/UiLog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

TMovedDatabase::TMovedDatabase(TConnection &connection, QWidget *window, Clock clock,
                               SaveDialog saveDialog)
    : mConnection(connection), mWindow(window), mClock(std::move(clock)),
      mSaveDialog(std::move(saveDialog)) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            guarded([this](Qt::ApplicationState state) {
                qCDebug(lcUi) << "application state:" << state;
                if (state != Qt::ApplicationActive || !mConnection.Connected() ||
                    !mConnection.fileMoved()) {
                    return;
                }
                // Cancelled once, the question waits for the next write or a change at the
                // path; otherwise it would come back with every activation its box causes.
                if (mDeclined && *mDeclined == pathState())
                    return;
                ask(Occasion::Activation);
            }));
}

// The name lies in the folder of file: a moment of 2 March 2026, 14:05:09 gives
// "sdx-ersetzt-2026-03-02-140509.mdb" there.
QString TMovedDatabase::asideName(const QString &file, const QDateTime &moment) {
    return QFileInfo(file).absoluteDir().filePath(
        u"sdx-ersetzt-%1.mdb"_s.arg(moment.toString(u"yyyy-MM-dd-HHmmss"_s)));
}

// To be called before each write. It returns only when the file is in place; otherwise the
// exception keeps the caller from reaching its Post or Delete.
void TMovedDatabase::ensureInReach() {
    if (!mConnection.Connected() || !mConnection.fileMoved())
        return;
    // A successful save is not taken on trust: the file is looked for once more, as it may have
    // gone again in the meantime.
    if (ask(Occasion::Write) != Answer::Saved || mConnection.fileMoved())
        throw EDatabaseError(mConnection.movedText());
}

// True lets the program end. withoutSaving is set only when the user chose to give up the unsaved
// data, and is cleared first so that no old value of the caller's survives.
bool TMovedDatabase::closing(bool &withoutSaving) {
    withoutSaving = false;
    if (!mConnection.Connected() || !mConnection.fileMoved())
        return true;
    switch (ask(Occasion::Close)) {
    case Answer::Saved:
        return true;
    case Answer::EndWithoutSaving:
        withoutSaving = true;
        return true;
    case Answer::Cancelled:
        break;
    }
    return false;
}

TMovedDatabase::Answer TMovedDatabase::ask(Occasion occasion) {
    // box.exec runs an event loop, in which an activation or another write can arrive here again.
    // It gets Cancelled at once, so a nested ensureInReach throws instead of stacking boxes, and
    // mDeclined is left untouched.
    if (mAsking)
        return Answer::Cancelled;
    mAsking = true;
    const QString path = QDir::toNativeSeparators(mConnection.fileName());
    QString text = occasion == Occasion::Write
                       ? mConnection.movedText()
                       : u"Die Datenbankdatei '%1' wurde verschoben, umbenannt oder gelöscht, "
                         u"während das Programm lief."_s.arg(path);
    // The database itself is known to be gone from this path, so whatever exists there now is a
    // different file. saveTo passes on a name under which it can be set aside.
    if (QFileInfo::exists(mConnection.fileName()))
        text += u"\n\nAn ihrer Stelle liegt jetzt eine andere Datei; wird die Datenbank wieder "
                u"dort gespeichert, bleibt diese Datei daneben erhalten."_s;
    if (occasion == Occasion::Close) {
        text += u"\n\nSpeichern Sie die geöffnete Datenbank mit allen Einträgen vor dem Beenden "
                u"wieder als '%1' oder in einer anderen Datei. Ohne Speichern geht verloren, "
                u"was nur noch das Programm hält, bei einer gelöschten Datei alle Einträge. "
                u"„Abbrechen“ lässt das Programm offen."_s.arg(path);
    } else {
        text += u"\n\nSpeichern Sie die geöffnete Datenbank mit allen Einträgen wieder als '%1' "
                u"oder in einer anderen Datei; das Programm arbeitet dann mit dieser Datei "
                u"weiter."_s.arg(path);
    }
    if (occasion == Occasion::Write)
        text += u" Ihre Eingabe bleibt bis dahin im Fenster."_s;

    QMessageBox box(QMessageBox::Warning, u"Datenbankdatei verschoben"_s, text,
                    QMessageBox::NoButton, frontWindow());
    QPushButton *back = box.addButton(u"&Wieder dort speichern"_s, QMessageBox::AcceptRole);
    // Null without a save dialog, as end is outside closing; the tests after exec check the
    // pointer before comparing it with the clicked button.
    QPushButton *elsewhere =
        mSaveDialog ? box.addButton(u"Speichern &unter …"_s, QMessageBox::ActionRole) : nullptr;
    QPushButton *end = occasion == Occasion::Close ? box.addButton(u"Ohne Speichern &beenden"_s,
                                                                   QMessageBox::DestructiveRole)
                                                   : nullptr;
    QPushButton *cancel = box.addButton(u"Abbrechen"_s, QMessageBox::RejectRole);
    box.setDefaultButton(back);
    box.setEscapeButton(cancel);
    box.exec();

    Answer answer = Answer::Cancelled;
    if (box.clickedButton() == back) {
        // A failed save has already shown its error and leaves the answer at Cancelled, so a write
        // is still stopped and a closing program stays open.
        if (saveTo(mConnection.fileName()))
            answer = Answer::Saved;
    } else if (elsewhere && box.clickedButton() == elsewhere) {
        const QString target = chooseTarget();
        if (!target.isEmpty() && saveTo(target)) {
            answer = Answer::Saved;
            // Sent only after the save succeeded, and with the folder, not the file. mAsking is
            // still set at this point.
            emit savedElsewhere(QFileInfo(target).absolutePath());
        }
    } else if (end && box.clickedButton() == end) {
        answer = Answer::EndWithoutSaving;
    }
    // A save makes the old refusal void. Any other outcome records how the path looks now, after
    // the box, so that only a later change counts as new.
    if (answer == Answer::Saved)
        mDeclined.reset();
    else
        mDeclined = pathState();
    mAsking = false;
    return answer;
}

// Picks the parent of the box from the most specific window to the least: the modal one, the
// active one, a visible editor, then the main window. A box behind a modal window could not be
// reached.
QWidget *TMovedDatabase::frontWindow() const {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Coming back to the program, no window is active yet: an open editor or dialog stays on
    // top of the main window, so the box goes in front of it.
    for (QObject *child : mWindow->children()) {
        auto *window = qobject_cast<TEditorWindow *>(child);
        if (window && window->isVisible())
            return window;
    }
    return mWindow;
}

// Existence, size and time of change stand for the file at the path. If nothing was there on
// refusal and a file appears later, the states differ and the next activation asks again.
TMovedDatabase::PathState TMovedDatabase::pathState() const {
    const QFileInfo info(mConnection.fileName());
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

// Repeats the dialog until the name fits or the user cancels, which gives an empty text. The
// comparison is case-sensitive.
QString TMovedDatabase::chooseTarget() {
    const QString name = QString::fromUtf16(Schema::fileName);
    QString suggested = QFileInfo(mConnection.fileName()).absoluteDir().filePath(name);
    for (;;) {
        const QString target = mSaveDialog(frontWindow(), suggested);
        // Only that name is opened in a folder: saved under another, the next start could not.
        if (target.isEmpty() || QFileInfo(target).fileName() == name)
            return target;
        showErrorBox(u"Die Datenbank kann nur als %1 gespeichert werden: Stundix Light öffnet in "
                     u"einem Ordner nur diese Datei. Bitte wählen Sie einen Ordner und behalten "
                     u"Sie den Namen %1."_s.arg(name));
        // The folder just chosen is kept and only the name is corrected: after "test.mdb" in
        // another folder, the dialog reopens in that folder with the required name.
        suggested = QFileInfo(target).absoluteDir().filePath(name);
    }
}

// Turns a database error into a box and false, so that ask can treat it like a refusal; other
// exceptions pass through. The clock is read here, at the moment of saving, and the aside name is
// formed in the target's folder.
bool TMovedDatabase::saveTo(const QString &target) {
    try {
        mConnection.saveAndReopen(target, asideName(target, mClock()));
        return true;
    } catch (const EDatabaseError &error) {
        showErrorBox(error.message());
        return false;
    }
}
