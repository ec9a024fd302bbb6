#pragma once

// How the program presents itself beyond its own windows: its icon on every title bar and task bar, and Qt's own
// texts (standard buttons, the print dialog, the page setup, context menus) in Italian. Both are set once at
// start-up, after the application object exists and before any window is created.
namespace Aspetto {

// The logo as the icon of every window, and the name by which desktops match the windows with the installed
// desktop entry.
void impostaIcona();

// Qt's Italian translations, and ours for the few texts that Qt leaves in English. False when Qt's file is missing:
// its texts then stay in English, except the ones we translate ourselves.
bool caricaTraduzioni();

} // namespace Aspetto
