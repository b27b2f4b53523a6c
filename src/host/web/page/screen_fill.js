// The picture on the page, sized as the window's fill: as large as its room allows keeping 4:3 (the
// 640x350 mode too), drawn sharp at the largest whole-number scale and smoothed by the browser from there
// to the final size; or, the page's choice, the largest whole-number size alone, sharp.
'use strict';
window.RimBlazeScreen = function(canvas, room) {
  var SHARP_KEY = 'rimblaze.sharp', ASPECT_KEY = 'rimblaze.aspect';  // kept in the browser beside the name
  // desynchronized: the canvas goes to the screen without waiting on the page's other layers, which
  // halves what each changed frame costs the browser.
  var shown = canvas.getContext('2d', {alpha: false, desynchronized: true});
  // At the game's own size the host draws straight onto the shown canvas, which the browser enlarges
  // (sharp when the final size is a whole multiple). Between whole multiples the picture is kept at its
  // own size in source and copied onto the shown canvas enlarged kx by ky times, sharp.
  var source = document.createElement('canvas');
  var sourceCtx = source.getContext('2d', {alpha: false});
  var rows = 480, kx = 1, ky = 1, sharp = false, aspect = true;  // aspect: the 640x350 screen at 4:3
  var most = Infinity, fill = false;  // the address's ?scale=: at most so many times, or the fill
  try {
    sharp = localStorage.getItem(SHARP_KEY) === '1';
    aspect = localStorage.getItem(ASPECT_KEY) !== 'off';
  } catch (e) { /* no storage: the defaults */ }

  // The final size in device pixels: the largest 4:3 rectangle in the room (640 by the rows with square
  // pixels, the player's choice for the 640x350 screen), or its largest whole multiple.
  function finalSize(roomW, roomH) {
    var tall = aspect ? 480 : rows;
    var whole = Math.min(Math.floor(Math.min(roomW / 640, roomH / tall)), most);
    if ((sharp || most < Infinity) && !fill && whole >= 1) return [640 * whole, tall * whole];
    if (roomW * tall <= roomH * 640) return [roomW, Math.floor(roomW * tall / 640)];
    return [Math.floor(roomH * 640 / tall), roomH];
  }

  function copy(x, y, w, h) {
    shown.drawImage(source, x, y, w, h, x * kx, y * ky, w * kx, h * ky);
  }

  // Makes the shown canvas drawn kx by ky times; keeps what it shows.
  function enlarge(nx, ny) {
    if (kx === 1 && ky === 1) {  // the picture so far is on the shown canvas alone
      source.width = 640;
      source.height = rows;
      sourceCtx.drawImage(canvas, 0, 0);
    }
    kx = nx;
    ky = ny;
    canvas.width = 640 * kx;  // which clears it
    canvas.height = rows * ky;
    shown.imageSmoothingEnabled = false;
    copy(0, 0, 640, rows);
    if (kx === 1 && ky === 1) source.width = source.height = 0;  // not needed again until the next change
  }

  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var roomW = Math.max(1, Math.floor(room.clientWidth * ratio));
    var roomH = Math.max(1, Math.floor(room.clientHeight * ratio));
    var size = finalSize(roomW, roomH);
    // Each axis on its own, as in the window: the 350 rows of the EGA mode grow by their own whole number.
    var nx = Math.max(1, Math.floor(size[0] / 640)), ny = Math.max(1, Math.floor(size[1] / rows));
    var whole = size[0] === 640 * nx && size[1] === rows * ny;
    if (whole) nx = ny = 1;  // the browser's sharp enlargement gives the same pixels for less work
    if (nx !== kx || ny !== ky) enlarge(nx, ny);
    canvas.style.width = (size[0] / ratio) + 'px';
    canvas.style.height = (size[1] / ratio) + 'px';
    canvas.style.imageRendering = whole ? 'pixelated' : 'auto';
  }

  return {
    layout: layout,
    // The game's mode changed to height rows: the picture starts afresh, black.
    resize: function(height) {
      rows = height;
      kx = ky = 1;
      source.width = source.height = 0;
      canvas.width = 640;
      canvas.height = rows;
      layout();
    },
    // Puts the rectangle (x, y, w, h) of picture (an ImageData of the whole page) on the screen.
    draw: function(picture, x, y, w, h) {
      if (kx === 1 && ky === 1) {
        shown.putImageData(picture, 0, 0, x, y, w, h);
      } else {
        sourceCtx.putImageData(picture, 0, 0, x, y, w, h);
        copy(x, y, w, h);
      }
    },
    // What a shot keeps: the picture at the game's own size, as the native capture has it.
    capture: function() { return (kx === 1 && ky === 1 ? canvas : source).toDataURL('image/png'); },
    // The address's choice for this visit, over the page's: at most n whole times, or the fill.
    setScale: function(n, toFill) {
      most = n;
      fill = toFill;
      layout();
    },
    isSharp: function() { return sharp; },
    // The 640x350 screen at 4:3 (on) or with square pixels; the page's storage keeps it (the menu's).
    setAspect: function(on) {
      aspect = on;
      layout();
    },
    setSharp: function(on) {
      sharp = on;
      try { localStorage.setItem(SHARP_KEY, on ? '1' : '0'); } catch (e) { /* kept for this visit only */ }
      layout();
    },
  };
};
