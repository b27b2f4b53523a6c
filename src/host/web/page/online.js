// Playing online from the page: the line to the relay and the "Play online" panel. The line prefers a
// WebRTC data channel (unordered, without retransmits: a datagram as UDP is) and falls back to the
// WebSocket it signals over; either way it carries whole frames of the relay (a kind byte and its payload:
// 'C' create, 'R' room code, 'J' join, 'P' paired and the side, 'E' refused, 'D' a game packet, 'G' the
// other side gone, 'K' keepalive). The game's side (library_online.js, host/web/online_link.h) sends frames
// through it and takes what came one at a time; the panel watches the same frames to show the room.
'use strict';
(function() {
  var KEEPALIVE_MS = 5000;   // the relay drops a side it has not heard from in 30 s
  var CHANNEL_WAIT_MS = 6000;  // a data channel not open by then: the WebSocket carries the frames
  var MAX_QUEUED = 4096;     // frames come faster than the game takes them: the oldest are dropped
  var query = new URLSearchParams(location.search);

  // The relay's address: ?relay=ws://HOST:PORT/, else the page's own host on the relay's port.
  function relayUrl() {
    var given = query.get('relay');
    if (given && /^wss?:\/\/[^\s]+$/.test(given)) return given;
    return (location.protocol === 'https:' ? 'wss://' : 'ws://') + (location.hostname || '127.0.0.1') + ':7717/';
  }

  function bytes(text) { return new TextEncoder().encode(text); }
  function text(frame, from) { return new TextDecoder().decode(frame.subarray(from)); }
  function frameOf(kind, payload) {
    var f = new Uint8Array(1 + payload.length);
    f[0] = kind.charCodeAt(0);
    f.set(payload, 1);
    return f;
  }

  // One line to the relay: state 'connecting', 'open' (no room yet), 'waiting' (a room made, its code in
  // code), 'paired' (side 0 or 1), 'gone' (the other side left, the relay refused, or the line broke;
  // why says which); carrier 'channel' or 'websocket' once chosen. onchange(link) after every change.
  function RelayLink(url, onchange, carrierWanted) {
    var link = {state: 'connecting', carrier: null, code: null, side: null, why: '', url: url,
                received: [], sentFrames: 0};
    var ws = null, pc = null, channel = null, pending = [], lastSent = 0, keepalive = null;
    function change(state, why) {
      if (link.state === 'gone') return;
      link.state = state;
      if (why !== undefined) link.why = why;
      if (onchange) onchange(link);
    }
    function rawSend(frame) {
      lastSent = performance.now();
      link.sentFrames++;
      if (link.carrier === 'channel') {
        if (channel.readyState === 'open') channel.send(frame);
      } else if (ws.readyState === WebSocket.OPEN) {
        ws.send(frame);
      }
    }
    // A whole frame (Uint8Array) to the relay; held until the carrier is chosen.
    link.send = function(frame) {
      if (link.state === 'gone') return false;
      if (link.carrier === null) {
        pending.push(frame);
      } else {
        rawSend(frame);
      }
      return true;
    };
    link.create = function(build) { return link.send(frameOf('C', bytes(build))); };
    link.join = function(code) { return link.send(frameOf('J', bytes(code.trim().toUpperCase()))); };
    link.sendData = function(payload) { return link.send(frameOf('D', payload)); };
    // The oldest frame come from the relay and not taken yet (undefined: none).
    link.next = function() { return link.received.shift(); };
    function take(data) {
      var frame = new Uint8Array(data);
      if (frame.length === 0) return;
      var kind = String.fromCharCode(frame[0]);
      if (kind === 'R') {
        link.code = text(frame, 1);
        change('waiting');
      } else if (kind === 'P' && frame.length === 2) {
        link.side = frame[1];
        change('paired');
      } else if (kind === 'E') {
        change(link.code === null && link.state !== 'paired' ? 'open' : link.state, text(frame, 1));
      } else if (kind === 'G') {
        change('gone', 'the other player left');
      }
      if (link.received.length >= MAX_QUEUED) link.received.shift();
      link.received.push(frame);
      if (link.onframe) link.onframe(frame);
    }
    function chosen(carrier) {
      if (link.carrier !== null) return;
      link.carrier = carrier;
      if (carrier !== 'channel' && pc) {
        pc.close();
        pc = channel = null;
      }
      change('open');
      pending.splice(0).forEach(rawSend);
      keepalive = setInterval(function() {
        if (link.state !== 'gone' && performance.now() - lastSent >= KEEPALIVE_MS) rawSend(frameOf('K', []));
      }, 1000);
    }
    function broke(why) {
      if (keepalive) clearInterval(keepalive);
      change('gone', why);
    }
    // The data channel: offered with every candidate in it (no trickling), answered by the relay.
    function offerChannel() {
      pc = new RTCPeerConnection({iceServers: []});
      channel = pc.createDataChannel('relay', {ordered: false, maxRetransmits: 0});
      channel.binaryType = 'arraybuffer';
      channel.onopen = function() { chosen('channel'); };
      channel.onmessage = function(e) { if (typeof e.data !== 'string') take(e.data); };
      channel.onclose = function() { if (link.carrier === 'channel') broke('the line to the relay broke'); };
      var gathered = new Promise(function(done) {
        pc.onicegatheringstatechange = function() { if (pc && pc.iceGatheringState === 'complete') done(); };
        setTimeout(done, 2000);
      });
      pc.createOffer().then(function(offer) { return pc.setLocalDescription(offer); })
        .then(function() { return gathered; })
        .then(function() {
          if (pc && ws.readyState === WebSocket.OPEN) {
            ws.send(JSON.stringify({type: 'offer', sdp: pc.localDescription.sdp}));
          }
        })
        .catch(function() { chosen('websocket'); });
      setTimeout(function() { chosen('websocket'); }, CHANNEL_WAIT_MS);
    }
    try {
      ws = new WebSocket(url);
    } catch (e) {
      setTimeout(function() { broke('cannot reach the relay ' + url); }, 0);
      return link;
    }
    ws.binaryType = 'arraybuffer';
    ws.onopen = function() {
      if (carrierWanted !== 'websocket' && window.RTCPeerConnection) {
        try {
          offerChannel();
        } catch (e) {
          chosen('websocket');
        }
      } else {
        chosen('websocket');
      }
    };
    ws.onmessage = function(e) {
      if (typeof e.data !== 'string') {
        take(e.data);
        return;
      }
      var answer = null;
      try { answer = JSON.parse(e.data); } catch (err) { answer = null; }
      if (answer && answer.type === 'answer' && pc) {
        pc.setRemoteDescription({type: 'answer', sdp: answer.sdp}).catch(function() { chosen('websocket'); });
      } else if (pc) {
        chosen('websocket');  // the relay takes no data channel
      }
    };
    ws.onclose = function() {
      if (link.carrier === null) {
        broke('cannot reach the relay ' + url);
      } else if (link.carrier === 'websocket' || (pc && pc.connectionState !== 'connected')) {
        broke('the line to the relay broke');
      }
    };
    link.close = function() {
      if (keepalive) clearInterval(keepalive);
      if (pc) pc.close();
      ws.close();
      change('gone', 'left');
    };
    return link;
  }

  // The page's one line: the game's side opens it (library_online.js), as the panel does; ?carrier=websocket
  // leaves the data channel out.
  var show = function() {};
  var online = window.rimblazeOnline = {RelayLink: RelayLink, link: null, relay: relayUrl(),
                                        carrier: query.get('carrier') === 'websocket' ? 'websocket' : null};
  // relay: a WebSocket address, or HOST:PORT as the window's --relay takes it; empty: the page's choice.
  online.openLink = function(relay) {
    if (/^[A-Za-z0-9.-]+:[0-9]+$/.test(relay || '')) relay = 'ws://' + relay + '/';
    if (online.link && online.link.state !== 'gone') online.link.close();
    online.link = RelayLink(relay || online.relay, function(l) { show(l); }, online.carrier);
    show(online.link);
    return online.link;
  };
  // A page left (or kept by the browser for going back to it) leaves the room: the other side is told.
  window.addEventListener('pagehide', function() {
    if (online.link && online.link.state !== 'gone') online.link.close();
  });

  // --- The panel: "Play online", the room's code and the link that joins it, or a code to join.
  var bar = document.getElementById('bar');
  if (!bar) return;
  var open = document.createElement('button');
  open.type = 'button';
  open.id = 'online-open';
  open.textContent = 'Play online';
  bar.appendChild(open);
  var panel = document.createElement('section');
  panel.id = 'online';
  panel.hidden = true;
  panel.innerHTML =
    '<h2>Play online</h2>' +
    '<p><button id="online-host" type="button">Make a room</button> and give your friend its code or link, ' +
    'or <label>join a room: <input id="online-code-in" size="12" maxlength="16" autocomplete="off" ' +
    'spellcheck="false"></label> <button id="online-join" type="button">Join</button></p>' +
    '<p id="online-room" hidden>Room code <code id="online-code"></code> &middot; ' +
    '<a id="online-link" href="#">the link that joins it</a></p>' +
    '<p id="online-state" role="status"></p>';
  var side = document.getElementById('side');
  side.insertBefore(panel, bar.nextSibling);
  var $ = function(id) { return document.getElementById(id); };
  var SAY = {
    connecting: function() { return 'Reaching the relay...'; },
    open: function(l) { return l.why ? 'The relay says: ' + l.why + '.' : 'Connected to the relay.'; },
    waiting: function() { return 'Waiting for the other player.'; },
    paired: function(l) { return 'Paired: you are the ' + (l.side === 0 ? 'first' : 'second') + ' player.'; },
    gone: function(l) { return 'Not connected: ' + l.why + '.'; },
  };
  show = function(l) {
    $('online-state').textContent = SAY[l.state](l);
    $('online-state').dataset.state = l.state;
    if (l.code) {
      var address = new URL(location.href);
      address.search = '';
      address.searchParams.set('join', l.code);
      if (query.has('relay')) address.searchParams.set('relay', query.get('relay'));
      $('online-code').textContent = l.code;
      $('online-link').href = address.href;
      if ($('online-room').hidden) {
        $('online-room').hidden = false;
        showPanel();
      }
    }
    $('online-host').disabled = $('online-join').disabled = l.state === 'waiting' || l.state === 'paired';
  };
  function backToGame() {
    var canvas = document.getElementById('screen');
    if (canvas) canvas.focus();
  }
  function showPanel() {
    panel.hidden = false;
    if (panel.scrollIntoView) panel.scrollIntoView({block: 'nearest'});  // beneath the picture on a narrow page
  }
  open.addEventListener('click', function() {
    if (panel.hidden) {
      showPanel();
    } else {
      panel.hidden = true;
      backToGame();
    }
    open.blur();
  });
  // The game itself makes the room or joins it (page.js starts it with --online): the page starts again
  // with ?online=host or ?join=CODE, its relay and carrier kept.
  function startOnline(name, value) {
    var next = new URLSearchParams();
    ['relay', 'carrier'].forEach(function(k) { if (query.has(k)) next.set(k, query.get(k)); });
    next.set(name, value);
    location.search = next.toString();
  }
  // The game's line while it waits for the friend, in the panel's status ("" once it goes on).
  online.say = function(why) {
    if (online.link) $('online-state').textContent = why ? why + '.' : SAY[online.link.state](online.link);
  };
  $('online-host').addEventListener('click', function() { startOnline('online', 'host'); });
  function join(code) {
    if (/^[A-Za-z0-9]{4,16}$/.test(code.trim())) {
      startOnline('join', code.trim().toUpperCase());
    } else {
      $('online-state').textContent = 'A room code is letters and digits, as your friend was given it.';
    }
  }
  $('online-join').addEventListener('click', function() { join($('online-code-in').value); });
  $('online-code-in').addEventListener('keydown', function(e) {  // the game takes no keys while it has them
    if (e.key === 'Enter') join($('online-code-in').value);
  });
  // ?online=host, ?join=CODE: the panel open while the game makes or joins the room.
  if (query.has('online') || query.has('join')) {
    showPanel();
    $('online-code-in').value = query.get('join') || '';
  }
})();
