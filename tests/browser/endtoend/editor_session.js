'use strict';
// The pages that a session in the editor generated, opened as their user opens them: the start
// page shows the screen, its linked text leads to the second page, and its picture swaps on
// every click. Run by the editor's end-to-end test, which writes the manifest.
//
// Usage: node editor_session.js <manifest.json>
// The manifest: { indexUrl, width, height, secondPage, link, linkText, linkColour, picture,
//                 pictures: { old: [w, h], new: [w, h] }, screenshots }
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchBrowser } = require('../support/browser');

const manifestFile = process.argv[2];
if (!manifestFile) {
  console.error('usage: editor_session.js <manifest.json>');
  process.exit(2);
}
const site = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
fs.mkdirSync(site.screenshots, { recursive: true });

let browser;
let page;
const problems = [];

test.before(async () => {
  browser = await launchBrowser({ viewport: { width: site.width, height: site.height } });
  page = browser.page;
  page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`not loaded: ${request.url()}`));
});

test.after(async () => {
  await browser?.close();
});

async function picture() {
  return page.$eval(`#${site.picture}`, (image) => new Promise((resolve) => {
    const report = () => resolve({
      src: image.getAttribute('src'),
      old: image.getAttribute('data-old'),
      new: image.getAttribute('data-new'),
      size: [image.naturalWidth, image.naturalHeight],
    });
    image.complete ? report() : image.addEventListener('load', report, { once: true });
  }));
}

test('the start page shows the screen with its three shapes', async () => {
  await page.goto(site.indexUrl, { waitUntil: 'load' });
  assert.ok(page.url().endsWith('/index.html'), page.url());
  const body = await page.evaluate(() => {
    const r = document.body.getBoundingClientRect();
    return { width: r.width, height: r.height, shapes: document.querySelectorAll('[id^="shape"]').length };
  });
  assert.deepEqual(body, { width: site.width, height: site.height, shapes: 3 });
  const link = await page.$eval(`#${site.link}`, (element) => ({
    colour: getComputedStyle(element).color,
    text: element.textContent,
    visible: element.getBoundingClientRect().width > 0,
  }));
  assert.deepEqual(link, { colour: site.linkColour, text: site.linkText, visible: true });
  await page.screenshot({ path: path.join(site.screenshots, 'index.png') });
  assert.deepEqual(problems, []);
});

test('the picture swaps to the new bitmap and back on each click', async () => {
  await page.goto(site.indexUrl, { waitUntil: 'load' });
  const before = await picture();
  assert.notEqual(before.old, before.new);
  assert.equal(before.src, before.old);
  assert.deepEqual(before.size, site.pictures.old);

  await page.click(`#${site.picture}`);
  const swapped = await picture();
  assert.equal(swapped.src, before.new);
  assert.deepEqual(swapped.size, site.pictures.new);
  assert.ok(page.url().endsWith('/index.html'), 'a picture swap stays on the page');
  await page.screenshot({ path: path.join(site.screenshots, 'index-swapped.png') });

  await page.click(`#${site.picture}`);
  assert.equal((await picture()).src, before.old);
  assert.deepEqual(problems, []);
});

test('the linked text leads to the second page', async () => {
  await page.goto(site.indexUrl, { waitUntil: 'load' });
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`#${site.link}`)]);
  assert.ok(page.url().endsWith(`/${site.secondPage}`), page.url());
  const shapes = await page.evaluate(() => document.querySelectorAll('[id^="shape"]').length);
  assert.equal(shapes, 0, 'the second screen is empty');
  await page.screenshot({ path: path.join(site.screenshots, 'second.png') });
  assert.deepEqual(problems, []);
});
