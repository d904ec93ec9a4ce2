"""Puts two entries of March 2026 into a new database and shows the year 2026 at the start."""
import datetime
import sqlite3
import sys


def day_value(day):
    return float((day - datetime.date(1899, 12, 30)).days)


connection = sqlite3.connect(sys.argv[1])
for day, hours in ((datetime.date(2026, 3, 2), 8.0), (datetime.date(2026, 3, 3), 2.5)):
    weekday = day.isoweekday() % 7 + 1  # 1 = Sunday
    connection.execute(
        "INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, Aufschlag)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0,00')",
        (day_value(day), 8 / 24, (8 + hours) / 24, hours / 24, day.isocalendar()[1], day.day,
         day.month, day.year, weekday))
connection.execute("UPDATE Ansicht SET DeckAnzeige = 2, DeckJahr = '2026'")
connection.commit()
connection.close()
