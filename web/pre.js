// Runs before the game starts: the data folder is IndexedDB's copy, loaded before main and written
// back after every save the game commits (Module.murkholdPersist, called from the game).
var Module = typeof Module !== 'undefined' ? Module : {};
Module.arguments = Module.arguments || ['--data-dir', '/save'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The game server: ?server=URL, or the server that serves this page (it answers its health).
  var server = new URLSearchParams(location.search).get('server');
  if (server) {
    Module.arguments.push('--server', server);
  } else {
    addRunDependency('find-server');
    fetch(new URL('/v1/health', location.href), { headers: { Accept: 'application/json' } })
      .then(function (r) { return r.ok ? r.json() : null; })
      .then(function (health) { if (health && health.status) Module.arguments.push('--server', location.origin); })
      .catch(function () {})
      .finally(function () { removeRunDependency('find-server'); });
  }
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('load-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('murkhold: saves could not be read from IndexedDB', err);
    removeRunDependency('load-saves');
  });
});

(function () {
  var busy = false, again = false;
  // One copy at a time; a save during a copy is copied right after it.
  Module.murkholdBusy = function () { return busy || again; };
  Module.murkholdPersist = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('murkhold: saves could not be written to IndexedDB', err);
      Module.murkholdSaved = (Module.murkholdSaved || 0) + 1;
      if (again) { again = false; Module.murkholdPersist(); }
    });
  };
})();
