// Runs inside the game's module before main: the data folder on the page's IndexedDB storage,
// the assets folder of the packed data file, and the hooks the game calls back into the page.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.VALTORIS_ASSETS = '/assets';
  // Saves live in /data, copied from IndexedDB before the game starts and back after each save.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module.addRunDependency('valtoris-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('valtoris: saved progress could not be read: ' + err);
    Module.removeRunDependency('valtoris-data');
  });
});

// One copy to IndexedDB at a time; a save made meanwhile starts another once it ends.
(function () {
  var running = false, again = false, waiters = [];
  function done() {
    running = false;
    if (again) { again = false; start(); return; }
    var w = waiters; waiters = [];
    w.forEach(function (f) { f(); });
  }
  function start() {
    running = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('valtoris: progress could not be stored: ' + err);
      done();
    });
  }
  Module.valtorisPersist = function () {
    if (running) { again = true; return; }
    start();
  };
  // Calls f once every save made so far is stored.
  Module.valtorisAfterPersist = function (f) {
    if (running) waiters.push(f); else f();
  };
})();

// A start the game refused (a setting it does not take): main ended at once with a failing
// status, and its message is the last "valtoris: " line it wrote.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (!EXITSTATUS || !Module.onRefused) return;
  Module.onRefused(Module.valtorisLastError || 'the game ended with status ' + EXITSTATUS);
});

// The page's WebGL context, for the page's error check.
Module.valtorisGl = function () { return typeof GLctx !== 'undefined' ? GLctx : null; };

// The report as an object, with the seed as its exact decimal text: a JavaScript number holds
// only 53 bits of the 64.
function valtorisParseReport(text) {
  return JSON.parse(text.replace(/^(  "seed": )([0-9]+)/m, '$1"$2"'));
}

Module.valtorisPublish = function (text) {
  Module.valtorisAfterPersist(function () {
    window.valtorisReport = valtorisParseReport(text);
    var pre = document.getElementById('report');
    if (pre) pre.textContent = text;
    window.dispatchEvent(new CustomEvent('valtoris-report'));
  });
};

Module.valtorisFirstFrame = function () {
  window.valtorisTimes = window.valtorisTimes || {};
  window.valtorisTimes.firstFrame = performance.now();
  if (Module.onFirstFrame) Module.onFirstFrame();
};

Module.valtorisTappable = function () {
  window.valtorisTimes = window.valtorisTimes || {};
  window.valtorisTimes.tappable = performance.now();
};

// The live state (frames, whether a tap starts the level, the character's position).
// Empty until the game runs.
window.valtorisState = function () {
  if (!runtimeInitialized || !window.valtorisTimes || !window.valtorisTimes.firstFrame) return {};
  return JSON.parse(UTF8ToString(Module._valtoris_state_json()));
};
// The report of the run so far, published as at the end of a run.
window.valtorisReportNow = function () { if (runtimeInitialized) Module._valtoris_publish_report(); };
