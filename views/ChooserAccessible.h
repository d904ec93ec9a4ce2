#pragma once

// On Linux Qt names a drop-down list after its current entry and leaves saying what the list is
// to a label pointing at it, so a list without a visible label goes unnamed. Once this is
// installed, every QComboBox (or subclass) made afterwards is named by its accessibleName, else
// by its buddy label, else by its current entry as before, and reports its current entry as its
// value. Calling it again does nothing. Needs a QApplication.
void installChooserAccessibleFactory();
