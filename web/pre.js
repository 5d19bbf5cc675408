// The page's side of Floorfall in a browser: the query string becomes the game's flags, the save
// folder lives in IndexedDB, and the page learns how far the game has come (window.floorfall).
//
// Query options, for players and tests alike:
//   seed=S     seed the random generator, so a run repeats
//   frames=N   run N frames, then quit the way a phone app quits (the game saves)
//   device=M   pretend to be that device model
//   show=T     build this template (ui/Demo/PressButton) instead of the game
//   fresh=1    start from an empty save (the saved file is deleted first)
//   fixed=1    step the game 1/60 s a frame, whatever the frame took (as the executable's
//              screenshots do), so frame N shows what it shows there
var floorfall = (window.floorfall = {
  frames: 0, // frames run
  drawn: 0, // frames drawn (unchanged frames are not drawn again)
  firstFrameMs: 0, // page time of the first drawn frame
  finished: false, // the frames= count ran out and the game quit
  syncing: false, // a copy of the save folder to IndexedDB is under way
  syncRequests: 0, // copies asked for: one after each commit that changed the save
  syncedRequests: 0, // how many of those the last finished copy covers
  error: "", // why the page stopped, if it did
});

(function () {
  var query = new URLSearchParams(window.location.search);
  var args = ["--resources", "/resources", "--save-dir", "/save"];
  [["seed", "--seed"], ["frames", "--frames"], ["device", "--device"], ["show", "--show"]].forEach(function (o) {
    if (query.has(o[0])) args.push(o[1], query.get(o[0]));
  });
  var fresh = query.get("fresh") === "1";
  Module["arguments"] = args;
  Module["canvas"] = document.getElementById("canvas");
  Module["fixedStep"] = query.get("fixed") === "1";

  function fail(text) {
    floorfall.error = floorfall.error || text;
    console.error("floorfall: " + text);
    var status = document.getElementById("status");
    if (status) {
      status.textContent = text;
      status.parentNode.classList.add("failed");
    }
  }

  Module["print"] = function (text) {
    console.log(text);
  };
  // The engine's log writes to stderr with the level first; its errors stay errors here.
  Module["printErr"] = function (text) {
    if (/^\[error\]/.test(text)) console.error(text);
    else console.warn(text);
  };
  Module["onAbort"] = function (what) {
    fail("the game stopped: " + what);
  };
  // Emscripten reports the download of the packed resources as "... (done/total)".
  Module["setStatus"] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    var bar = document.getElementById("progress");
    if (m && bar) bar.style.width = Math.min(100, (100 * m[1]) / m[2]) + "%";
  };
  Module["onFrame"] = function (frame, drew) {
    floorfall.frames = frame;
    if (!drew) return;
    if (floorfall.drawn++ === 0) {
      floorfall.firstFrameMs = performance.now();
      var loading = document.getElementById("loading");
      if (loading) loading.style.display = "none";
    }
  };
  Module["onFinished"] = function (frames) {
    floorfall.finished = true;
    console.log("Floorfall: ran " + frames + " frames in the page");
  };
  Module["onExit"] = function (status) {
    if (status !== 0) fail("the game exited with status " + status);
  };

  // One copy to IndexedDB at a time; a change during a copy asks for one more after it, so the
  // last commit always reaches it.
  var again = false;
  function copySaves() {
    var covers = floorfall.syncRequests;
    floorfall.syncing = true;
    FS.syncfs(false, function (err) {
      floorfall.syncing = false;
      if (err) console.error("floorfall: the save could not be copied to IndexedDB: " + err);
      else floorfall.syncedRequests = covers;
      if (again) {
        again = false;
        copySaves();
      }
    });
  }
  Module["syncSaves"] = function () {
    floorfall.syncRequests++;
    if (floorfall.syncing) again = true;
    else copySaves();
  };

  // The save folder is read from IndexedDB before the game starts. The packed resources have a
  // step of their own in this list already.
  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(
    function () {
      FS.mkdir("/save");
      FS.mount(IDBFS, {}, "/save");
      addRunDependency("floorfall-save");
      FS.syncfs(true, function (err) {
        if (err) fail("the save could not be read from IndexedDB: " + err);
        if (fresh) {
          FS.readdir("/save").forEach(function (name) {
            if (name !== "." && name !== "..") FS.unlink("/save/" + name);
          });
        }
        removeRunDependency("floorfall-save");
      });
    });
})();
