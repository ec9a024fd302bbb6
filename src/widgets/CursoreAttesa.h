#pragma once

// While an action waits for a lock that another workstation (or another copy of the program) holds on an archive,
// the pointer shows that the program is busy, not frozen. Set once at start-up, for every window.
void MostraAttesaDelleAltrePostazioni();
