// Runs inside the game's module before main(): the saved game's folder on IndexedDB, and the hooks
// through which the game talks to its page (index.html sets Module.velmora* handlers before loading).

// What the browser's storage holds of /persist: each file's modification time (ms) as it was copied.
var velmoraStored = null;

function velmoraMount() { return FS.lookupPath('/persist').node.mount; }

// The modification times of the files below /persist now. A file changed in the very millisecond it
// is looked at could change again with the same time, so it counts as not yet copied (NaN).
function velmoraLocalTimes(callback) {
  IDBFS.getLocalSet(velmoraMount(), function (err, local) {
    if (err) return callback(err);
    var now = Date.now(), times = {};
    Object.keys(local.entries).forEach(function (p) {
      var t = local.entries[p]['timestamp'].getTime();
      times[p] = t >= now ? NaN : t;
    });
    callback(null, times);
  });
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The saved game lives in /persist: a folder kept in the browser's IndexedDB. It is read back before
  // the game starts, and written out after every save (Module.velmoraPersist).
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('velmora-saved-game');
  FS.syncfs(true, function (err) {
    if (err) console.error('velmora: the saved game could not be read from the browser storage', err);
    velmoraLocalTimes(function (e, times) {
      velmoraStored = e ? {} : times;
      removeRunDependency('velmora-saved-game');
    });
  });
});

// One copy of what changed below /persist since the last copy: the changed files are put and the
// removed ones deleted in one IndexedDB transaction, which the browser writes through to its disk
// before it reports it complete. Unchanged files are not read or written.
function velmoraCopyChanges(callback) {
  velmoraLocalTimes(function (err, times) {
    if (err) return callback(err);
    var changed = Object.keys(times).filter(function (p) { return !(velmoraStored[p] === times[p]); }).sort();
    var removed = Object.keys(velmoraStored).filter(function (p) { return !(p in times); }).sort().reverse();
    if (!changed.length && !removed.length) return callback(null);
    IDBFS.getDB(velmoraMount().mountpoint, function (err, db) {
      if (err) return callback(err);
      var tx;
      try {
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'strict' });
      } catch (e) {
        return callback(e);
      }
      var store = tx.objectStore(IDBFS.DB_STORE_NAME), failed = null;
      changed.forEach(function (p) {
        if (failed) return;
        // The file's bytes are taken now, between two frames of the game: always a whole save.
        IDBFS.loadLocalEntry(p, function (e, entry) {
          if (e) { failed = e; return; }
          store.put(entry, p);
        });
      });
      if (failed) {
        tx.abort();
        return callback(failed);
      }
      removed.forEach(function (p) { store.delete(p); });
      tx.oncomplete = function () {
        var next = {};
        Object.keys(times).forEach(function (p) { next[p] = times[p]; });
        velmoraStored = next;
        callback(null);
      };
      tx.onabort = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        callback(tx.error || new Error('the copy was stopped'));
      };
    });
  });
}

// Copies /persist to IndexedDB; calls while a copy runs are folded into one more copy after it.
// Module.velmoraSavesStored() is true once every save asked for so far has been copied (or its copy
// failed, which is logged: the game never waits for ever).
(function () {
  var running = false, again = false, asked = 0, done = 0, stopped = false, waiting = [];
  function run() {
    running = true;
    var upTo = asked;
    velmoraCopyChanges(function (err) {
      if (err) console.error('velmora: saving to the browser storage failed', err);
      else console.debug('[stored] save ' + upTo);
      running = false;
      done = upTo;
      if (Module.velmoraPersisted) Module.velmoraPersisted(err);
      if (again) { again = false; run(); return; }
      var w = waiting;
      waiting = [];
      w.forEach(function (f) { f(); });
    });
  }
  Module.velmoraPersist = function () {
    if (stopped || velmoraStored === null) return;
    asked++;
    if (running) again = true; else run();
  };
  Module.velmoraSavesStored = function () { return done >= asked; };
  // Calls `then` once every save asked for so far is in the browser's storage; with `stop`, the
  // page copies nothing more after that (the save has been handed to another tab).
  Module.velmoraFinishSaves = function (then, stop) {
    if (!stopped && velmoraStored !== null) { asked++; if (running) again = true; else run(); }
    if (stop) stopped = true;
    if (running) waiting.push(then); else then();
  };
})();

// A page that is hidden may be closed without further notice: copy what there is.
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) Module.velmoraPersist();
  });
}
