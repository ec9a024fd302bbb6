/*
 * Decides what a key pressed in a field does, by the field's kind, and which keys open a
 * drop-down's list. Enter and Tab are settled before the kind is looked at, so they act the same
 * in every field.
 */
#include "widgets/KeyFilter.h"

KeyAction FiltraTasto(FieldKind kind, int keyCode, QChar typed) {
    if (keyCode == VirtualKey::Enter)
        return KeyAction::MoveOn;
    if (keyCode == VirtualKey::Tab)
        return KeyAction::Pass;
    const bool editing = keyCode == VirtualKey::Backspace || keyCode == VirtualKey::Delete;
    const bool arrow = keyCode == VirtualKey::Left || keyCode == VirtualKey::Right;
    switch (kind) {
    case FieldKind::FreeText:
        return KeyAction::Pass;
    case FieldKind::PickOnly:
        if (editing)
            return KeyAction::Empty;
        return arrow ? KeyAction::Pass : KeyAction::Swallow;
    case FieldKind::LockedPick:
        return KeyAction::Swallow;
    case FieldKind::Digits:
    case FieldKind::Amount:
        if (editing || arrow)
            return KeyAction::Pass;
        if (typed >= u'0' && typed <= u'9')
            return KeyAction::Pass;
        if (kind == FieldKind::Amount && typed == u',')
            return KeyAction::Pass;
        return KeyAction::Swallow;
    }
    // Reached only by a kind outside the enumerators, since every case above returns; such a key
    // is swallowed.
    return KeyAction::Swallow;
}

bool ApreElenco(int keyCode, bool alt) {
    // Alt picks the single key that opens: the down arrow with Alt, F4 without it, so Alt+F4 and a
    // plain down arrow both give false.
    return keyCode == (alt ? VirtualKey::Down : VirtualKey::F4);
}
