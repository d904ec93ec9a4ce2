"""Through AT-SPI: finds the running program, reads the period grid's column titles and a cell,
presses "Kommen" and reads the clock's status as shown, presses the link "Eintrag hinzufügen"
and waits for the entry editor."""
import sys
import time

import pyatspi

DEADLINE = time.monotonic() + 40


def describe():
    """The program's windows as AT-SPI reports them, for the failure message."""
    try:
        app = application()
        if app is None:
            return "kein Programm 'Stundix Light' am Bus"
        return "; ".join("%s %r %s" % (w.getRoleName(), w.name,
                                       [pyatspi.stateToString(s) for s in w.getState().getStates()])
                         for w in app)
    except Exception as error:
        return "Baum nicht lesbar: %s" % error


def fail(message):
    print("FEHLER: %s (Fenster: %s)" % (message, describe()), file=sys.stderr)
    sys.exit(1)


def wait_for(what, find):
    while time.monotonic() < DEADLINE:
        try:
            found = find()
        except Exception:  # the tree changes under the walk while windows open
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    fail("nicht gefunden: " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Stundix Light":
            return app
    return None


def find(root, role, name):
    return pyatspi.findDescendant(root, lambda a: a.getRole() == role and a.name == name)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


app = wait_for("Programm", application)
main = wait_for("Hauptfenster", lambda: next(
    (w for w in app if w.getRole() == pyatspi.ROLE_FRAME and w.name == "Stundix Light"
     and showing(w)), None))
grid = wait_for("Zeitraumtabelle", lambda: find(main, pyatspi.ROLE_TABLE, "Einträge"))
table = grid.queryTable()

titles = [table.getColumnHeader(c).name for c in range(table.nColumns)]
# The list stands in date order; the title's mark is read in words.
expected = ["Datum, aufsteigend sortiert", "Von", "Bis", "Aufschlag", "Kategorie",
            "Gesamt: 10:30"]
if titles != expected:
    fail("Spaltentitel %r statt %r" % (titles, expected))
if table.nRows != 2:
    fail("%d Zeilen statt 2" % table.nRows)
cell = table.getAccessibleAt(0, 0).name
if cell != "02.03.2026":
    fail("Zelle 0,0 %r statt '02.03.2026'" % cell)

# Status texts are read as they are shown; hidden (no clock running, no account), they are
# not announced under fixed names.
for fixed in ("Zeiterfassung", "Saldo des Arbeitszeitkontos"):
    if pyatspi.findDescendant(main, lambda a: a.name == fixed and showing(a)):
        fail("Statusfeld %r ohne sichtbaren Text" % fixed)
come = wait_for("Verweis Kommen", lambda: find(main, pyatspi.ROLE_LINK, "Kommen"))
come_action = come.queryAction()
come_action.doAction([come_action.getName(i) for i in range(come_action.nActions)].index("Press"))
status = wait_for("Läuft seit", lambda: pyatspi.findDescendant(
    main, lambda a: a.getRole() == pyatspi.ROLE_LABEL and a.name.startswith("Läuft seit ")
    and showing(a)))

link = wait_for("Verweis", lambda: find(main, pyatspi.ROLE_LINK, "Eintrag hinzufügen"))
action = link.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
if "Press" not in names:
    fail("Aktionen %r ohne 'Press'" % names)
action.doAction(names.index("Press"))

editor = wait_for("Eintragseditor", lambda: next(
    (w for w in application() if w.getRole() == pyatspi.ROLE_DIALOG and w.name == "Neuer Eintrag"
     and showing(w)), None))
if not find(editor, pyatspi.ROLE_PUSH_BUTTON, "Speichern"):
    fail("Eintragseditor ohne 'Speichern'")
# What is shown is what is read: the note beside the date is not announced while it is empty.
unnamed = pyatspi.findDescendant(
    editor, lambda a: a.getRole() == pyatspi.ROLE_LABEL and not a.name and showing(a))
if unnamed:
    fail("Eintragseditor mit einem leeren Text, der vorgelesen wird")

def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def typed(text):
    for c in text:
        press(ord(c))


# "Datum" chosen by the screen reader's focus action after the focus left it: a whole date
# typed then is the date taken.
datum = wait_for("Feld Datum", lambda: pyatspi.findDescendant(
    editor, lambda a: a.name == "Datum" and a.getRole() != pyatspi.ROLE_LABEL))
von = wait_for("Feld Von", lambda: pyatspi.findDescendant(
    editor, lambda a: a.name == "Von" and a.getRole() != pyatspi.ROLE_LABEL))
press(0xff09)  # Tab
wait_for("Fokus in Von", lambda: True if von.getState().contains(pyatspi.STATE_FOCUSED) else None)
datum.queryComponent().grabFocus()
wait_for("Fokus in Datum",
         lambda: True if datum.getState().contains(pyatspi.STATE_FOCUSED) else None)
for keys in ([0xff50, 0xff53], []):  # Home, Right: the cursor put somewhere; then as it is
    for key in keys:
        press(key)
    datum.queryComponent().grabFocus()
    typed("31.05.2026")
    press(0xff09)  # Tab
    wait_for("Fokus wieder in Von",
             lambda: True if von.getState().contains(pyatspi.STATE_FOCUSED) else None)
    shown = datum.queryText().getText(0, -1)
    if shown != "31.05.2026":
        fail("Datum nach der Fokusaktion %r statt '31.05.2026' (Tasten %s)" % (shown, keys))
    datum.queryComponent().grabFocus()
    wait_for("Fokus in Datum",
             lambda: True if datum.getState().contains(pyatspi.STATE_FOCUSED) else None)
    typed("30.06.2026")
print("AT-SPI: Spaltentitel %s, Zelle %s, Status %r, Eintragseditor offen"
      % (titles, cell, status.name))
