// The page's line to the relay for the game's side (online_page.h): each call hands over to
// window.rimblazeOnline (page/online.js), whose transport carries whole frames of the relay.
mergeInto(LibraryManager.library, {
  rimblaze_online_open: function(relay) {
    window.rimblazeOnline.openLink(UTF8ToString(relay));
  },
  rimblaze_online_send: function(frame, size) {
    var link = window.rimblazeOnline.link;
    return link && link.send(HEAPU8.slice(frame, frame + size)) ? 1 : 0;
  },
  rimblaze_online_next: function(frame, size) {
    var link = window.rimblazeOnline.link;
    if (!link || link.received.length === 0) return 0;
    var next = link.received[0];
    if (next.length > size) return next.length;
    link.received.shift();
    HEAPU8.set(next, frame);
    return next.length;
  },
  rimblaze_online_state: function() {
    var link = window.rimblazeOnline.link;
    return link ? ['connecting', 'open', 'waiting', 'paired', 'gone'].indexOf(link.state) + 1 : 0;
  },
  rimblaze_online_why: function(text, size) {
    var link = window.rimblazeOnline.link;
    stringToUTF8(link ? link.why : '', text, size);
  },
});
