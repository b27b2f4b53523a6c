// The game's working folder in the browser, /game: the pictures are preloaded there, and the name
// file "player" is kept across reloads in IndexedDB (an IDBFS folder, /save). The name comes back
// before the program starts, and every rewrite of it is stored at once.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  try { FS.mkdir('/game'); } catch (e) { /* the preloaded pictures made it already */ }
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  FS.chdir('/game');
  addRunDependency('save');
  FS.syncfs(true, function(err) {
    if (err) console.warn('rimblaze: the kept name cannot be read:', err);
    if (!err && FS.analyzePath('/save/player').exists) FS.writeFile('/game/player', FS.readFile('/save/player'));
    removeRunDependency('save');
  });

  // The game writes its name file beside the old one and renames it over: that rename is the rewrite.
  var syncing = false, again = false;
  function store() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) console.warn('rimblaze: the name cannot be kept:', err);
      if (again) { again = false; store(); return; }
      if (Module['page'] && Module['page'].saved) Module['page'].saved(!err);
    });
  }
  var rename = FS.rename;
  FS.rename = function(oldPath, newPath) {
    rename(oldPath, newPath);
    if (PATH_FS.resolve(newPath) === '/game/player') {  // a relative name is the working folder's
      FS.writeFile('/save/player', FS.readFile('/game/player'));
      store();
    }
  };
});
