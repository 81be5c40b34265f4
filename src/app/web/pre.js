// Runs inside the game's module before main(): the saved game's folder on IndexedDB, and the hooks
// through which the game talks to its page (index.html sets Module.velmora* handlers before loading).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The saved game lives in /persist: a folder kept in the browser's IndexedDB. It is read back before
  // the game starts, and written out after every save (Module.velmoraPersist).
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('velmora-saved-game');
  FS.syncfs(true, function (err) {
    if (err) console.error('velmora: the saved game could not be read from the browser storage', err);
    removeRunDependency('velmora-saved-game');
  });
});

// Copies /persist to IndexedDB; calls while a copy runs are folded into one more copy after it.
Module.velmoraPersist = (function () {
  var running = false, again = false;
  function run() {
    running = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('velmora: saving to the browser storage failed', err);
      running = false;
      if (Module.velmoraPersisted) Module.velmoraPersisted(err);
      if (again) { again = false; run(); }
    });
  }
  return function () { if (running) again = true; else run(); };
})();

// A page that is hidden may be closed without further notice: copy what there is.
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) Module.velmoraPersist();
  });
}
