// The keyboard line: host key events become the set 1 bytes a PC keyboard sends, and go to the
// installed handler or, with none, to the console's translator.
#include "machine/keyboard_line.h"

#include <vector>

#include "machine/clock.h"
#include "machine/console.h"
#include "machine/host.h"

namespace {
KeyByteHandler installedHandler = nullptr;

void Send(std::uint8_t byte) {
  // The keyboard's lock keys change the console's state whoever takes the byte, as the machine's
  // own handler, which the game's hook calls for every key, keeps them.
  ConsoleLockByte(byte);
  if (installedHandler != nullptr) {
    installedHandler(byte);
  } else {
    ConsoleKeyByte(byte);
  }
}
}  // namespace

void SetKeyByteHandler(KeyByteHandler handler) { installedHandler = handler; }

KeyByteHandler CurrentKeyByteHandler() { return installedHandler; }

void DeliverHostEvents() {
  Host* host = CurrentHost();
  if (host == nullptr) return;
  static std::vector<HostEvent> events;  // reused so that a poll allocates nothing
  events.clear();
  host->TakeEvents(GameClockMs(), events);
  for (const HostEvent& event : events) {
    switch (event.kind) {
      case HostEvent::Kind::Make:
      case HostEvent::Kind::Break: {
        if (event.extended) Send(0xE0);
        const auto code = static_cast<std::uint8_t>(event.code & 0x7Fu);
        Send(event.kind == HostEvent::Kind::Make ? code : static_cast<std::uint8_t>(code | 0x80u));
        break;
      }
      case HostEvent::Kind::Char:
        // While the game's hook is in, typed characters never reach the type-ahead buffer.
        if (installedHandler == nullptr) ConsoleTypedChar(event.ch);
        break;
    }
  }
}
