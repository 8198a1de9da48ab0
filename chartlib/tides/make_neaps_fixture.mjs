// Makes chartlib/testdata/neaps-cooper-2026.txt: a year (2026, UTC) of
// 10-minute heights and the high and low waters of "Charleston, Cooper River
// entrance, South Carolina", predicted by the independent harmonic predictor
// @neaps/tide-predictor from the constants of chartlib/testdata/charleston.tcd
// (as restore_tide_db dumps them). The heights are centimetres above the
// station's datum, as the chart library gives them.
//
//   npm install @neaps/tide-predictor@0.11.0   (in a scratch folder)
//   NODE_PATH=<scratch>/node_modules node chartlib/tides/make_neaps_fixture.mjs
//
// Only fixtures are made this way; no test runs npm.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const STATION = "Charleston, Cooper River entrance, South Carolina";
const FEET = 30.48;
const YEAR = 2026;

const here = dirname(fileURLToPath(import.meta.url));
const tcd = join(here, "..", "testdata", "charleston.tcd");
const out = join(here, "..", "testdata", "neaps-cooper-2026.txt");

// The predictor as npm installed it below NODE_PATH.
const packageDir = join(process.env.NODE_PATH || "node_modules", "@neaps", "tide-predictor");
const { version, main } = JSON.parse(readFileSync(join(packageDir, "package.json"), "utf8"));
const { createTidePredictor } = await import(pathToFileURL(join(packageDir, main)).href);

const tmp = mkdtempSync(join(tmpdir(), "neaps-"));
execFileSync("restore_tide_db", [tcd, join(tmp, "dump")], { stdio: "ignore" });
const lines = readFileSync(join(tmp, "dump.txt"), "latin1").split("\n");
const at = lines.indexOf(STATION);
if (at < 0) throw new Error(`no ${STATION} in ${tcd}`);
const meridian = lines[at + 1].split(/\s+/)[0];
if (meridian !== "+00:00") throw new Error(`the station's meridian is ${meridian}, not 0`);
const datum = parseFloat(lines[at + 2]);
const constituents = [];
for (let i = at + 3; i < lines.length && lines[i] && !lines[i].startsWith("#"); ++i) {
  const [name, amplitude, epoch] = lines[i].trim().split(/\s+/);
  if (name === "x" || parseFloat(amplitude) === 0) continue;
  constituents.push({ name, amplitude: parseFloat(amplitude) * FEET, phase: parseFloat(epoch) });
}
const known = Object.keys(createTidePredictor.constituents);
const used = constituents.filter((c) => known.includes(c.name));
const unknown = constituents.filter((c) => !known.includes(c.name)).map((c) => c.name);

const predictor = createTidePredictor(used, { offset: datum * FEET });
const start = new Date(Date.UTC(YEAR, 0, 1));
const end = new Date(Date.UTC(YEAR + 1, 0, 1));
const timeline = predictor.getTimelinePrediction({ start, end, timeFidelity: 600 })
  .filter((p) => p.time < end);
const extremes = predictor.getExtremesPrediction({ start, end });

const text = [
  `# "${STATION}", ${YEAR} (UTC): heights in centimetres above the datum`,
  `# by @neaps/tide-predictor ${version} from the constants of charleston.tcd`,
  `# (chartlib/tides/make_neaps_fixture.mjs). Datum ${datum} ft.`,
  `# Constituents used: ${used.map((c) => c.name).join(" ")}`,
  `# Not known to the predictor (left out): ${unknown.join(" ") || "none"}`,
  `start ${start.getTime() / 1000}`,
  `step 600`,
  `count ${timeline.length}`,
];
for (let i = 0; i < timeline.length; i += 6)
  text.push("h " + timeline.slice(i, i + 6).map((p) => p.level.toFixed(1)).join(" "));
for (const e of extremes)
  text.push(`x ${Math.round(e.time.getTime() / 1000)} ${e.high ? "H" : "L"} ${e.level.toFixed(2)}`);
writeFileSync(out, text.join("\n") + "\n");
console.log(`wrote ${out}: ${timeline.length} heights, ${extremes.length} extremes`);
