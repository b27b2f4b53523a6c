// The picture on the page, sized as the window's fill: as large as its room allows keeping 4:3 (the
// 640x350 mode too), drawn sharp at the largest whole-number scale and smoothed by the browser from there
// to the final size; or, the page's choice, the largest whole-number size alone, sharp.
'use strict';
window.RimBlazeScreen = function(canvas, room) {
  var SHARP_KEY = 'rimblaze.sharp';  // the choice is kept in the browser beside the name
  // The game's picture at its own size, 640 x height: what the host draws into and what a shot captures.
  var source = document.createElement('canvas');
  source.width = 640;
  source.height = 480;
  var sourceCtx = source.getContext('2d', {alpha: false});
  // desynchronized: the canvas goes to the screen without waiting on the page's other layers, which
  // halves what each changed frame costs the browser.
  var shown = canvas.getContext('2d', {alpha: false, desynchronized: true});
  var kx = 1, ky = 1, sharp = false;
  try { sharp = localStorage.getItem(SHARP_KEY) === '1'; } catch (e) { /* no storage: the default */ }

  // The final size in device pixels: the largest 4:3 rectangle in the room, or its largest whole multiple.
  function finalSize(roomW, roomH) {
    var whole = Math.floor(Math.min(roomW / 640, roomH / 480));
    if (sharp && whole >= 1) return [640 * whole, 480 * whole];
    if (roomW * 3 <= roomH * 4) return [roomW, Math.floor(roomW * 3 / 4)];
    return [Math.floor(roomH * 4 / 3), roomH];
  }

  function copy(x, y, w, h) {
    shown.drawImage(source, x, y, w, h, x * kx, y * ky, w * kx, h * ky);
  }

  function layout() {
    var ratio = window.devicePixelRatio || 1;
    var roomW = Math.max(1, Math.floor(room.clientWidth * ratio));
    var roomH = Math.max(1, Math.floor(room.clientHeight * ratio));
    var size = finalSize(roomW, roomH);
    // Each axis on its own, as in the window: the 350 rows of the EGA mode grow by their own whole number.
    var nx = Math.max(1, Math.floor(size[0] / 640)), ny = Math.max(1, Math.floor(size[1] / source.height));
    if (nx !== kx || ny !== ky || canvas.width !== 640 * nx || canvas.height !== source.height * ny) {
      kx = nx;
      ky = ny;
      canvas.width = 640 * kx;  // which clears it: the whole picture again
      canvas.height = source.height * ky;
      shown.imageSmoothingEnabled = false;
      copy(0, 0, 640, source.height);
    }
    canvas.style.width = (size[0] / ratio) + 'px';
    canvas.style.height = (size[1] / ratio) + 'px';
    // Exactly the sharp size: nothing is left to smooth.
    canvas.style.imageRendering = size[0] === canvas.width && size[1] === canvas.height ? 'pixelated' : 'auto';
  }

  return {
    layout: layout,
    // The game's mode changed to height rows: the picture starts afresh, black.
    resize: function(height) {
      source.width = 640;
      source.height = height;
      canvas.width = 0;  // a new backing size, so that layout makes it and clears it
      layout();
    },
    // Puts the rectangle (x, y, w, h) of picture (an ImageData of the whole page) on the screen.
    draw: function(picture, x, y, w, h) {
      sourceCtx.putImageData(picture, 0, 0, x, y, w, h);
      copy(x, y, w, h);
    },
    // What a shot keeps: the picture at the game's own size, as the native capture has it.
    capture: function() { return source.toDataURL('image/png'); },
    isSharp: function() { return sharp; },
    setSharp: function(on) {
      sharp = on;
      try { localStorage.setItem(SHARP_KEY, on ? '1' : '0'); } catch (e) { /* kept for this visit only */ }
      layout();
    },
  };
};
