// web_library.js - what the web front end (web.h) calls in the page.
//
// The page's own script (page/hanframe.js) keeps its state in Module.hf:
// the queues of key and pointer events, the one sleeper either may wake,
// and the calls that draw on the canvas and end the page.
mergeInto(LibraryManager.library, {
  // ASYNCIFY puts the program's stack away here and brings it back when
  // the timer (or a key) calls wakeUp; the browser runs in between.
  web_wait: function(ms, wakeOnKey) {
    return Asyncify.handleSleep(function(wakeUp) {
      var hf = Module['hf'];
      var timer = null;
      var done = false;
      function wake() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        if (hf.waker === wake) hf.waker = null;
        wakeUp();
      }
      timer = setTimeout(wake, ms);
      if (wakeOnKey) hf.waker = wake;
    });
  },

  web_key_next: function(code, size) {
    var e = Module['hf'].keys.shift();
    if (!e) return 0;
    stringToUTF8(e.code, code, size);
    return e.down ? 1 : 2;
  },

  web_pointer_next: function(event) {
    var e = Module['hf'].pointer.shift();
    if (!e) return 0;
    HEAP32[event >> 2] = e.x;
    HEAP32[(event >> 2) + 1] = e.y;
    HEAP32[(event >> 2) + 2] = e.value;
    return e.kind;
  },

  web_keys_take: function(codes) {
    Module['hf'].take(UTF8ToString(codes));
  },

  web_screen_show: function(rgba, first, rows) {
    var start = rgba + first * 640 * 4;
    Module['hf'].show(HEAPU8.subarray(start, start + rows * 640 * 4), first, rows);
  },

  web_screen_mode: function(graphics) {
    Module['hf'].mode(graphics !== 0);
  },

  web_page_layouts: function(names, current) {
    Module['hf'].layouts(UTF8ToString(names), UTF8ToString(current));
  },

  web_page_end: function(status, text) {
    Module['hf'].end(status, text ? UTF8ToString(text) : null);
  },

  // A file the program reads only when the user asks for what it holds
  // (the word dictionary at the first F9), fetched from beside the page
  // into its file system while the program waits; 1 when it came.
  web_fetch_file: function(path) {
    return Asyncify.handleAsync(async function() {
      var name = UTF8ToString(path);
      try {
        var r = await fetch(name);
        if (!r.ok) return 0;
        Module['FS'].writeFile(name, new Uint8Array(await r.arrayBuffer()));
        Module['hf'].fetched(name);
        return 1;
      } catch (e) {
        return 0;
      }
    });
  },

  // The file the program saved goes into the page's storage.
  web_file_keep: function(path) {
    var name = UTF8ToString(path);
    Module['hf'].keep(name, Module.FS.readFile(name));
  },
});
