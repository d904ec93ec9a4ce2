#pragma once

#include "rules/EntryRules.h"

#include <QWidget>

class QLineEdit;

// A spinner attached to a year field: its arrows step the value within Min … Max (no wrap),
// starting from the field's text when that is a number in range, and write the new value into
// the field before clicked() is raised. The Up and Down keys in the field step it as well.
// Assistive technology sees a spin button, named by the widget's accessibleName, with the
// position as its value and increase and decrease actions.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    TUpDown(QLineEdit *associate, QWidget *parent = nullptr);

    int Position() const { return mPosition; }
    void setPosition(int position); // clamped, written into the field
    int Min() const { return mMin; }
    int Max() const { return mMax; }
    void setRange(int min, int max);

    void stepBy(int steps);

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLineEdit *mAssociate;
    // Every year an entry may have.
    int mMin = firstEntryYear;
    int mMax = lastEntryYear;
    int mPosition = firstEntryYear;
};

// Whether a year field discards this key press: backspace and every typed character but the
// digits 0 … 9. Keys that type no character (Tab, Delete, arrows, Home, Return, Escape, shortcuts
// with Ctrl, Alt or Meta) keep their normal effect, whatever control text the platform gives them.
bool isRefusedYearKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);

// Discards in a field the key presses isRefusedYearKey refuses.
void installDigitsOnlyFilter(QLineEdit *edit);
