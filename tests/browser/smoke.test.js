'use strict';
// Chromium starts, loads a page from disk, lays it out and takes a screenshot.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { launchBrowser, fileUrl, dataPath, outputPath } = require('./support/browser');

test('a static page from disk is laid out at its CSS sizes', async () => {
  const browser = await launchBrowser({ viewport: { width: 320, height: 240 } });
  try {
    const { page } = browser;
    await page.goto(fileUrl(dataPath('browser/smoke.html')));
    assert.equal(await page.title(), 'Browser smoke test');

    const box = await page.locator('#box').boundingBox();
    assert.deepEqual(box, { x: 12, y: 34, width: 160, height: 90 });
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(background, 'rgb(10, 20, 30)');

    const shot = outputPath('browser/smoke.png');
    await page.screenshot({ path: shot });
    assert.ok(fs.statSync(shot).size > 0);
  } finally {
    await browser.close();
  }
});
