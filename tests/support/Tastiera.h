#pragma once

#include <QString>

class QWidget;

// Plays keys as a user types them, each on whatever has the focus at that moment (the open list of a drop-down, a
// box just opened), or on `fallback` while nothing has it. "{NAME}" is one named key, "{NAME*n}" the same key n
// times; anything else is typed a character at a time. Names: TAB, BACKTAB, ENTER, ESC, SPACE, BS, DEL, HOME, END,
// LEFT, RIGHT, UP, DOWN, ALTDOWN, F4, SELECTALL, PASTE, the register's commands NEW, DUPLICATE, SAVE, FIND,
// PREVIEW, PRINT, FIRST, PREVIOUS, NEXT, LAST, NOW, EXPORT, EXIT, SERVICE, and the service board's ARRIVED, NOSHOW,
// CONFIRMED, KITCHEN (NEW, PRINT and EXIT are its walk-in, room sheet and exit). An unknown name, or no widget to take
// a key, fails the running test. Returns the number of keys pressed.
int premi(const QString& keys, QWidget* fallback = nullptr);
