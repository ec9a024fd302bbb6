/*
 * Turns a key script into simulated key presses. A table built once maps each brace name to a key
 * with its modifiers, and premi walks the script left to right. It sends each press to whichever
 * widget holds the focus at that moment, so a list or box opened by one key receives the keys
 * after it. A failure stops the walk and reports the test as failed.
 */
#include "support/Tastiera.h"

#include <QApplication>
#include <QHash>
#include <QKeyCombination>
#include <QTest>

namespace {

const QHash<QString, QKeyCombination>& tastiNominati() {
    // A function-local static, built on the first call and shared by every later one.
    static const QHash<QString, QKeyCombination> nominati{
        {QStringLiteral("TAB"), QKeyCombination(Qt::Key_Tab)},
        // What a desktop sends for Shift+Tab.
        {QStringLiteral("BACKTAB"), QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)},
        {QStringLiteral("ENTER"), QKeyCombination(Qt::Key_Return)},
        {QStringLiteral("ESC"), QKeyCombination(Qt::Key_Escape)},
        {QStringLiteral("SPACE"), QKeyCombination(Qt::Key_Space)},
        {QStringLiteral("BS"), QKeyCombination(Qt::Key_Backspace)},
        {QStringLiteral("DEL"), QKeyCombination(Qt::Key_Delete)},
        {QStringLiteral("HOME"), QKeyCombination(Qt::Key_Home)},
        {QStringLiteral("END"), QKeyCombination(Qt::Key_End)},
        {QStringLiteral("LEFT"), QKeyCombination(Qt::Key_Left)},
        {QStringLiteral("RIGHT"), QKeyCombination(Qt::Key_Right)},
        {QStringLiteral("UP"), QKeyCombination(Qt::Key_Up)},
        {QStringLiteral("DOWN"), QKeyCombination(Qt::Key_Down)},
        {QStringLiteral("ALTDOWN"), QKeyCombination(Qt::AltModifier, Qt::Key_Down)},
        {QStringLiteral("F4"), QKeyCombination(Qt::Key_F4)},
        {QStringLiteral("SELECTALL"), QKeyCombination(Qt::ControlModifier, Qt::Key_A)},
        {QStringLiteral("PASTE"), QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
        {QStringLiteral("NEW"), QKeyCombination(Qt::ControlModifier, Qt::Key_N)},
        {QStringLiteral("DUPLICATE"), QKeyCombination(Qt::ControlModifier, Qt::Key_D)},
        {QStringLiteral("SAVE"), QKeyCombination(Qt::ControlModifier, Qt::Key_S)},
        {QStringLiteral("FIND"), QKeyCombination(Qt::ControlModifier, Qt::Key_F)},
        {QStringLiteral("PREVIEW"), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P)},
        {QStringLiteral("PRINT"), QKeyCombination(Qt::ControlModifier, Qt::Key_P)},
        {QStringLiteral("FIRST"), QKeyCombination(Qt::AltModifier, Qt::Key_Home)},
        {QStringLiteral("PREVIOUS"), QKeyCombination(Qt::Key_PageUp)},
        {QStringLiteral("NEXT"), QKeyCombination(Qt::Key_PageDown)},
        {QStringLiteral("LAST"), QKeyCombination(Qt::AltModifier, Qt::Key_End)},
        {QStringLiteral("NOW"), QKeyCombination(Qt::ControlModifier, Qt::Key_T)},
        {QStringLiteral("EXPORT"), QKeyCombination(Qt::ControlModifier, Qt::Key_E)},
        {QStringLiteral("EXIT"), QKeyCombination(Qt::ControlModifier, Qt::Key_W)},
        {QStringLiteral("SERVICE"), QKeyCombination(Qt::ControlModifier, Qt::Key_G)},
        // The service board's marks and its kitchen sheet.
        {QStringLiteral("ARRIVED"), QKeyCombination(Qt::AltModifier, Qt::Key_A)},
        {QStringLiteral("NOSHOW"), QKeyCombination(Qt::AltModifier, Qt::Key_N)},
        {QStringLiteral("CONFIRMED"), QKeyCombination(Qt::AltModifier, Qt::Key_C)},
        {QStringLiteral("KITCHEN"), QKeyCombination(Qt::ControlModifier, Qt::Key_K)},
    };
    return nominati;
}

} // namespace

int premi(const QString& keys, QWidget* fallback) {
    int premuti = 0;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QKeyCombination tasto;
        int volte = 1;
        QChar carattere;
        if (keys.at(i) == u'{') {
            // With no closing brace, fine is -1; the lookup still runs, but the check below then
            // fails the test.
            const qsizetype fine = keys.indexOf(u'}', i);
            // "{DOWN*3}" splits into "DOWN" and "3"; "{TAB}" gives the single part "TAB".
            const QStringList nome = keys.mid(i + 1, fine - i - 1).split(u'*');
            const auto trovato = tastiNominati().constFind(nome.at(0));
            if (fine < 0 || trovato == tastiNominati().cend()) {
                QTest::qFail(qPrintable(QStringLiteral("no key named in ") + keys), __FILE__, __LINE__);
                // Returns the presses already made before the failure.
                return premuti;
            }
            tasto = *trovato;
            // toInt turns a missing or non-numeric count into 0, so "{DOWN*x}" presses nothing;
            // "{DOWN*3}" gives 3.
            volte = nome.size() > 1 ? nome.at(1).toInt() : 1;
            // Moves to the closing brace, and the loop's ++i steps past it.
            i = fine;
        } else {
            carattere = keys.at(i);
        }
        for (; volte > 0; --volte) {
            // The focus is read again before every press, because the previous key may have moved
            // it or opened a popup.
            QWidget* destinatario = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
            if (!destinatario) {
                QTest::qFail(qPrintable(QStringLiteral("no focus for the keys ") + keys), __FILE__, __LINE__);
                return premuti;
            }
            // A null carattere marks a named key; a plain character is sent as its Latin-1 code
            // with no modifiers.
            if (carattere.isNull())
                QTest::keyClick(destinatario, tasto.key(), tasto.keyboardModifiers());
            else
                QTest::keyClick(destinatario, carattere.toLatin1());
            // Counts presses rather than script items, so "{DOWN*3}x" returns 4.
            ++premuti;
        }
    }
    return premuti;
}
