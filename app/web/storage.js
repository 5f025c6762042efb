// The data directory /data on IndexedDB: loaded before the game starts (an empty store is a
// new game), stored again after each save and preference write. One store runs at a time;
// writes that arrive meanwhile are stored by one more right after it.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var state = { busy: false, again: false, stores: 0, failures: 0 };
  Module.jetlineStorage = state;
  // True once every write so far has reached IndexedDB (or failed and was reported).
  state.idle = function () { return !state.busy && !state.again; };
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    console.error('[error] Browser storage is unavailable (' + e + '); progress lasts until the page closes.');
    return;
  }
  addRunDependency('jetline-data');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('[error] Saved progress could not be read from browser storage (' + error + '); starting a new game.');
    }
    removeRunDependency('jetline-data');
  });
  Module.jetlineStore = function () {
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    FS.syncfs(false, function (error) {
      state.busy = false;
      if (error) {
        state.failures++;
        Module.ccall('jetline_store_failed', null, ['string'], [String(error && (error.name || error.message) || error)]);
      } else {
        state.stores++;
      }
      if (state.again) {
        state.again = false;
        Module.jetlineStore();
      }
    });
  };
});
