#pragma once

// How the program presents itself beyond its own windows: its icon on every title bar and task bar, and Qt's own
// texts (standard buttons, the print dialog, the page setup, context menus) in Italian. Both are set once at
// start-up, after the application object exists and before any window is created.
namespace Aspetto {

// The logo as the icon of every window, and the name by which desktops match the windows with the installed
// desktop entry.
void impostaIcona();

// The toolkit has set the C library's locale from the environment; its numbers go back to the "C" conventions, as
// Qt advises for programs that call C formatting functions: a library that writes a file with printf (the
// workbook's widths and margins) must not write "21,4" because the user's locale is Italian. Messages (the system's
// error texts) keep the user's language, and Qt's own formatting, which does not read this setting, is unchanged.
void impostaNumeriC();

// Qt's Italian translations, and ours for the few texts that Qt leaves in English. False when Qt's file is missing:
// its texts then stay in English, except the ones we translate ourselves.
bool caricaTraduzioni();

} // namespace Aspetto
