// The page's storage of the matches: one IndexedDB record per match, added in a transaction of its own,
// so two tabs (or two sessions in a row) never write back a stale copy over each other's lines. Each
// record's key is [when, the tab, its count], so the records read back in the order they were played.
// A line is also put in localStorage at once, which a page being left still writes (some browsers drop
// the IndexedDB transaction of a page that goes): it is moved into IndexedDB when its own transaction
// is done, or at the next visit. Storage the browser refuses (site data blocked, IndexedDB failing) is
// told once on the page: the game plays on, keeping nothing.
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
        request.onupgradeneeded = function() { request.result.createObjectStore(STORE); };
        request.onsuccess = function() {
          window.rimblazeStorage.db = request.result;
          resolve(request.result);
        };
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
  // The lines on their way, in localStorage: {its name there: [the record's key, the line]}.
  var PENDING = 'rimblaze.match.';
  function pending() {
    var found = {};
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var name = localStorage.key(i);
        if (name.indexOf(PENDING) === 0) found[name] = JSON.parse(localStorage.getItem(name));
      }
    } catch (e) { /* localStorage refused: IndexedDB alone */ }
    return found;
  }
  // Puts the records into IndexedDB in one transaction (a key put twice is the same record); then
  // done(true), and their localStorage copies go; done(false) when it failed.
  function put(db, records, done) {
    try {
      var t = db.transaction(STORE, 'readwrite'), store = t.objectStore(STORE);
      Object.keys(records).forEach(function(name) { store.put(records[name][1], records[name][0]); });
      t.oncomplete = function() {
        try {
          Object.keys(records).forEach(function(name) { localStorage.removeItem(name); });
        } catch (e) { /* localStorage refused */ }
        done(true);
      };
      t.onerror = function() {
        refused(t.error);
        done(false);
      };
      if (t.commit) t.commit();
    } catch (e) {
      refused(e);
      done(false);
    }
  }
  // The matches of the builds before: one history.tsv in the name's folder (IDBFS, which keeps each
  // file as one record of its database '/save'). Its lines become records of their own, first in the
  // order, under keys of their own, so that taking them again at every visit changes nothing.
  function earlier() {
    return new Promise(function(resolve) {
      var found = {};
      try {
        var request = window.indexedDB.open('/save');
        request.onsuccess = function() {
          var db = request.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) {
            db.close();
            return resolve(found);
          }
          var get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/save/rimblaze/history.tsv');
          get.onsuccess = function() {
            db.close();
            var file = get.result && get.result.contents;
            if (!file) return resolve(found);
            new TextDecoder().decode(file).split('\n').forEach(function(line, n) {
              if (line !== '' && line[0] !== '#') found['history.tsv ' + n] = [[0, 'history.tsv', n], line + '\n'];
            });
            resolve(found);
          };
          get.onerror = function() {
            db.close();
            resolve(found);
          };
        };
        request.onerror = function() { resolve(found); };
      } catch (e) {
        resolve(found);
      }
    });
  }
  var tab = Math.random().toString(36).slice(2), count = 0;
  window.rimblazeStorage = {
    // Every kept match's line, oldest first (none where the storage is refused), once the lines a page
    // left on their way are kept.
    matches: function() {
      return open().then(function(db) {
        if (db === null) return [];
        return earlier().then(function(records) {
          Object.assign(records, pending());
          return new Promise(function(resolve) { put(db, records, resolve); });
        }).then(function() {
          return new Promise(function(resolve) {
            var request = db.transaction(STORE, 'readonly').objectStore(STORE).getAll();
            request.onsuccess = function() { resolve(request.result); };
            request.onerror = function() {
              refused(request.error);
              resolve([]);
            };
          });
        });
      });
    },
    // Keeps one match's line as a record of its own: in localStorage at once, then in IndexedDB.
    keep: function(line) {
      var records = {}, name = PENDING + tab + '.' + (++count);
      records[name] = [[Date.now(), tab, count], line];
      try {
        localStorage.setItem(name, JSON.stringify(records[name]));
      } catch (e) { /* localStorage refused: IndexedDB alone */ }
      function add(db) {
        if (db !== null) put(db, records, function() {});
      }
      if (window.rimblazeStorage.db !== undefined) add(window.rimblazeStorage.db);
      else open().then(add);
    },
    refused: refused,   // tells the page once that the browser refuses its storage (the name's too)
    refusedWhy: null,   // the browser's reason, once refused
    db: undefined,      // the database once open (opened by the first look at the matches: never in a
                        // scripted session)
  };
})();
