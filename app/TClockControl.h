#pragma once

#include "store/TTimeClock.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class TDM;
class TLinkLabel;
class TMainForm;

// "Kommen" / "Gehen" in the main window: the link in the group "Daten" (also Ctrl+K) starts an
// entry now or ends the running one, and the navigation menu shows "Läuft seit 08:12 (1:23)"
// while one runs, read again from the database each minute and whenever the program becomes
// active again, so another program's start or end shows too.
// The main window must outlive this object.
class TClockControl : public QObject {
    Q_OBJECT

public:
    enum class LongRunningChoice { EndNow, OpenInEditor, KeepRunning };

    TClockControl(TDM &dm, TMainForm &mainForm);

    // Asks what to do with an entry running for 24 hours or more. Defaults to a message box.
    std::function<LongRunningChoice(const QString &question)> askLongRunning;
    // Asks whether an entry of no length is saved all the same; defaults to a box answered
    // "Nein" by Return.
    std::function<bool()> askZeroLength;

    // Under the navigation menu's groups: "Läuft seit …" while an entry runs; after "Gehen" what
    // the entry breaks of the Arbeitszeitgesetz, wrapped to the menu's width; else empty.
    QLabel *Status;

    // Once the database is open: adds the table to an older file, shows the state and asks
    // about an entry left running for a day.
    void startUp();
    // The link: starts or ends, whatever the database holds now.
    void clockInOutClick();
    // Reads the state and shows it in the link and the status text.
    void showState();

    static QString longRunningQuestion(const TTimeClock::Running &entry);
    // The entry runs already, started in another program.
    static QString alreadyRunningText(const TTimeClock::Running &entry);
    // "Läuft seit 08:12 (1:23)"; the start's date is added when it is not today's.
    static QString statusText(const QDateTime &start, const QDateTime &now);

signals:
    // "Im Eintragsfenster öffnen": the running entry, ended at ende, to be shown unsaved in the
    // entry editor; only its saving books it and ends the clock.
    void openInEditorRequested(const TTimeClock::Running &entry, double ende);

private:
    void start();
    void finish(const TTimeClock::Running &entry, bool inEditor);
    // Makes the entry the current row of the period page when it shows it.
    void selectEntry(qint64 id);
    double nowValue() const;
    // After "Gehen": what the entry breaks of the Arbeitszeitgesetz, in the status text until
    // the next start.
    void showLawNote(qint64 id, double beginn, double ende);

    // Where the status stands in the navigation menu, in pixels.
    static constexpr int statusLeft = 8;
    static constexpr int statusTop = 300;
    static constexpr int statusWidth = 177;

    TDM &mDM;
    TMainForm &mMainForm;
    TTimeClock mClock;
    TLinkLabel *mLink;
    QTimer mTimer;
    std::optional<TTimeClock::Running> mShown;
    bool mStarted = false;
};
