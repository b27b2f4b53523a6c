// The browser host's calls into the page (web_page.h): each one hands over to Module.page, the
// object the page's own script (page/page.js) sets up before the program loads. The key events' kinds
// are the page's PAGE_KEY (page_keys.js, made by the build from page_keys.def, which the C++ reads too).
mergeInto(LibraryManager.library, {
  rimblaze_page_next_key: function(code, size, extra) {
    var e = Module['page'].nextKey();
    if (!e) return PAGE_KEY.NONE;
    if (e.kind === PAGE_KEY.CHAR || e.kind === PAGE_KEY.PORT) {
      HEAP32[extra >> 2] = e.kind === PAGE_KEY.CHAR ? e.ch : e.port;
    } else {
      stringToUTF8(e.code, code, size);
      HEAP32[extra >> 2] = e.numLock ? 1 : 0;
    }
    return e.kind;
  },
  rimblaze_page_resize: function(height) { Module['page'].resize(height); },
  rimblaze_page_draw: function(rgba, height, x, y, w, h) {
    Module['page'].draw(HEAPU8.buffer, rgba, height, x, y, w, h);
  },
  rimblaze_page_shot: function(file) { Module['page'].shot(UTF8ToString(file)); },
  rimblaze_page_speaker: function(hz, gameMs, dueMs) { Module['page'].speaker(hz, gameMs, dueMs); },
  rimblaze_page_hidden: function() { return document.hidden ? 1 : 0; },
  rimblaze_page_away: function() { return document.hidden || !Module['page'].focused() ? 1 : 0; },
  rimblaze_page_timing: function(gameMs, wallMs) { Module['page'].timing(gameMs, wallMs); },
  rimblaze_page_record: function(text) { Module['page'].record(UTF8ToString(text)); },
  rimblaze_page_release_all: function() { Module['page'].releaseAll(); },
  rimblaze_page_history: function(summary) { Module['page'].history(UTF8ToString(summary)); },
  rimblaze_page_keep_match: function(line) { Module['page'].keepMatch(UTF8ToString(line)); },
  rimblaze_page_finish__deps: ['$FS'],
  rimblaze_page_finish: function(code) {
    var trace = null;
    if (FS.analyzePath('/trace.txt').exists) trace = FS.readFile('/trace.txt', {encoding: 'utf8'});
    Module['page'].finish(code, trace);
  },
  rimblaze_page_settings: function(text, size) { stringToUTF8(Module['page'].settings(), text, size); },
  rimblaze_page_setting: function(name, value) {
    Module['page'].setting(UTF8ToString(name), UTF8ToString(value));
  },
  rimblaze_page_held: function(what) { Module['page'].held(what); },
  rimblaze_page_online_line: function(line) { Module['page'].onlineLine(UTF8ToString(line)); },
});
