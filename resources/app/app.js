// The page of `tessary app`: the window drawn on a canvas from the tiles the host sends, and a
// person's touches, clicks, wheel, keys, input-method text, pastes and dropped files sent back.
// Messages up are JSON text (a file: a binary message, a 32-bit little-endian head length, the
// JSON head, then the bytes); tiles come down as one binary message a turn (see BrowserHost.h).
// Served at /screen2, the page is the external screen of a slide show instead.
"use strict";

(function () {
  const canvas = document.getElementById("screen");
  const input = document.getElementById("input");
  const chooser = document.getElementById("chooser");
  const status = document.getElementById("status");
  const context = canvas.getContext("2d", { desynchronized: true });
  const mods = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
  let socket = null;
  let composing = false;
  let drawing = Promise.resolve();
  // For tests: the number of tile messages drawn so far.
  window.tessaryFramesDrawn = 0;
  window.tessaryTitle = "";
  window.tessaryTextInput = false;
  // For tests that tap what a person sees: where the window shows the views named by the words
  // (their accessibility label), in page points, front to back; answered after what was sent
  // before it has been handled.
  const finds = new Map();
  let lastFind = 0;
  const ask = (question, nothing) => new Promise((resolve) => {
    if (!socket || socket.readyState !== WebSocket.OPEN) return resolve(nothing);
    const id = lastFind = (lastFind + 1) % 0x7fffffff;
    finds.set(id, resolve);
    send({ t: "find", id, ...question });
  });
  window.tessaryFind = (label) => ask({ label }, []);
  // Where the words are drawn (a cell's text, a page's words), front to back.
  window.tessaryFindWords = (words) => ask({ what: "words", label: words }, []);
  // What the window draws now: every text with its frame, and the controls given a picture
  // that drew none ({texts: [{text, x, y, w, h}], pictureless: [{label, x, y, w, h}]}), and the
  // pictures the application asked for and found nowhere (missing: [name]).
  window.tessaryDrawn = () => ask({ what: "drawn" }, { texts: [], pictureless: [], missing: [] });
  // Resolves once the host has handled everything sent before it and the tiles it sent back
  // meanwhile are on the canvas: the host answers a find only after the turn that handled the
  // earlier input has sent its tiles, and tiles are drawn in the order they came. A loaded
  // machine can take longer over one turn than any fixed pause a test would wait for frames.
  window.tessaryIdle = () => ask({ label: "\u2063" }, []).then(() => drawing);

  function send(message) {
    if (socket && socket.readyState === WebSocket.OPEN) {
      message.ts = performance.now();
      socket.send(JSON.stringify(message));
    }
  }

  function sendFile(kind, file) {
    file.arrayBuffer().then((bytes) => {
      if (!socket || socket.readyState !== WebSocket.OPEN) return;
      const head = new TextEncoder().encode(JSON.stringify({ t: kind, name: file.name || "pasted", type: file.type || "" }));
      const message = new Uint8Array(4 + head.length + bytes.byteLength);
      new DataView(message.buffer).setUint32(0, head.length, true);
      message.set(head, 4);
      message.set(new Uint8Array(bytes), 4 + head.length);
      socket.send(message);
    });
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth, height = window.innerHeight;
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    const scale = ratio >= 1.5 ? 2 : 1;
    canvas.width = Math.ceil(width * scale);
    canvas.height = Math.ceil(height * scale);
    send({ t: "size", w: width, h: height, dpr: ratio });
  }

  async function tileImage(bytes, encoding, width, height) {
    if (encoding === 0) return createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    const rgba = new Uint8ClampedArray(await new Response(stream).arrayBuffer());
    return new ImageData(rgba, width, height);
  }

  async function drawTiles(buffer) {
    const view = new DataView(buffer);
    if (view.getUint8(0) !== 1) return;
    const count = view.getUint16(1, true);
    let at = 3;
    const tiles = [];
    for (let i = 0; i < count; ++i) {
      const x = view.getUint16(at, true), y = view.getUint16(at + 2, true);
      const w = view.getUint16(at + 4, true), h = view.getUint16(at + 6, true);
      const encoding = view.getUint8(at + 8), length = view.getUint32(at + 9, true);
      tiles.push(tileImage(new Uint8Array(buffer, at + 13, length), encoding, w, h).then((image) => ({ x, y, image })));
      at += 13 + length;
    }
    for (const { x, y, image } of await Promise.all(tiles)) {
      if (image instanceof ImageData) context.putImageData(image, x, y);
      else context.drawImage(image, x, y);
    }
    window.tessaryFramesDrawn++;
  }

  function received(event) {
    if (typeof event.data !== "string") {
      const buffer = event.data;
      drawing = drawing.then(() => drawTiles(buffer));
      return;
    }
    const message = JSON.parse(event.data);
    if (message.t === "title") {
      document.title = message.title;
      window.tessaryTitle = message.title;
    } else if (message.t === "found" && finds.has(message.id)) {
      const labelled = (list) => list.map(([text, x, y, w, h]) => ({ text, x, y, w, h }));
      finds.get(message.id)(message.frames ? message.frames.map(([x, y, w, h]) => ({ x, y, w, h }))
                                           : { texts: labelled(message.texts), pictureless: labelled(message.pictureless),
                                               missing: message.missing });
      finds.delete(message.id);
    } else if (message.t === "clipboard" && navigator.clipboard) {
      navigator.clipboard.writeText(message.text).catch(() => {});
    } else if (message.t === "download") {
      const link = document.createElement("a");
      link.href = message.url;
      link.download = message.name;
      link.click();
    } else if (message.t === "input") {
      // For tests, and for a page that raises a touch keyboard only while typed text has a home.
      window.tessaryTextInput = message.active === "1";
    } else if (message.t === "cursor" && ["default", "text", "pointer"].includes(message.shape)) {
      canvas.style.cursor = message.shape;
    } else if (message.t === "open" && /^(https?:\/\/|mailto:)/i.test(message.url)) {
      // An address the application opens outside itself: a tab of its own, which cannot reach
      // back into this one.
      window.tessaryOpened = (window.tessaryOpened || []).concat([message.url]);
      window.open(message.url, "_blank", "noopener,noreferrer");
    }
  }

  function connect() {
    const protocol = location.protocol === "https:" ? "wss:" : "ws:";
    // The page at /screen2 is a second screen: it shows what the application puts there and takes
    // no input but its size.
    const path = location.pathname === "/screen2" ? "/socket2" : "/socket";
    socket = new WebSocket(protocol + "//" + location.host + path);
    socket.binaryType = "arraybuffer";
    socket.onopen = () => {
      status.textContent = "";
      fit();
      send({ t: "visibility", visible: document.visibilityState === "visible" });
    };
    socket.onmessage = received;
    socket.onclose = () => {
      for (const resolve of finds.values()) resolve([]);
      finds.clear();
      status.textContent = "Disconnected — reload the page to reconnect.";
      socket = null;
    };
  }

  // A mouse is one finger; touches keep the identifiers the browser gives them.
  const point = (e) => ({ x: e.clientX, y: e.clientY });
  const phases = { pointerdown: "down", pointermove: "move", pointerup: "up", pointercancel: "cancel" };
  const down = new Set();
  function pointer(e) {
    const phase = phases[e.type];
    if (phase === "move" && !down.has(e.pointerId)) {
      // A mouse resting over the window tells the host where, for the pointer's shape only.
      if (e.pointerType === "mouse") send({ t: "hover", x: e.clientX, y: e.clientY });
      return;
    }
    if (phase === "down") {
      down.add(e.pointerId);
      canvas.setPointerCapture(e.pointerId);
    } else if (phase === "up" || phase === "cancel") {
      down.delete(e.pointerId);
    }
    const p = point(e);
    send({ t: "touch", touches: [{ id: e.pointerId & 0xffff, phase, x: p.x, y: p.y }] });
    e.preventDefault();
    input.focus({ preventScroll: true });
  }
  for (const type of Object.keys(phases)) canvas.addEventListener(type, pointer);

  canvas.addEventListener("wheel", (e) => {
    const p = point(e);
    if (e.ctrlKey) send({ t: "pinch", x: p.x, y: p.y, scale: Math.min(100, Math.max(0.01, Math.exp(-e.deltaY / 100))) });
    else send({ t: "wheel", x: p.x, y: p.y, dx: e.deltaX, dy: e.deltaY });
    e.preventDefault();
  }, { passive: false });

  // The platform keyboard's keys that are not text go as keys; text arrives through the field's
  // input events. A shortcut (Ctrl or Meta held) is the browser's: the application names none, and
  // a paste goes through the paste event that follows it.
  const namedKeys = new Set(["Enter", "Backspace", "Delete", "Tab", "Escape", "ArrowLeft", "ArrowRight", "ArrowUp",
                             "ArrowDown", "Home", "End", "PageUp", "PageDown"]);
  input.addEventListener("keydown", (e) => {
    if (composing || e.isComposing || e.ctrlKey || e.metaKey) return;
    if (namedKeys.has(e.key)) {
      send({ t: "key", key: e.key, mods: mods(e) });
      e.preventDefault();
    }
  });
  input.addEventListener("compositionstart", () => { composing = true; });
  input.addEventListener("compositionupdate", (e) => {
    send({ t: "marked", text: e.data, selStart: e.data.length });
  });
  input.addEventListener("compositionend", (e) => {
    composing = false;
    send({ t: "marked", text: e.data, selStart: e.data.length });
    send({ t: "unmark" });
    input.value = "";
  });
  input.addEventListener("input", (e) => {
    if (composing || e.isComposing) return;
    if (e.inputType === "insertText" && e.data) send({ t: "text", text: e.data });
    input.value = "";
  });
  input.addEventListener("paste", (e) => {
    const data = e.clipboardData;
    for (const item of data.items) {
      if (item.kind === "file") {
        const file = item.getAsFile();
        if (file) sendFile("paste", file);
      }
    }
    const text = data.getData("text/plain");
    if (text) send({ t: "paste", text });
    e.preventDefault();
  });

  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    for (const file of e.dataTransfer.files) sendFile("file", file);
  });
  chooser.addEventListener("change", () => {
    for (const file of chooser.files) sendFile("file", file);
    chooser.value = "";
  });

  window.addEventListener("resize", fit);
  document.addEventListener("visibilitychange", () => send({ t: "visibility", visible: document.visibilityState === "visible" }));
  connect();
  input.focus({ preventScroll: true });
})();
