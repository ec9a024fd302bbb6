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
constexpr int Tab = 9; // Tab and Shift+Tab
constexpr int Down = 40;
constexpr int F4 = 115;
} // namespace VirtualKey

// keyCode: a VirtualKey code (or any other number for other keys); typed: the typed character, 0 when none.
// Tab and Shift+Tab pass in every kind: they move through the window's fields and never stay in one.
KeyAction FiltraTasto(FieldKind kind, int keyCode, QChar typed);

// Whether the key opens a drop-down's list: F4 alone, or the down arrow with Alt. It does so in every drop-down, the
// pick-only and locked ones included; a field's own kind decides for every other key.
bool ApreElenco(int keyCode, bool alt);
