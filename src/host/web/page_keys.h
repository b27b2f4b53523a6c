// The key events the page hands the program, as page_keys.def lists them for the C++ and the page alike.
#pragma once

// What rimblaze_page_next_key returned.
enum class PageKey : int {
#define PAGE_KEY(name, value) name = (value),
#define PAGE_PORT_KEY(name, value)
#include "host/web/page_keys.def"
#undef PAGE_KEY
#undef PAGE_PORT_KEY
};

// Which of the page's own keys a PageKey::Port is.
enum class PagePortKey : int {
#define PAGE_KEY(name, value)
#define PAGE_PORT_KEY(name, value) name = (value),
#include "host/web/page_keys.def"
#undef PAGE_KEY
#undef PAGE_PORT_KEY
};
