#pragma once

// How many ModalWatchers live now; a message box shown while one lives may wait longer for its
// answer (the watcher may hold a box open while it fills).
inline int liveModalWatchers = 0;
