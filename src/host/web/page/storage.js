// The page's storage of the matches: one IndexedDB record per match, added in a transaction of its own,
// so two tabs (or two sessions in a row) never write back a stale copy over each other's lines. Storage
// the browser refuses (site data blocked, IndexedDB failing) is told once on the page: the game plays on,
// keeping nothing.
'use strict';
(function() {
  var DB = 'rimblaze', STORE = 'matches';
  var told = false;
  function refused(why) {
    console.warn('rimblaze: the browser\'s storage is refused:', why);
    window.rimblazeStorage.refusedWhy = String(why && why.message ? why.message : why);
    if (told) return;
    told = true;
    document.getElementById('storage-refused').hidden = false;
  }
  document.getElementById('storage-ok').addEventListener('click', function() {
    document.getElementById('storage-refused').hidden = true;
    var canvas = document.getElementById('screen');
    if (canvas) canvas.focus();  // the keys belong to the game again
  });
  var opened = null;  // the promise of the database (null inside it when the browser refuses it)
  function open() {
    if (opened === null) {
      opened = new Promise(function(resolve) {
        var request;
        try {
          request = window.indexedDB.open(DB, 1);
        } catch (e) {
          refused(e);
          resolve(null);
          return;
        }
        request.onupgradeneeded = function() { request.result.createObjectStore(STORE, {autoIncrement: true}); };
        request.onsuccess = function() { resolve(request.result); };
        request.onerror = function() {
          refused(request.error || 'the database does not open');
          resolve(null);
        };
        request.onblocked = function() {
          refused('the database is held by another tab of an older build');
          resolve(null);
        };
      });
    }
    return opened;
  }
  window.rimblazeStorage = {
    // Every kept match's line, oldest first (none where the storage is refused).
    matches: function() {
      return open().then(function(db) {
        if (db === null) return [];
        return new Promise(function(resolve) {
          var request = db.transaction(STORE, 'readonly').objectStore(STORE).getAll();
          request.onsuccess = function() { resolve(request.result); };
          request.onerror = function() {
            refused(request.error);
            resolve([]);
          };
        });
      });
    },
    // Adds one match's line as a record of its own. Started at once when the database is open, so a line
    // written as the page is left is on its way before the page goes.
    keep: function(line) {
      function add(db) {
        if (db === null) return;
        try {
          var t = db.transaction(STORE, 'readwrite');
          t.objectStore(STORE).add(line);
          t.onerror = function() { refused(t.error); };
          if (t.commit) t.commit();
        } catch (e) {
          refused(e);
        }
      }
      if (window.rimblazeStorage.db !== undefined) add(window.rimblazeStorage.db);
      else open().then(add);
    },
    refused: refused,   // tells the page once that the browser refuses its storage (the name's too)
    refusedWhy: null,   // the browser's reason, once refused
    db: undefined,      // the database once open (null: refused)
  };
  open().then(function(db) { window.rimblazeStorage.db = db; });
})();
