// The browser build as a phone's browser runs it: served on localhost with Python's http.server,
// opened in Debian's headless chromium with a phone's viewport and touch, driven by
// playwright-core. It checks that the game draws its loading window, takes a tap, keeps a save
// across a reload, and logs no error on the console.
//
//   node tests/web/browser_test.mjs SITE_DIR [SCREENSHOT.png]
//
// Every wait is bounded; the whole run gives up after a few minutes.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const require = createRequire(path.join(root, "build/web-deps/node_modules/"));
const { chromium } = require("playwright-core");

const site = path.resolve(process.argv[2] || path.join(root, "build/web/site"));
const screenshotFile = process.argv[3] || "";
const chromiumPath = process.env.FLOORFALL_CHROMIUM || "/usr/bin/chromium";
const seconds = (s) => s * 1000;

let passed = 0;
let failed = 0;
const failures = [];
function check(name, ok, detail) {
  if (ok) {
    passed++;
    console.log(`ok   ${name}`);
  } else {
    failed++;
    failures.push(name);
    console.log(`FAIL ${name}${detail ? ": " + detail : ""}`);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.unref();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function startServer() {
  const port = await freePort();
  const server = spawn(
    "python3",
    ["-m", "http.server", String(port), "--bind", "127.0.0.1", "--directory", site],
    { stdio: ["ignore", "ignore", "pipe"] },
  );
  let log = "";
  server.stderr.on("data", (d) => (log += d));
  const base = `http://127.0.0.1:${port}`;
  const until = Date.now() + seconds(20);
  for (;;) {
    try {
      const r = await fetch(`${base}/floorfall.html`, { signal: AbortSignal.timeout(seconds(2)) });
      if (r.ok) return { server, base };
    } catch {}
    if (server.exitCode !== null || Date.now() > until)
      throw new Error(`http.server did not start: ${log.trim()}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// Looks at chosen places of the page's screenshot, decoded by the page itself: the loading
// window's background at the corners, its light title in the upper part, its amber spinner in the
// middle. A blank or black canvas, or one drawn upside down, fails.
async function inspectScreenshot(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const at = (x, y) => {
      const i = (Math.floor(y) * c.width + Math.floor(x)) * 4;
      return [px[i], px[i + 1], px[i + 2]];
    };
    // Counts the pixels of a band (fractions of the height, top down) that match a test.
    const count = (top, bottom, test) => {
      let n = 0;
      for (let y = Math.floor(top * c.height); y < bottom * c.height; y += 2)
        for (let x = 0; x < c.width; x += 2) if (test(at(x, y))) n++;
      return n;
    };
    const light = (p) => p[0] > 200 && p[1] > 200 && p[2] > 190;
    const amber = (p) => p[0] > 150 && p[1] > 110 && p[2] < 110 && p[0] > p[2] + 60;
    return {
      width: c.width,
      height: c.height,
      corners: [at(4, 4), at(c.width - 5, 4), at(4, c.height - 5), at(c.width - 5, c.height - 5)],
      titleLight: count(0.2, 0.34, light),
      bottomLight: count(0.85, 1, light),
      middleAmber: count(0.5, 0.7, amber),
      topAmber: count(0, 0.3, amber),
    };
  }, png.toString("base64"));
}

// Everything the page printed, shown when a check fails.
const consoleLines = [];

async function run() {
  const { server, base } = await startServer();
  const profile = mkdtempSync(path.join(os.tmpdir(), "floorfall-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath,
      headless: true,
      args,
      ignoreDefaultArgs: ["--headless=new", "--headless=old"],
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
      timeout: seconds(60),
    });
    const page = context.pages()[0] || (await context.newPage());
    page.setDefaultTimeout(seconds(60));
    const errors = [];
    page.on("console", (m) => {
      consoleLines.push(`${m.type()}: ${m.text()}`);
      if (m.type() === "error") errors.push(m.text());
    });
    page.on("pageerror", (e) => errors.push(String(e)));

    const wait = seconds(Number(process.env.FLOORFALL_WEB_WAIT || 90));
    const running = () =>
      page.waitForFunction(() => window.floorfall && (window.floorfall.drawn >= 1 || window.floorfall.error), null, {
        timeout: wait,
      });
    const pref = () => page.evaluate(() => Module.ccall("floorfall_pref_string", "string", ["string"], ["WebTestMark"]));
    const setPref = (v) =>
      page.evaluate((m) => Module.ccall("floorfall_set_pref_string", null, ["string", "string"], ["WebTestMark", m]), v);
    // Resolves once every copy of the save folder to IndexedDB asked for so far has finished.
    const saved = async () => {
      const asked = await page.evaluate(() => window.floorfall.syncRequests);
      await page.waitForFunction((n) => window.floorfall.syncedRequests >= n, asked, { timeout: seconds(15) });
    };
    // Resolves after the game has run `n` more frames.
    const framesPass = async (n) =>
      page.waitForFunction((f) => window.floorfall.frames >= f, (await page.evaluate(() => window.floorfall.frames)) + n, {
        timeout: seconds(30),
      });

    // First visit, from an empty save, stepped as the executable's screenshots are: frame 8 shows
    // the loading window, as docs/screenshot.png does.
    const started = Date.now();
    await page.goto(`${base}/floorfall.html?seed=7&fresh=1&fixed=1&frames=8`, { waitUntil: "load" });
    await page.waitForFunction(() => window.floorfall && (window.floorfall.finished || window.floorfall.error), null, {
      timeout: wait,
    });
    const first = await page.evaluate(() => ({ ...window.floorfall }));
    check("the page runs the game for the frames asked and draws", first.drawn >= 1 && first.frames === 8 && !first.error,
      JSON.stringify(first));
    console.log(`     first drawn frame after ${Math.round(first.firstFrameMs)} ms of page time ` +
      `(${Date.now() - started} ms since the test opened the page)`);

    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight };
    });
    check(
      "the canvas fills the portrait viewport at the device's pixel ratio",
      canvas.cw === 390 && canvas.ch === 844 && canvas.w === 1170 && canvas.h === 2532,
      JSON.stringify(canvas),
    );

    const png = await page.screenshot({ timeout: seconds(30) });
    if (screenshotFile) writeFileSync(screenshotFile, png);
    const shot = await inspectScreenshot(page, png);
    const bg = [0x1e, 0x22, 0x30];
    const isBg = (p) => p.every((v, i) => Math.abs(v - bg[i]) <= 8);
    check(
      "the loading window is drawn: its background at the corners, title above, spinner below",
      shot.corners.every(isBg) && shot.titleLight > 500 && shot.middleAmber > 200 &&
        shot.topAmber === 0 && shot.bottomLight < shot.titleLight,
      JSON.stringify(shot),
    );

    // Taps and clicks land where the UI draws its controls: the demo button fills the middle of
    // the screen (364 x 149 CSS pixels here, from 348 to 497 down), the rest is its background.
    await page.goto(`${base}/floorfall.html?show=ui/Demo/PressButton&fixed=1`, { waitUntil: "load" });
    await running();
    const receiver = () => page.evaluate(() => Module.ccall("floorfall_press_receiver", "string", [], []));
    const taps = [];
    for (const [how, x, y, want] of [
      ["tap", 195, 422 - 50, "btnCreate"],
      ["tap", 195, 300, ""],
      ["click", 195 + 150, 422 + 50, "btnCreate"],
      ["click", 195, 800, ""],
      ["tap", 195 - 150, 422 + 60, "btnCreate"],
    ]) {
      if (how === "tap") await page.touchscreen.tap(x, y);
      else await page.mouse.click(x, y);
      await framesPass(2);
      const got = await receiver();
      if ((want === "" && got === "btnCreate") || (want !== "" && got !== want))
        taps.push(`${how} at ${x},${y} pressed "${got}"`);
    }
    check("taps and clicks press the control drawn under them, and only that", taps.length === 0, taps.join("; "));

    // The game left running, from here on.
    await page.goto(`${base}/floorfall.html?seed=7`, { waitUntil: "load" });
    await running();

    // A mark left in the game's store before a reload is read back after it: the store file went
    // to IndexedDB after the frame that committed it.
    const mark = `mark-${Date.now()}`;
    const empty = await pref();
    await setPref(mark);
    await framesPass(2); // the frame's commit asks for the copy
    await saved();
    await page.reload({ waitUntil: "load" });
    await running();
    const after = await pref();
    check("the save written before a reload is read after it", empty === "" && after === mark,
      `before "${empty}", after "${after}", expected "${mark}"`);

    // Hiding the page pauses the game, which saves, and that save reaches IndexedDB too.
    // In one go, so that no frame's commit runs between the change and the hide.
    const [asked, hideAsked] = await page.evaluate(() => {
      const before = window.floorfall.syncRequests;
      Module.ccall("floorfall_set_pref_string", null, ["string", "string"], ["WebTestMark", "hidden"]);
      window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false }));
      return [before, window.floorfall.syncRequests];
    });
    await saved();
    await page.reload({ waitUntil: "load" });
    await running();
    const hidden = await pref();
    check("hiding the page saves at once", hidden === "hidden" && hideAsked > asked,
      `read "${hidden}", copies asked ${asked} then ${hideAsked}`);

    // A fresh start forgets it.
    await page.goto(`${base}/floorfall.html?seed=7&fresh=1&fixed=1&frames=8`, { waitUntil: "load" });
    await page.waitForFunction(() => window.floorfall && (window.floorfall.finished || window.floorfall.error), null, {
      timeout: wait,
    });
    const forgotten = await pref();
    check("fresh=1 starts from an empty save", forgotten === "", `read "${forgotten}"`);

    check("the console shows no error", errors.length === 0, errors.join(" | "));
  } finally {
    if (context) await context.close().catch(() => {});
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

const watchdog = setTimeout(() => {
  console.log("FAIL the browser test took longer than 5 minutes");
  console.log("the page's console:\n  " + consoleLines.join("\n  "));
  process.exit(1);
}, seconds(300));

try {
  await run();
} catch (e) {
  check("the browser test runs to its end", false, e && e.stack ? e.stack : String(e));
}
clearTimeout(watchdog);
if (failed) console.log("the page's console:\n  " + consoleLines.join("\n  "));
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
