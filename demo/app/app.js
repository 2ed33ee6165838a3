// Mere Notes: a small notes app kept in local storage, the demo hosted application.
const storageKey = "mere-notes";
const starters = [
  { title: "Welcome", body: "This window is quillmere showing a hosted web app.\n\nAdd a note on the left; close the window and start it again: your notes are still here, because the app's storage lives in quillmere's own data folder." },
  { title: "Shopping", body: "Oat milk\nLemons\nA new notebook" },
  { title: "Ideas", body: "Walk around the mere at dawn.\nWrite down three things that went well today." },
];

const load = () => {
  try {
    const notes = JSON.parse(localStorage.getItem(storageKey));
    if (Array.isArray(notes) && notes.length) return notes;
  } catch {}
  return starters.map((n, i) => ({ ...n, id: i + 1, changed: Date.now() - i * 3600e3 }));
};

let notes = load();
let selected = notes[0].id;
const save = () => localStorage.setItem(storageKey, JSON.stringify(notes));
const $ = (id) => document.getElementById(id);
const when = (t) => new Date(t).toLocaleString([], { dateStyle: "medium", timeStyle: "short" });

const render = () => {
  const list = $("notes");
  list.replaceChildren(...notes.map((note) => {
    const item = document.createElement("li");
    item.setAttribute("aria-selected", String(note.id === selected));
    const title = document.createElement("span");
    title.textContent = note.title;
    const stamp = document.createElement("small");
    stamp.textContent = when(note.changed);
    item.append(title, stamp);
    item.onclick = () => { selected = note.id; render(); };
    return item;
  }));
  const note = notes.find((n) => n.id === selected) || notes[0];
  $("page-title").textContent = note.title;
  $("page-stamp").textContent = "Changed " + when(note.changed);
  const body = $("page-body");
  if (body.dataset.note !== String(note.id)) {
    body.value = note.body;
    body.dataset.note = String(note.id);
  }
};

$("page-body").addEventListener("input", (e) => {
  const note = notes.find((n) => n.id === selected);
  note.body = e.target.value;
  note.changed = Date.now();
  save();
  $("page-stamp").textContent = "Changed " + when(note.changed);
});

$("new-note").addEventListener("submit", (e) => {
  e.preventDefault();
  const title = $("title").value.trim();
  if (!title) return;
  const note = { id: Math.max(0, ...notes.map((n) => n.id)) + 1, title, body: "", changed: Date.now() };
  notes = [note, ...notes];
  selected = note.id;
  $("title").value = "";
  save();
  render();
  $("page-body").focus();
});

// The hosted app is granted no host command: asking shows the refusal.
const checkHostAccess = async () => {
  const fact = $("host-fact");
  const channel = window.__nibChannel;
  if (!channel) {
    fact.textContent = "no host channel here (not running inside quillmere)";
    return;
  }
  try {
    await channel.invoke("plugin:app|name", {});
    fact.textContent = "granted (unexpected for a hosted app)";
  } catch (error) {
    fact.textContent = "refused, as it should be: “" + error + "”";
    fact.classList.add("refused");
  }
};

$("where").textContent = "served from " + location.origin;
render();
checkHostAccess();

// Tells the demo server that the app has loaded (scripts/run-demo.sh waits for it).
addEventListener("load", () => navigator.sendBeacon("/beacon", "loaded"));
