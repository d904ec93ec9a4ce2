#pragma once

class QAbstractItemView;

// Runs the event loop until the grid has painted what was put into it, as a user waits for.
void untilPainted(QAbstractItemView *grid);
