// The page's start and storage: the data folder (/data) is IndexedDB's copy, read back before
// the game starts and written out after every save, when the page is hidden and at pagehide.
// The address's query may pick a few of the game's own options: ?lang=fr, ?seed=7, ?autoplay
// (the built-in player), ?fixedstep (1/60 s of game time a frame), ?section=NAME (straight
// into a run on that section). Nothing else of the command line is reachable from a link.
Module['arguments'] = Module['arguments'] || (function () {
  var args = ['--data-dir', '/data'];
  var query = new URLSearchParams(window.location.search);
  var named = { lang: /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$/, seed: /^[0-9]{1,9}$/, section: /^[A-Za-z0-9_]{1,64}$/ };
  Object.keys(named).forEach(function (name) {
    var value = query.get(name);
    if (value === null) return;
    if (named[name].test(value)) args.push('--' + name, value);
    else console.warn('Runner: ignored ?' + name + '=' + value);
  });
  if (query.has('autoplay')) args.push('--autoplay');
  if (query.has('fixedstep')) args.push('--fixed-step');
  return args;
})();
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('runner-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('Runner: the saved files could not be read from the browser storage: ' + err);
    removeRunDependency('runner-saves');
  });
});

// One copy at a time; a save made while one runs is copied by another right after it.
var runnerCopy = { running: false, again: false, done: 0, failed: 0 };
Module['runnerSyncSaves'] = function () {
  if (runnerCopy.running) {
    runnerCopy.again = true;
    return;
  }
  runnerCopy.running = true;
  FS.syncfs(false, function (err) {
    runnerCopy.running = false;
    if (err) {
      runnerCopy.failed++;
      console.error('Runner: the saved files could not be written to the browser storage: ' + err);
    } else {
      runnerCopy.done++;
    }
    if (runnerCopy.again) {
      runnerCopy.again = false;
      Module['runnerSyncSaves']();
    }
  });
};
// How many copies to IndexedDB finished (and failed), and whether one is under way (tests).
Module['runnerSaveCopies'] = function () {
  return { done: runnerCopy.done, failed: runnerCopy.failed, running: runnerCopy.running || runnerCopy.again };
};
// The sound's state: Web Audio starts suspended and resumes at the first touch, click or key.
Module['runnerAudioState'] = function () {
  return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.state : 'none';
};

// Web Audio may start only in answer to the player (a finger lifted, a click, a key): the
// first such answer starts the sound, and one after the browser suspended it starts it again.
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, function () {
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state === 'suspended') {
      AL.currentCtx.audioCtx.resume();
    }
  }, true);
});

window.addEventListener('pagehide', function () {
  if (!Module['calledRun']) return;
  Module['_runner_web_flush_saves']();
  Module['runnerSyncSaves']();
});
