#pragma once

#include <QComboBox>
#include <QLabel>

// What a screen reader is told of the program's windows beyond what Qt tells by itself:
// - a window of the program (a QWidget of its own class shown as a window of its own) is a window, which a reader
//   announces when it becomes the active one, not a plain area inside another;
// - a drop-down is named by its caption, as every other field is, and its value is its value: on Linux Qt names a
//   drop-down by its value ("00", "Confermata");
// - a notice (Avviso) is a notification, which a reader speaks when it appears.
// Installed once for the whole program when the application starts (installaConvenzioniDelProgramma).
void installaAccessibilita();

// The drop-down of the windows (makeDropDown): a QComboBox named for a screen reader by its caption.
class CampoAdElenco final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

// A line that appears when the program has something to say beside the form (a returning guest): shown, it is
// spoken by a screen reader; hidden while it has nothing to say.
class Avviso final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Shows the text, or hides the line when it is empty; a new text is announced again.
    void annuncia(const QString& testo);
};
