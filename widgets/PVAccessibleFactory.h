#pragma once

// Tells Qt's accessibility how to present the program's own painted widgets, TPVOfficeButton
// and TPVDBGrid. Both constructors call it, so a window needs to do nothing; calling it again
// does nothing. Needs a QApplication.
void installPVAccessibleFactory();
