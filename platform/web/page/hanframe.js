// hanframe.js - a page that runs one hanframe program.
//
// The page names the program and its files in HF_PAGE ({program, files,
// args}); this script fetches the files at once, beside the program's own
// script and WebAssembly, and puts them in the program's file system before
// it starts.  The screen is the 640x480 canvas, shown at a whole multiple of
// its size that fits the window, with crisp pixels.  It takes the keyboard
// once clicked (and at the start): the keys the PC keyboard has go to the
// program and not to the browser, by their position on the keyboard
// (KeyboardEvent.code); the others keep their browser meaning.  Letting go
// of the page lets go of the keys held.  The pointer over the screen is the
// PC's mouse: its place in the 640x480 picture, whatever the screen's
// scale, its buttons (held until let go, wherever that happens) and its
// wheel; the click that gives the screen the keyboard is not the
// program's; the browser's own cursor is hidden over a running program's
// graphics, which draws a pointer of its own.  The program's messages show
// on the message line, its result under the screen when it ends.
//
// A page whose program types into the line editor offers the Hangul
// layouts the program names when it starts; the one chosen reloads the
// page with ?layout=NAME, which the program gets as --layout NAME.  A file
// the program reads only when asked (the word dictionary, at the first F9)
// is fetched then (web_library.js).  ?file=NAME gives the program NAME as
// its one argument, a file from the page's storage (the editor's new
// note), and ?args=WORDS (separated by + or spaces) gives it those options
// before the file or the page's own arguments
// (edit.html?args=--from+UTF-8&file=NOTE.TXT).
//
// For tests and measurements the body's data attributes tell the state:
// data-state (loading, running, ended), data-status (the exit status),
// data-frames (pictures drawn), data-focused, data-fetched (the files
// fetched after the start, by name), and in ms since the page's navigation
// started data-running-ms (the program started), data-first-frame-ms (its
// first picture) and data-ended-ms; data-kept counts the files the program
// saved into the page's storage (localStorage, under
// hanframe:PROGRAM:NAME), which the page gives the program in place of the
// files it fetches the next time, unless its address asks for ?fresh.
(function () {
  'use strict';
  var page = window.HF_PAGE;
  var body = document.body;
  var canvas = document.getElementById('screen');
  var message = document.getElementById('message');
  var result = document.getElementById('result');
  var hint = document.getElementById('hint');
  var context = canvas.getContext('2d', { alpha: false });
  var picture = context.createImageData(640, 480);
  context.fillStyle = '#000';
  context.fillRect(0, 0, 640, 480);

  function state(name) {
    body.dataset.state = name;
  }

  function say(line) {
    if (line === '') return;
    var p = document.createElement('span');
    p.textContent = line;
    if (message.childNodes.length) message.appendChild(document.createElement('br'));
    message.appendChild(p);
    message.hidden = false;
  }

  // The whole multiple of 640x480 that fits the window, in device pixels,
  // so that every pixel of the screen is the same square of the display.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var room = document.documentElement.clientWidth - 40;
    var below = document.documentElement.clientHeight - canvas.getBoundingClientRect().top - window.scrollY - 8;
    var scale = Math.floor(Math.min(room * ratio / 640, Math.max(below, 240) * ratio / 480));
    if (scale < 1) scale = 1;
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  var hf = {
    keys: [],          // key events waiting for the program: {code, down}
    pointer: [],       // pointer events waiting for it: {kind, x, y, value}
    waker: null,       // ends the program's sleep early, when it waits for keys
    taken: new Set(),  // the codes the program takes
    held: new Set(),   // taken keys that are down
    frames: 0,

    take: function (codes) {
      hf.taken = new Set(codes.split(' '));
    },

    // Rows first .. first + rows - 1 of the picture, the rest unchanged.
    show: function (rgba, first, rows) {
      picture.data.set(rgba, first * 640 * 4);
      context.putImageData(picture, 0, 0, 0, first, 640, rows);
      hf.frames++;
      body.dataset.frames = String(hf.frames);
      if (hf.frames === 1) body.dataset.firstFrameMs = String(Math.round(performance.now()));
    },

    mode: function (graphics) {
      body.dataset.graphics = graphics ? '1' : '0';
    },

    fetched: function (name) {
      body.dataset.fetched = (body.dataset.fetched ? body.dataset.fetched + ' ' : '') + name;
    },

    // The layouts the program offers (names separated by spaces) and the
    // one it types in, for the page's choice of them.
    layouts: function (names, current) {
      var choice = document.getElementById('layout');
      if (!choice) return;
      names.split(' ').forEach(function (name) {
        var option = document.createElement('option');
        option.value = option.textContent = name;
        option.selected = name === current;
        choice.appendChild(option);
      });
      choice.onchange = function () {
        window.location.search = '?layout=' + encodeURIComponent(choice.value);
      };
    },

    // A file the program saved, kept in the page's storage.
    keep: function (name, bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      try {
        window.localStorage.setItem(kept(name), window.btoa(text));
        body.dataset.kept = String(Number(body.dataset.kept || '0') + 1);
      } catch (e) {
        say('The page could not keep ' + name + ' in its storage: ' + e.message);
      }
    },

    end: function (status, text) {
      if (body.dataset.state === 'ended') return;
      if (text !== null) {
        result.textContent = text;
        result.hidden = false;
      }
      body.dataset.status = String(status);
      body.dataset.endedMs = String(Math.round(performance.now()));
      if (status !== 0) say(page.program + ' ended with status ' + status + '.');
      // A program that stopped before it showed anything leaves no screen
      // behind its message.
      if (hf.frames === 0) canvas.hidden = true;
      hint.textContent = 'The program has ended; reload the page to run it again.';
      state('ended');
    }
  };

  function key(event, down) {
    if (!hf.taken.has(event.code) || body.dataset.state === 'ended') return;
    event.preventDefault();
    if (down) hf.held.add(event.code);
    else if (!hf.held.delete(event.code)) return;
    hf.keys.push({ code: event.code, down: down });
    if (hf.waker) hf.waker();
  }
  canvas.addEventListener('keydown', function (e) { key(e, true); });
  canvas.addEventListener('keyup', function (e) { key(e, false); });
  canvas.addEventListener('blur', function () {
    hf.held.forEach(function (code) { hf.keys.push({ code: code, down: false }); });
    hf.held.clear();
    if (hf.waker) hf.waker();
    body.dataset.focused = '0';
  });
  canvas.addEventListener('focus', function () { body.dataset.focused = '1'; });
  canvas.addEventListener('mousedown', function (e) {
    e.preventDefault();
    canvas.focus();
  });

  // The pointer: kinds 1 a move, 2 a button down, 3 a button up (value the
  // PC mouse's button: 0 left, 1 right, 2 middle), 4 the wheel (value its
  // notches, positive towards the user), at pixel (x, y) of the picture.
  var POINTER_BUTTONS = [0, 2, 1]; // the browser's left, middle, right
  var wheelRest = 0;
  function spot(e) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * 640 / r.width);
    var y = Math.floor((e.clientY - r.top) * 480 / r.height);
    return { x: Math.min(Math.max(x, 0), 639), y: Math.min(Math.max(y, 0), 479) };
  }
  function pointer(kind, e, value) {
    if (body.dataset.state !== 'running') return;
    var p = spot(e);
    hf.pointer.push({ kind: kind, x: p.x, y: p.y, value: value });
    if (hf.waker) hf.waker();
  }
  // A press on the screen while it does not have the keyboard only gives
  // it the keyboard: the program does not see that click.
  var focusing = new Set(); // the buttons of such presses, until let go
  canvas.addEventListener('pointermove', function (e) { pointer(1, e, 0); });
  canvas.addEventListener('pointerdown', function (e) {
    if (e.button > 2) return;
    canvas.setPointerCapture(e.pointerId); // its release comes here too
    if (document.activeElement !== canvas) {
      focusing.add(e.button);
      pointer(1, e, 0);
      return;
    }
    pointer(2, e, POINTER_BUTTONS[e.button]);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (e.button > 2) return;
    if (focusing.delete(e.button)) return;
    pointer(3, e, POINTER_BUTTONS[e.button]);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // A notch is 100 pixels or 3 lines of the browser's scrolling.
  canvas.addEventListener('wheel', function (e) {
    e.preventDefault();
    wheelRest += e.deltaMode === 0 ? e.deltaY / 100 : e.deltaMode === 1 ? e.deltaY / 3 : e.deltaY;
    var notches = wheelRest > 0 ? Math.floor(wheelRest) : Math.ceil(wheelRest);
    if (notches === 0) return;
    wheelRest -= notches;
    pointer(4, e, notches);
  }, { passive: false });

  // The files, fetched now; one that is not there is left out, and the
  // program says what it misses.  A file the program saved before is taken
  // from the page's storage instead (?fresh forgets what was saved).
  function kept(name) { return 'hanframe:' + page.program + ':' + name; }
  function stored(name) {
    try {
      if (/[?&]fresh\b/.test(window.location.search)) {
        window.localStorage.removeItem(kept(name));
        return null;
      }
      var text = window.localStorage.getItem(kept(name));
      if (text === null) return null;
      text = window.atob(text);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return bytes.buffer;
    } catch (e) {
      return null;
    }
  }
  // ?file=NAME: the program is given NAME in place of its arguments, a
  // file of the page's storage only (a new one when it is not there), as
  // the editor takes a name to write a new note under.
  var file = /[?&]file=([\w.-]+)/.exec(window.location.search);
  var names = page.files.slice();
  if (file && names.indexOf(file[1]) < 0) names.push(file[1]);
  var files = Promise.all(names.map(function (name) {
    var saved = stored(name);
    if (saved) return Promise.resolve({ name: name, bytes: saved });
    if (page.files.indexOf(name) < 0) return Promise.resolve({ name: name, bytes: null });
    return fetch(name)
      .then(function (r) { return r.ok ? r.arrayBuffer() : null; })
      .catch(function () { return null; })
      .then(function (bytes) { return { name: name, bytes: bytes }; });
  }));

  // ?layout=NAME in the address: the Hangul layout the program types in
  // (the runner's --layout).
  var wanted = new URLSearchParams(window.location.search).get('layout');
  // ?args=WORDS: options before the file (a stray % is taken as it is).
  var options = /[?&]args=([^&]*)/.exec(window.location.search);
  options = options ? options[1].replace(/\+/g, ' ') : '';
  try { options = decodeURIComponent(options); } catch (e) { /* kept undecoded */ }
  options = options.split(' ').filter(Boolean);
  window.Module = {
    hf: hf,
    arguments: (wanted ? ['--layout', wanted] : []).concat(options, file ? [file[1]] : page.args),
    print: say,
    printErr: say,
    preRun: [function () {
      Module.addRunDependency('hf-files');
      files.then(function (list) {
        list.forEach(function (f) {
          if (f.bytes) Module.FS.writeFile(f.name, new Uint8Array(f.bytes));
        });
        Module.removeRunDependency('hf-files');
      });
    }],
    onRuntimeInitialized: function () {
      body.dataset.runningMs = String(Math.round(performance.now()));
      state('running');
    },
    onAbort: function (what) {
      say('The program stopped: ' + what);
      state('ended');
    }
  };

  window.hfScriptFailed = function () {
    say('The page could not load ' + page.program + '.js.');
    state('ended');
  };

  state('loading');
  canvas.focus();
})();
