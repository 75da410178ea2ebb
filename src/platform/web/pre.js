// The browser build's start: the data folder lives in IndexedDB (IDBFS). It
// is loaded before main runs, and saved back whenever the game asks (after
// each lasting write) and when the page is hidden.
var QUIBBLY_DATA = '/data';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(QUIBBLY_DATA);
  FS.mount(IDBFS, {}, QUIBBLY_DATA);
  addRunDependency('quibbly-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('quibbly: cannot load the saved data: ' + err);
    removeRunDependency('quibbly-data');
  });
});

// One save at a time; a request made meanwhile runs once the current one ends,
// so the last write is always saved.
(function () {
  var saving = false, again = false;
  function save() {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('quibbly: cannot save the data: ' + err);
      else Module['quibblySaved'] = (Module['quibblySaved'] || 0) + 1;
      if (again) { again = false; save(); }
    });
  }
  Module['quibblySaveData'] = save;
  // True once every requested save has finished (for the page's tests).
  Module['quibblyDataSaved'] = function () { return !saving && !again; };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) save();
  });
})();

// The command line: the preloaded content, the data folder and the content
// server (the page's own folder unless the page's address names another with
// ?content=URL); ?set=KEY=VALUE passes settings as --set does, ?seed=N the
// random seed as --seed does (tests that need the same groups every run).
if (!Module['arguments']) {
  var args = ['--assets', '/assets', '--data-dir', QUIBBLY_DATA];
  var query = new URLSearchParams(window.location.search);
  args.push('--content-url', query.get('content') || new URL('.', window.location.href).href);
  query.getAll('set').forEach(function (kv) { args.push('--set', kv); });
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  Module['arguments'] = args;
}
