#pragma once

#include <QWidget>

class QLabel;
class TLinkLabel;
class TPVOfficeButton;

// The navigation column of the main window: three groups of links ("Daten", "Optionen",
// "Hilfe") of which one is in front, and the entry that ends the program.
class TNavigationMenu : public QWidget {
    Q_OBJECT

public:
    enum Group { Daten, Optionen, Hilfe };

    explicit TNavigationMenu(QWidget *parent = nullptr);

    // Marks the group's entry active, brings its links to the front, shows its picture.
    void showGroup(Group group);
    Group activeGroup() const { return mActive; }

    TPVOfficeButton *PVOfficeButton30; // the column
    TPVOfficeButton *PVOfficeButton2;  // " Navigationsmenü:"
    TPVOfficeButton *PVOfficeButton8;  // the menu box
    TPVOfficeButton *PVOfficeButton17; // its icon strip
    QLabel *Image6;
    QWidget *DatenList;
    QWidget *ConfigList;
    QWidget *HelpList;
    TPVOfficeButton *PVOfficeButton1;  // "Daten"
    TPVOfficeButton *PVOfficeButton32; // "Optionen"
    TPVOfficeButton *PVOfficeButton4;  // "Hilfe"
    TPVOfficeButton *PVOfficeButton34; // "Programm beenden"

    TLinkLabel *Label1;  // "Eintrag hinzufügen"
    TLinkLabel *Label8;  // "Eintrag ändern"
    TLinkLabel *Label2;  // "Eintrag löschen"
    TLinkLabel *Label30; // "Kommen" / "Gehen"
    TLinkLabel *Label24; // "Datenbankpfad"
    TLinkLabel *Label5;  // "Kategorien"
    TLinkLabel *Label25; // "Aufschläge"
    TLinkLabel *Label31; // "Arbeitszeit"
    TLinkLabel *Label32; // "Sicherung wiederherstellen…"
    TLinkLabel *Label27; // "Hilfe"
    TLinkLabel *Label29; // "Homepage / Kontakt"
    TLinkLabel *Label28; // "Info"

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Group mActive = Daten;
};
