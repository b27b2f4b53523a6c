// KeyboardEvent.code to set 1: the keys by their place on a US keyboard, whatever the layout, from the
// table of the keys.
#include "host/web/dom_keys.h"

#include "machine/pc_keys.h"

DomKey Set1KeyOfDomCode(std::string_view code) {
  const PcKey* key = FindPcKeyOfDomCode(code);
  return key != nullptr ? DomKey{key->code, key->extended} : DomKey{};
}
