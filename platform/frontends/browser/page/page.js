// The page of the browser front end: shows the screen it is sent, sends the keys typed.
"use strict";

const COLOURS = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
                 "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"];
const ROWS = 25, COLUMNS = 80, SCAN_LINES = 14;
const RETRIES_BEFORE_NOTICE = 4;

const box = document.getElementById("box");
const text = document.getElementById("screen");
const canvas = document.getElementById("canvas");
const cursor = document.getElementById("cursor");
const status = document.getElementById("status");
const keysRow = document.getElementById("keys");
const context = canvas.getContext("2d");

const rows = [];
const attributes = [];  // per row: the 160 hex digits last drawn
for (let r = 0; r < ROWS; r++) {
  const row = document.createElement("div");
  row.textContent = " ".repeat(COLUMNS);
  text.appendChild(row);
  rows.push(row);
  attributes.push("07".repeat(COLUMNS));
}

let mono = false;
let mode = "text";
let cursorAt = [0, 0, -1, -1];
let socket = null;
let ended = false;
let retries = 0;
let drawing = Promise.resolve();

// ---- Layout ------------------------------------------------------------------------------

function fit() {
  const keysHeight = keysRow.offsetHeight;
  const width = Math.min(window.innerWidth, (window.innerHeight - keysHeight) * 4 / 3);
  const height = width * 3 / 4;
  box.style.width = width + "px";
  box.style.height = height + "px";
  text.style.fontSize = (height / ROWS) + "px";
  placeCursor();
}
window.addEventListener("resize", fit);

// ---- Text mode ---------------------------------------------------------------------------

// The look of one attribute: colours, blink, and the monochrome screen's underline.
function look(attribute) {
  let fg = attribute & 15, bg = (attribute >> 4) & 7;
  const style = { blink: (attribute & 0x80) !== 0, underline: false };
  if (mono) {
    const bright = (fg & 8) !== 0;
    if ((fg & 7) === 0 && bg === 7) { style.fg = COLOURS[0]; style.bg = COLOURS[7]; }
    else if ((fg & 7) === 0) { style.fg = COLOURS[0]; style.bg = COLOURS[0]; }
    else { style.fg = COLOURS[bright ? 15 : 7]; style.bg = COLOURS[0]; style.underline = (fg & 7) === 1; }
  } else {
    style.fg = COLOURS[fg];
    style.bg = COLOURS[bg];
  }
  return style;
}

function drawRow(index, chars, hex) {
  const row = rows[index];
  const cells = Array.from(chars);
  row.textContent = "";
  let start = 0;
  while (start < COLUMNS) {
    const attribute = hex.substr(start * 2, 2);
    let end = start + 1;
    while (end < COLUMNS && hex.substr(end * 2, 2) === attribute) end++;
    const span = document.createElement("span");
    const style = look(parseInt(attribute, 16));
    span.style.color = style.fg;
    span.style.backgroundColor = style.bg;
    if (style.underline) span.style.textDecoration = "underline";
    if (style.blink) span.className = "blink";
    span.textContent = cells.slice(start, end).join("");
    row.appendChild(span);
    start = end;
  }
  attributes[index] = hex;
}

function placeCursor() {
  const [row, column, first, last] = cursorAt;
  if (mode !== "text" || first < 0 || ended) {
    cursor.hidden = true;
    return;
  }
  const cellWidth = box.clientWidth / COLUMNS, cellHeight = box.clientHeight / ROWS;
  cursor.style.left = (column * cellWidth) + "px";
  cursor.style.top = ((row + first / SCAN_LINES) * cellHeight) + "px";
  cursor.style.width = cellWidth + "px";
  cursor.style.height = ((last - first + 1) / SCAN_LINES * cellHeight) + "px";
  cursor.style.backgroundColor = look(parseInt(attributes[row].substr(column * 2, 2), 16)).fg;
  cursor.hidden = false;
}

function show(wanted) {
  mode = wanted;
  const textShown = wanted === "text";
  text.hidden = !textShown;
  canvas.hidden = textShown;
  // The element shown is the one called "screen".
  text.id = textShown ? "screen" : "text";
  canvas.id = textShown ? "canvas" : "screen";
}

// ---- Messages ----------------------------------------------------------------------------

function onScreen(message) {
  if (message.title !== undefined) document.title = message.title;
  mono = message.mono;
  if (message.mode === "text") {
    show("text");
    for (const [index, chars, hex] of message.rows) drawRow(index, chars, hex);
    cursorAt = message.cursor;
  } else {
    if (canvas.width !== message.width || canvas.height !== message.height) {
      canvas.width = message.width;
      canvas.height = message.height;
    }
    show("graphics");
  }
  placeCursor();
}

function onFrame(bytes) {
  const header = new DataView(bytes, 0, 8);
  const x = header.getUint16(0, true), y = header.getUint16(2, true);
  const png = new Blob([bytes.slice(8)], { type: "image/png" });
  // In order, and exactly: no colour management, no premultiplication.
  drawing = drawing.then(() => createImageBitmap(png, { premultiplyAlpha: "none", colorSpaceConversion: "none" }))
    .then((image) => { context.drawImage(image, x, y); image.close(); })
    .catch(() => {});
}

function onEnd(message) {
  ended = true;
  show("text");
  const lines = message.text === "" ? [] : message.text.replace(/\n$/, "").split("\n");
  if (lines.length > 0) lines.push("");
  lines.push("Vorlind has ended.");
  for (let r = 0; r < ROWS; r++) {
    const line = r < lines.length ? Array.from(lines[r]).slice(0, COLUMNS).join("") : "";
    drawRow(r, line + " ".repeat(COLUMNS - Array.from(line).length), "07".repeat(COLUMNS));
  }
  placeCursor();
  status.hidden = true;
}

function connect() {
  socket = new WebSocket("ws://" + location.host + "/ws");
  socket.binaryType = "arraybuffer";
  socket.onopen = () => { retries = 0; status.hidden = true; };
  socket.onmessage = (event) => {
    if (typeof event.data !== "string") { onFrame(event.data); return; }
    const message = JSON.parse(event.data);
    if (message.t === "screen") onScreen(message);
    else if (message.t === "end") onEnd(message);
  };
  socket.onclose = () => {
    socket = null;
    if (ended) return;
    retries++;
    if (retries >= RETRIES_BEFORE_NOTICE) {
      status.textContent = "Vorlind cannot be reached. Trying again\u2026";
      status.hidden = false;
    }
    setTimeout(connect, Math.min(250 * 2 ** retries, 5000));
  };
}

function send(key) {
  if (socket !== null && socket.readyState === WebSocket.OPEN && !ended) socket.send(key);
}

// ---- Keys --------------------------------------------------------------------------------

const NAMED = {
  ArrowUp: "{Up}", ArrowDown: "{Down}", ArrowLeft: "{Left}", ArrowRight: "{Right}",
  Home: "{Home}", End: "{End}", PageUp: "{PgUp}", PageDown: "{PgDn}", Insert: "{Ins}", Delete: "{Del}",
  Enter: "{Enter}", Escape: "{Esc}", Backspace: "{Backspace}",
  F1: "{F1}", F2: "{F2}", F3: "{F3}", F4: "{F4}", F5: "{F5}", F6: "{F6}", F7: "{F7}", F8: "{F8}",
  F9: "{F9}", F10: "{F10}",
};
// Control keys the browser or the copy and paste of the page want.
const BROWSER_CONTROL = new Set(["c", "v", "r", "l", "w", "t", "n", "q"]);

function keyOf(event) {
  if (event.metaKey || event.isComposing) return null;
  if (event.key === "Tab") return event.ctrlKey || event.altKey ? null : event.shiftKey ? "{BTab}" : "{Tab}";
  if (event.ctrlKey && !event.altKey) {
    const k = event.key.toLowerCase();
    if (k.length === 1 && k >= "a" && k <= "z" && !BROWSER_CONTROL.has(k))
      return String.fromCharCode(k.charCodeAt(0) - 96);
    return null;
  }
  if (NAMED[event.key] !== undefined) return event.altKey || event.ctrlKey ? null : NAMED[event.key];
  if (event.altKey && !event.ctrlKey) return null;  // Alt with a key: not a PC key the program uses
  if ([...event.key].length === 1) return event.key === "{" ? "{{" : event.key;
  return null;
}

document.addEventListener("keydown", (event) => {
  const key = keyOf(event);
  if (key === null) return;
  event.preventDefault();
  send(key);
});

for (const button of keysRow.querySelectorAll("button")) {
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();  // keeps the keyboard on the page
    send(button.dataset.key);
  });
}

fit();
window.focus();
connect();
