'use strict';
// Headless Chromium for Mirvalo's browser tests: Debian's /usr/bin/chromium driven by
// playwright-core, each launch with a user-data folder of its own that goes with it.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.MIRVALO_CHROMIUM || '/usr/bin/chromium';

// The machine has no network: without these Chromium keeps trying to reach its services.
const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-sync',
];

// Starts Chromium; `options` go to launchPersistentContext (viewport, deviceScaleFactor...).
// Returns { context, page, close() }.
async function launchBrowser(options = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'mirvalo-chromium-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(userDataDir, {
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 1280, height: 800 },
      ...options,
    });
  } catch (error) {
    fs.rmSync(userDataDir, { recursive: true, force: true });
    throw error;
  }
  const page = context.pages()[0] || (await context.newPage());
  return {
    context,
    page,
    async close() {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

function fileUrl(filePath) {
  return pathToFileURL(path.resolve(filePath)).href;
}

// A fixture under tests/data.
function dataPath(relative) {
  const base = process.env.MIRVALO_TEST_DATA_DIR || path.join(__dirname, '..', '..', 'data');
  return path.join(base, relative);
}

// Where a test leaves what people may look at (screenshots); the folder is created.
function outputPath(relative) {
  const base = process.env.MIRVALO_TEST_OUTPUT_DIR || path.join(os.tmpdir(), 'mirvalo-test-output');
  const full = path.join(base, relative);
  fs.mkdirSync(path.dirname(full), { recursive: true });
  return full;
}

// A new empty folder, removed when the process ends.
function makeTempDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mirvalo-browser-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

module.exports = { CHROMIUM, CHROMIUM_FLAGS, launchBrowser, fileUrl, dataPath, outputPath, makeTempDir };
