#!/usr/bin/env node
// Runs the community add-on diagnoser (bc-minecraft-bedrock-diagnoser, pinned in package.json beside this file) over
// every pack of every add-on in the folder given, each add-on unpacked alone into a temporary folder, as a second
// opinion on our packs that none of us wrote. Prints each finding; fails on an error or warning not in ACCEPTED.
// Exits 77 (CTest's skip) when the package is not installed.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

// Findings we accept, each matched by its code and a part of its message, with the reason.
const ACCEPTED = [
  {
    code: "behaviorpack.item.component.missing",
    message: "'minecraft:shooter' requires a minecraft:projectile",
    reason: "a wand fires its ammunition's projectile: the charge crystals it shoots carry minecraft:projectile",
  },
];

const TEXT_FILES = /\.(json|lang|mcfunction)$/;

function loadDiagnoser() {
  const folders = [path.join(__dirname, "node_modules"), process.env.MODSHELF_NODE_MODULES].filter(Boolean);
  for (const folder of folders) {
    try {
      return {
        diagnoser: require(path.join(folder, "bc-minecraft-bedrock-diagnoser")),
        project: require(path.join(folder, "bc-minecraft-bedrock-project")),
        settings: require(path.join(folder, "bc-minecraft-project")),
        version: require(path.join(folder, "bc-minecraft-bedrock-diagnoser", "package.json")).version,
      };
    } catch (error) {
      if (error.code !== "MODULE_NOT_FOUND") throw error;
    }
  }
  return undefined;
}

// The entries of a zip, read from its central directory: enough for the archives our tools write.
function unzip(file, into) {
  const data = fs.readFileSync(file);
  const end = data.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (end < 0) throw new Error(file + ": not a zip");
  const count = data.readUInt16LE(end + 10);
  let at = data.readUInt32LE(end + 16);
  for (let i = 0; i < count; i++) {
    if (data.readUInt32LE(at) !== 0x02014b50) throw new Error(file + ": bad central directory");
    const method = data.readUInt16LE(at + 10);
    const size = data.readUInt32LE(at + 20);
    const nameLength = data.readUInt16LE(at + 28);
    const extraLength = data.readUInt16LE(at + 30);
    const commentLength = data.readUInt16LE(at + 32);
    const local = data.readUInt32LE(at + 42);
    const name = data.toString("utf8", at + 46, at + 46 + nameLength);
    at += 46 + nameLength + extraLength + commentLength;
    const start = local + 30 + data.readUInt16LE(local + 26) + data.readUInt16LE(local + 28);
    const packed = data.subarray(start, start + size);
    const target = path.resolve(into, name);
    if (!target.startsWith(path.resolve(into) + path.sep)) throw new Error(file + ": entry outside its folder: " + name);
    if (name.endsWith("/")) continue;
    fs.mkdirSync(path.dirname(target), { recursive: true });
    fs.writeFileSync(target, method === 8 ? zlib.inflateRawSync(data.subarray(start)) : packed);
  }
}

function filesUnder(folder) {
  const out = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(full));
    else out.push(full);
  }
  return out.sort();
}

// The diagnoser's globs: "**", "*" and "{a,b}"; a pattern without a slash matches the file's base name.
function globToRegExp(pattern) {
  let source = "";
  for (let i = 0; i < pattern.length; i++) {
    const c = pattern[i];
    if (c === "*" && pattern[i + 1] === "*") {
      source += ".*";
      i += pattern[i + 2] === "/" ? 2 : 1;
    } else if (c === "*") source += "[^/]*";
    else if (c === "{") source += "(";
    else if (c === "}") source += ")";
    else if (c === "," && source.includes("(")) source += "|";
    else source += c.replace(/[.+?^$()|[\]\\]/g, "\\$&");
  }
  return new RegExp("^" + source + "$");
}

function diagnose(lib, folder) {
  const { Diagnoser } = lib.diagnoser;
  const { ProjectData, MinecraftData } = lib.project;
  const findings = [];
  const documents = new Map();
  const context = {
    getDocument(uri) {
      if (!documents.has(uri)) {
        // Pictures and sounds are looked for by name, never read as documents, as the editor's server does.
        if (!TEXT_FILES.test(uri) || !fs.existsSync(uri) || fs.statSync(uri).isDirectory()) return undefined;
        const text = fs.readFileSync(uri, "utf8");
        documents.set(uri, { uri, getText: () => text });
      }
      return documents.get(uri);
    },
    getFiles(start, patterns) {
      const tests = patterns.map(globToRegExp);
      return filesUnder(start).filter((file) => {
        const relative = path.relative(start, file).split(path.sep).join("/");
        return patterns.some((p, i) => tests[i].test(p.includes("/") ? relative : path.basename(file)));
      });
    },
    getProjectData: () => data,
    getDiagnoser(doc, project) {
      return {
        context,
        project,
        document: doc,
        add(position, message, severity, code) {
          const where = typeof position === "object" && position !== null ? position : { offset: position };
          findings.push({ file: path.relative(folder, doc.uri), where, message, severity, code: String(code) });
        },
        done() {},
      };
    },
  };
  const projectData = new ProjectData(context);
  const data = new MinecraftData(projectData);
  const project = lib.settings.MCProject.createEmpty();
  const packs = filesUnder(folder)
    .filter((file) => path.basename(file) === "manifest.json")
    .map((manifest) => projectData.addPack(manifest, project))
    .filter(Boolean);
  for (const pack of packs) {
    for (const file of context.getFiles(pack.folder, ["*"])) {
      const doc = context.getDocument(file);
      if (doc) projectData.process(doc);
    }
  }
  const diagnoser = new Diagnoser(context);
  for (const pack of packs) diagnoser.processPack(pack);
  // What the behaviour pack adds to the game, as the diagnoser's project loader found it.
  const content = {};
  for (const pack of projectData.behaviorPacks.packs) {
    for (const kind of ["entities", "items", "blocks", "functions"]) content[kind] = (content[kind] || 0) + pack[kind].count();
  }
  return { packs: packs.length, findings, content };
}

function main() {
  const addons = process.argv[2];
  if (!addons) {
    console.error("usage: diagnose_packs.js ADDON_FOLDER");
    return 2;
  }
  const lib = loadDiagnoser();
  if (!lib) {
    console.log("SKIP: bc-minecraft-bedrock-diagnoser is not installed (npm ci in tests/diagnoser, as .ci/run does)");
    return 77;
  }
  console.log("bc-minecraft-bedrock-diagnoser " + lib.version);
  const severities = ["none", "info", "warning", "error"];
  let failures = 0;
  const files = fs.readdirSync(addons).filter((name) => name.endsWith(".mcaddon")).sort();
  for (const name of files) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "modshelf-diagnose-"));
    try {
      unzip(path.join(addons, name), folder);
      const { packs, findings, content } = diagnose(lib, folder);
      if (packs !== 2) {
        console.log(name + ": " + packs + " packs found, 2 expected");
        failures++;
      }
      for (const f of findings) {
        const accepted = ACCEPTED.find((a) => a.code === f.code && f.message.includes(a.message));
        const serious = f.severity >= 2 && !accepted;
        if (serious) failures++;
        const at = f.where.line !== undefined ? f.where.line + 1 + ":" + (f.where.character + 1) : "@" + f.where.offset;
        console.log((serious ? "FAIL " : accepted ? "accepted " : "") + name + ": " + f.file + ":" + at + ": " +
                    severities[f.severity] + " " + f.code + ": " + f.message + (accepted ? " (" + accepted.reason + ")" : ""));
      }
      const adds = Object.entries(content).filter(([, n]) => n > 0).map(([kind, n]) => n + " " + kind);
      if (adds.length === 0) {
        console.log("FAIL " + name + ": its behaviour pack adds nothing to the game");
        failures++;
      }
      console.log(name + ": " + packs + " packs, " + findings.length + " findings, adds " + (adds.join(", ") || "nothing"));
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }
  if (files.length === 0) {
    console.log("no add-ons under " + addons);
    return 1;
  }
  console.log(failures === 0 ? "all packs sound" : failures + " problems");
  return failures === 0 ? 0 : 1;
}

process.exitCode = main();
