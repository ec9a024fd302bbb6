#pragma once

#include <QChar>

// What a key does in a field, by the field's kind.
enum class FieldKind { FreeText, Digits, Amount, PickOnly, LockedPick };
enum class KeyAction {
    MoveOn,  // Enter: the focus goes to the next field of the chain
    Empty,   // the whole field is emptied
    Pass,    // the key acts as usual
    Swallow, // neither the field nor the window sees the key
};

// The key codes the filter compares (the desktop's virtual-key numbering).
namespace VirtualKey {
constexpr int Enter = 13;
constexpr int Backspace = 8;
constexpr int Delete = 46;
constexpr int Left = 37;
constexpr int Right = 39;
} // namespace VirtualKey

// keyCode: a VirtualKey code (or any other number for other keys); typed: the typed character, 0 when none.
KeyAction FiltraTasto(FieldKind kind, int keyCode, QChar typed);
