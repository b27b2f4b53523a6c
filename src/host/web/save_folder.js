// The game's folders in the browser. The working folder is /game, where the pictures are preloaded. The
// user's data folder is /save, kept in IndexedDB (IDBFS): the name file is $XDG_DATA_HOME/rimblaze/player
// there, read back before the program starts. The game flushes each rewrite of the name (fsync), and a
// flush in an IDBFS folder stores it in IndexedDB before the game goes on: the name survives a reload.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  try { FS.mkdir('/game'); } catch (e) { /* the preloaded pictures made it already */ }
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  FS.chdir('/game');
  ENV['XDG_DATA_HOME'] = '/save';
  addRunDependency('save');
  FS.syncfs(true, function(err) {
    if (err) console.warn('rimblaze: the kept name cannot be read:', err);
    removeRunDependency('save');
  });
});
