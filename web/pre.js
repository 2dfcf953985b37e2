// Runs inside the module before main: the command line from ?args=, the content folder, and the
// save folder kept in the browser's IndexedDB.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
(function () {
  // ?args=--seed%201%20--until-results : a command line, URL-encoded, split at spaces.
  var query = new URLSearchParams(window.location.search).get('args');
  Module.arguments = query ? query.split(' ').filter(function (a) { return a.length > 0; }) : [];

  // Where the preference store and saved levels live (HOME is /home/web_user here).
  var SAVES = '/home/web_user/.local/share/boomrush';
  var syncing = false;
  var again = false;
  var dirty = false;

  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    dirty = false;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('saves: writing to IndexedDB failed: ' + err);
      if (Module.onSavesWritten) Module.onSavesWritten(err);
      if (again) { again = false; persist(); }
    });
  }
  // Written back after the step that changed them (a store commit, a saved level), not mid-step.
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(SAVES) !== 0 || dirty) return;
    dirty = true;
    setTimeout(persist, 0);
  }
  Module.persistSaves = persist;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.BOOMRUSH_CONTENT = '/content';
    FS.mkdirTree(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) console.error('saves: reading from IndexedDB failed: ' + err);
      removeRunDependency('saves');
    });
    var write = FS.write;
    FS.write = function (stream) {
      var n = write.apply(this, arguments);
      changed(stream && stream.path);
      return n;
    };
    ['rename', 'unlink', 'rmdir', 'truncate', 'mkdir'].forEach(function (name) {
      var f = FS[name];
      FS[name] = function (path) {
        var r = f.apply(this, arguments);
        changed(path);
        return r;
      };
    });
    var ftruncate = FS.ftruncate;
    FS.ftruncate = function (fd) {
      var r = ftruncate.apply(this, arguments);
      var stream = FS.getStream(fd);
      changed(stream && stream.path);
      return r;
    };
    // A page that hides may never come back: what it stored goes to IndexedDB now.
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', persist);
  });
})();
