// The game's folders in the browser. The working folder is /game, where the pictures are preloaded. The
// user's data folder is /save, kept in IndexedDB (IDBFS): the name file is $XDG_DATA_HOME/rimblaze/player
// there, read back before the program starts. The game flushes each rewrite of the name (fsync), and a
// flush in an IDBFS folder stores it in IndexedDB before the game goes on: the name survives a reload.
// A scripted session leaves the player's name alone: its /save is a folder of this session only. Storage
// the browser refuses is told on the page (once), and the game plays on without it.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  try { FS.mkdir('/game'); } catch (e) { /* the preloaded pictures made it already */ }
  FS.mkdir('/save');
  FS.chdir('/game');
  ENV['XDG_DATA_HOME'] = '/save';
  if (Module['page'] && Module['page'].keeps === false) return;
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save');
  FS.syncfs(true, function(err) {
    if (err) {
      console.warn('rimblaze: the kept name cannot be read:', err);
      if (Module['page'] && Module['page'].storageRefused) Module['page'].storageRefused(err);
    }
    removeRunDependency('save');
  });
});
