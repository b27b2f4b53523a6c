// The keyboard line: every set 1 byte a key sends goes to the installed handler, or, with none
// installed, to the console's translator, which turns keys into characters for ReadKeyChar.
#pragma once
#include <cstdint>

using KeyByteHandler = void (*)(std::uint8_t byte);

// Routes key bytes to handler, or back to the console with nullptr.
void SetKeyByteHandler(KeyByteHandler handler);
KeyByteHandler CurrentKeyByteHandler();
// Delivers every host event due now; called by the clock at each Wait and idle poll.
void DeliverHostEvents();
