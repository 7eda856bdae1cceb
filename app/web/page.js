// The page's own script: it hands the module its WebAssembly, then wires
// the controls to the module's functions (glue.cc), which run the names
// tool's own code. Every name, translation, message and download comes
// from there; the script only lays them out.
// Everything is inside one function: the module's script, after this
// one, defines globals of its own (run, abort, ...).
(() => {
"use strict";

// What the page remembers between visits: the user's race files, as
// [{name, text}], in the order they were opened.
const kStoreKey = "quillmarch.races";
// A batch lists at most this many names; its downloads hold them all.
const kListed = 1000;
// A batch holds at most this many names: its download is made in the
// browser's memory (JSON Lines of a million names are some 150 MB), and a
// larger one would stall the page or end it for want of memory. The names
// tool writes larger batches as they are made.
const kMaxBatch = 1000000n;
// The access keys of the page's own commands (the desktop program's
// Clipboard and Clear); race buttons take the first free letter of their
// titles after these and the earlier races' keys.
const kCommandKeys = ["l", "c"];

const page = {
  ready: false,
  races: [],          // [{id, title, source, builtIn, key}]
  // [{name, text, error}]: error is set on a remembered file that no
  // longer loads (a newer page may check more), which stays out of the
  // races until the user opens it again or removes it.
  files: [],
  batch: null,        // the request of the batch shown
  timings: {},        // performance.now() of the page's milestones
};
window.quillmarchPage = page;

const $ = (id) => document.getElementById(id);

// The module's WebAssembly sits in the page, gzip-compressed, in base64.
window.Module = {
  instantiateWasm(imports, done) {
    page.timings.script = performance.now();
    const packed = decodeBase64($("wasm").textContent);
    page.timings.decoded = performance.now();
    // Unpacked and compiled in one stream: the browser compiles the
    // module's first functions while it unpacks the rest.
    const wasm = new Response(
        new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip")),
        {headers: {"Content-Type": "application/wasm"}});
    WebAssembly.instantiateStreaming(wasm, imports)
        .then((result) => {
          page.timings.compiled = performance.now();
          done(result.instance, result.module);
        })
        .catch((error) => showFatal(error));
    return {};
  },
  onRuntimeInitialized() { start(); },
  print() {},
  printErr() {},
};

// atob and a copy per character would take tens of milliseconds for the
// module; a table does it in a few.
function decodeBase64(text) {
  const value = new Uint8Array(128);
  const alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (let i = 0; i < alphabet.length; ++i) value[alphabet.charCodeAt(i)] = i;
  const end = text.replace(/=+$/, "").length;
  const bytes = new Uint8Array(Math.floor(end * 3 / 4));
  let at = 0;
  for (let i = 0; i + 1 < end; i += 4) {
    const a = value[text.charCodeAt(i)], b = value[text.charCodeAt(i + 1)];
    const c = value[text.charCodeAt(i + 2)], d = value[text.charCodeAt(i + 3)];
    bytes[at++] = (a << 2) | (b >> 4);
    if (i + 2 < end) bytes[at++] = ((b & 15) << 4) | (c >> 2);
    if (i + 3 < end) bytes[at++] = ((c & 3) << 6) | d;
  }
  return bytes;
}

function showFatal(error) {
  $("copied").textContent = "The page could not start: " + error;
  $("copied").classList.add("error");
}

// --- Running the tool -------------------------------------------------------

// One run of the tool's code: {status, out, err}, out and err the blocks
// of bytes the tool wrote, [Uint8Array...].
function run(request) {
  return Module.runTool(Object.assign({races: activeNames()},
                                  request));
}

// The tool's message lines without its name, which the page is not.
function messages(result) {
  return text(result.err).split("\n").filter((line) => line !== "")
      .map((line) => line.replace(/^quillmarch-names: /, ""));
}

// The blocks as text; a character may be split between two blocks.
function text(chunks) {
  const decoder = new TextDecoder();
  return chunks.map((c) => decoder.decode(c, {stream: true})).join("") +
      decoder.decode();
}

function lines(chunks) {
  return text(chunks).split("\n").filter((line) => line !== "");
}

// A name and its translation from a tsv line.
function splitTsv(line) {
  const tab = line.indexOf("\t");
  return {name: line.slice(0, tab), translation: line.slice(tab + 1)};
}

// --- Races ------------------------------------------------------------------

// The files that every run loads.
function activeNames() {
  return page.files.filter((f) => !f.error).map((f) => f.name);
}

// Each remembered file is checked as it was when it was opened; one that
// no longer loads is kept, with its message, but loaded no more.
function loadStoredFiles() {
  try {
    const stored = JSON.parse(localStorage.getItem(kStoreKey) || "[]");
    page.files = stored.filter((f) => typeof f.name === "string" &&
                                      typeof f.text === "string")
        .map((f) => ({name: f.name, text: f.text}));
  } catch (error) {
    page.files = [];
  }
  const loaded = [];
  for (const file of page.files) {
    Module.putFile(file.name, file.text);
    const result = Module.runTool(
        {check: true, mode: "list", races: loaded.concat([file.name])});
    if (result.status === 0) {
      loaded.push(file.name);
    } else {
      file.error = messages(result).join(" ");
      Module.removeFile(file.name);
    }
  }
  const broken = page.files.filter((f) => f.error);
  showFileErrors(broken.map(
      (f) => "Your remembered race file no longer loads: " + f.error));
  if (broken.length) $("races-part").open = true;
}

function showFileErrors(errors) {
  const shown = $("file-errors");
  shown.textContent = "";
  for (const message of errors) {
    const p = paragraph(message);
    p.className = "error";
    shown.append(p);
  }
}

// False when the browser would not keep them (full, or storage off).
function storeFiles() {
  try {
    localStorage.setItem(kStoreKey, JSON.stringify(
        page.files.map((f) => ({name: f.name, text: f.text}))));
    return true;
  } catch (error) {
    return false;
  }
}

// Each race's access key: the first letter of its title that no command
// and no race before it has taken, as the desktop program's captions do
// ("D&row" after "&Dragon").
function assignKeys(races) {
  const taken = new Set(kCommandKeys);
  for (const race of races) {
    race.key = "";
    for (const c of race.title.toLowerCase()) {
      if (c >= "a" && c <= "z" && !taken.has(c)) {
        race.key = c;
        taken.add(c);
        break;
      }
    }
  }
}

// The title with its access key underlined, as the desktop shows it.
function caption(button, title, key) {
  button.textContent = "";
  const at = key ? title.toLowerCase().indexOf(key) : -1;
  if (at < 0) {
    button.textContent = title;
    return;
  }
  button.append(title.slice(0, at));
  const u = document.createElement("u");
  u.textContent = title[at];
  button.append(u, title.slice(at + 1));
}

function refreshRaces() {
  page.races = Module.races(activeNames());
  assignKeys(page.races);
  const buttons = $("race-buttons");
  buttons.textContent = "";
  for (const race of page.races) {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.race = race.id;
    caption(button, race.title, race.key);
    if (race.key) button.accessKey = race.key;
    if (!race.builtIn) button.title = "From your race file " + race.source;
    button.addEventListener("click", () => makeName(race));
    buttons.append(button);
  }
  const select = $("race");
  const chosen = select.value;
  select.textContent = "";
  for (const race of page.races) {
    const option = new Option(race.title, race.id);
    select.append(option);
  }
  if (page.races.some((r) => r.id === chosen)) select.value = chosen;
  const own = $("own-races");
  own.textContent = "";
  for (const file of page.files) {
    const item = document.createElement("li");
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "Remove";
    remove.setAttribute("aria-label", "Remove " + file.name);
    remove.addEventListener("click", () => removeFile(file.name));
    item.append(file.name + (file.error ? " (does not load) " : " "), remove);
    own.append(item);
  }
}

function chosenRace() {
  return $("race").value;
}

// --- The name boxes -----------------------------------------------------------

function showName(name, translation) {
  $("name").value = "";
  $("translation").value = "";
  $("name").value = name;
  $("translation").value = translation;
  // A live region speaks a change; the same name twice is still news.
  $("announce").textContent = "";
  $("announce").textContent = name + ". " + translation;
}

function makeName(race) {
  const result = run({race: race.id, count: "1", format: "tsv"});
  if (result.status !== 0) {
    $("copied").textContent = messages(result).join(" ");
    return;
  }
  const made = splitTsv(lines(result.out)[0]);
  showName(made.name, made.translation);
  $("copied").textContent = "";
  if (page.timings.firstName === undefined) {
    page.timings.firstName = performance.now();
  }
}

// The desktop program's clipboard text: one line.
function clipboardText() {
  return $("name").value + ": (Translation - " + $("translation").value + ").";
}

async function copy() {
  const text = clipboardText();
  let done = false;
  try {
    await navigator.clipboard.writeText(text);
    done = true;
  } catch (error) {
    // Where the asynchronous clipboard is refused, the older way.
    const scratch = document.createElement("textarea");
    scratch.value = text;
    scratch.setAttribute("readonly", "");
    scratch.style.position = "fixed";
    scratch.style.opacity = "0";
    document.body.append(scratch);
    scratch.select();
    done = document.execCommand("copy");
    scratch.remove();
    $("copy").focus();
  }
  $("copied").textContent = done ? "Copied." : "The browser did not let the page copy.";
}

function clear() {
  $("name").value = "";
  $("translation").value = "";
  $("copied").textContent = "";
}

// --- Batches --------------------------------------------------------------

// A seed for a batch that asks for none, so that its list and its
// downloads are the same batch: 64 random bits, in decimal.
function freshSeed() {
  const words = crypto.getRandomValues(new Uint32Array(2));
  return ((BigInt(words[0]) << 32n) | BigInt(words[1])).toString();
}

function batchStatus(text, error) {
  $("batch-status").textContent = text;
  $("batch-status").classList.toggle("error", !!error);
}

function makeBatch(event) {
  event.preventDefault();
  const count = $("count").value.trim();
  const seed = $("seed").value.trim() || freshSeed();
  const request = {
    race: chosenRace(), count, seed, unique: $("unique").checked,
    showRolls: $("show-rolls").checked,
  };
  $("batch-list").textContent = "";
  $("downloads").hidden = true;
  page.batch = null;
  // The whole batch is checked as the tool checks it; the list shows its
  // first names, which a shorter batch of the same seed makes too.
  const checked = run(Object.assign({check: true}, request));
  if (checked.status !== 0) {
    batchStatus(messages(checked).join(" "), true);
    return;
  }
  const total = BigInt(checked.count);
  if (total > kMaxBatch) {
    batchStatus("The page makes at most " + kMaxBatch.toLocaleString("en") +
                " names a batch; quillmarch-names makes " +
                total.toLocaleString("en") + ".", true);
    return;
  }
  const listed = total < BigInt(kListed) ? total : BigInt(kListed);
  const result = run(Object.assign({}, request,
      {count: listed.toString(), format: "json", showRolls: true}));
  if (result.status !== 0) {
    batchStatus(messages(result).join(" "), true);
    return;
  }
  const list = $("batch-list");
  for (const line of lines(result.out)) {
    const entry = JSON.parse(line);
    const item = document.createElement("li");
    const name = document.createElement("span");
    name.className = "piece-name";
    name.textContent = entry.name;
    item.append(name, ": " + entry.translation);
    if (request.showRolls) {
      const rolls = document.createElement("span");
      rolls.className = "rolls";
      rolls.textContent = " [" +
          entry.rolls.map((r) => "d" + r.die + " " + r.roll).join(", ") + "]";
      item.append(rolls);
    }
    list.append(item);
  }
  page.batch = request;
  const shown = total > listed ? "; the first " + listed + " are listed, " +
      "the downloads hold all " + total : "";
  batchStatus(total + " names, seed " + seed + shown + ".", false);
  $("downloads").hidden = false;
}

const kExtensions = {name: "txt", tsv: "tsv", text: "txt", json: "jsonl"};

function download(chunks, file, type) {
  const url = URL.createObjectURL(new Blob(chunks, {type}));
  const link = document.createElement("a");
  link.href = url;
  link.download = file;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function downloadBatch(format) {
  if (!page.batch) return;
  const result = run(Object.assign({}, page.batch, {format}));
  if (result.status !== 0) {
    batchStatus(messages(result).join(" "), true);
    return;
  }
  const b = page.batch;
  download(result.out, b.race + "-" + b.seed + "." + kExtensions[format],
           "text/plain;charset=utf-8");
}

// --- Real dice ------------------------------------------------------------

function makeRolled(event) {
  event.preventDefault();
  const result = run({mode: "rolls", race: chosenRace(),
                      rolls: $("rolls").value, format: "tsv"});
  const out = $("dice-result");
  out.classList.toggle("error", result.status !== 0);
  if (result.status !== 0) {
    out.textContent = messages(result).join(" ");
    return;
  }
  const made = splitTsv(lines(result.out)[0]);
  out.textContent = made.name + ": " + made.translation;
  showName(made.name, made.translation);
}

// --- Dice sheet -----------------------------------------------------------

function paragraph(text) {
  const p = document.createElement("p");
  p.textContent = text;
  return p;
}

// The library's own printable sheet, in a frame of its own (no scripts):
// it prints with its own print styles, each table whole on a page where it
// fits and its header on every page of a longer one.
function showSheet(then) {
  const frame = $("sheet");
  frame.onload = () => {
    const body = frame.contentDocument.documentElement;
    frame.style.height = body.scrollHeight + 24 + "px";
    frame.title = "Dice sheet: " + frame.contentDocument.title;
    if (then) then(frame);
  };
  frame.hidden = false;
  frame.srcdoc = Module.sheet(activeNames(), chosenRace());
}

function printSheet() {
  $("sheet-part").open = true;
  showSheet((frame) => frame.contentWindow.print());
}

// --- Counts and race files ------------------------------------------------

function countNames() {
  $("count-status").textContent = "Counting…";
  // Counting a large race takes a moment: the message shows first.
  setTimeout(() => {
    const result = run({mode: "list"});
    const body = $("counts").tBodies[0];
    body.textContent = "";
    for (const line of lines(result.out)) {
      const [id, count, source] = line.split("\t");
      const row = body.insertRow();
      for (const text of [id, count, source]) row.insertCell().textContent = text;
    }
    $("counts").hidden = false;
    $("count-status").textContent = result.status === 0 ? "" :
        messages(result).join(" ");
  }, 20);
}

// Takes the opened files, each checked as the tool loads it; a file at
// fault is not kept, and its message names it with its line and column.
async function openFiles(fileList) {
  const errors = [];
  for (const file of Array.from(fileList)) {
    const text = await file.text();
    const before = page.files.find((f) => f.name === file.name);
    Module.putFile(file.name, text);
    const names = activeNames().filter((name) => name !== file.name)
        .concat([file.name]);
    const result = Module.runTool({check: true, mode: "list", races: names});
    if (result.status !== 0) {
      errors.push(...messages(result));
      if (before && !before.error) Module.putFile(before.name, before.text);
      else Module.removeFile(file.name);
      continue;
    }
    page.files = page.files.filter((f) => f.name !== file.name);
    page.files.push({name: file.name, text});
  }
  if (!storeFiles()) {
    errors.push("The browser would not keep your race files; they last " +
                "until the page is closed.");
  }
  showFileErrors(errors);
  refreshRaces();
}

function removeFile(name) {
  Module.removeFile(name);
  page.files = page.files.filter((f) => f.name !== name);
  storeFiles();
  refreshRaces();
  $("files").focus();
}

function exportRace() {
  const result = run({mode: "export", race: chosenRace()});
  if (result.status === 0) {
    download(result.out, chosenRace() + ".toml", "application/toml");
  }
}

// --- Start ----------------------------------------------------------------

// Alt (or Alt+Shift) and a control's letter clicks it, on every browser,
// as the desktop program's access keys do.
function onKey(event) {
  if (!event.altKey || event.ctrlKey || event.metaKey) return;
  const match = /^Key([A-Z])$/.exec(event.code);
  if (!match) return;
  const key = match[1].toLowerCase();
  const target = document.querySelector(
      "button[accesskey='" + key + "'], button[accesskey='" + key.toUpperCase() + "']");
  if (!target) return;
  event.preventDefault();
  target.focus();
  target.click();
}

function start() {
  page.timings.ready = performance.now();
  loadStoredFiles();
  refreshRaces();
  $("copy").addEventListener("click", copy);
  $("clear").addEventListener("click", clear);
  $("batch-form").addEventListener("submit", makeBatch);
  for (const button of $("downloads").querySelectorAll("button")) {
    button.addEventListener("click", () => downloadBatch(button.dataset.format));
  }
  $("dice-form").addEventListener("submit", makeRolled);
  $("show-sheet").addEventListener("click", () => showSheet());
  $("print-sheet").addEventListener("click", printSheet);
  $("count-names").addEventListener("click", countNames);
  $("files").addEventListener("change", (e) => {
    openFiles(e.target.files).then(() => { e.target.value = ""; });
  });
  $("export").addEventListener("click", exportRace);
  document.addEventListener("keydown", onKey);
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    document.body.classList.add("dragging");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    $("races-part").open = true;
    if (e.dataTransfer && e.dataTransfer.files.length) openFiles(e.dataTransfer.files);
  });
  const first = $("race-buttons").querySelector("button");
  if (first) first.focus();
  page.ready = true;
  document.body.dataset.ready = "true";
}
})();
