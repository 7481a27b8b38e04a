// Opens the generated pages of the sample project in headless Chromium and checks what a user
// of the device's GUI would see and do: page size and background, every shape at its place,
// every text with exactly its characters and its line breaks, every picture loaded whatever
// its file's name, a screen-change shape that leads to its target page and a bitmap-change
// shape that swaps its picture.
//
// Usage: node generated_site.test.mjs <sample generator> <screenshot file>

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { after, before, test } from 'node:test';

import support from '../support/browser.js';

const { launchBrowser, makeTempDir } = support;
const [sampleTool, screenshotFile] = process.argv.slice(2);
if (!sampleTool || !screenshotFile) {
    console.error('usage: generated_site.test.mjs <sample generator> <screenshot file>');
    process.exit(2);
}

let site;
let browser;
let page;
const problems = [];

before(async () => {
    mkdirSync(dirname(screenshotFile), { recursive: true });
    const manifest = execFileSync(sampleTool, [makeTempDir()], { encoding: 'utf8' }).trim();
    site = JSON.parse(readFileSync(manifest, 'utf8'));
    browser = await launchBrowser({ viewport: { width: site.width, height: site.height } });
    page = browser.page;
    page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
    page.on('requestfailed', (request) => problems.push(`not loaded: ${request.url()}`));
});

after(async () => {
    await browser?.close();
});

function screenOf(pageName) {
    const screen = site.screens.find((each) => each.page === pageName);
    assert.ok(screen, `no screen has the page ${pageName}`);
    return screen;
}

async function open(url) {
    await page.goto(url, { waitUntil: 'load' });
}

// The page as it stands: the body's box and colour, and every shape element's box.
async function layout() {
    return page.evaluate(() => {
        const box = (element) => {
            const r = element.getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height };
        };
        const shapes = {};
        for (const element of document.querySelectorAll('[id^="shape"]'))
            shapes[element.id] = { ...box(element), tag: element.tagName.toLowerCase() };
        const images = [...document.images].map((image) => ({
            src: image.getAttribute('src'),
            loaded: image.complete && image.naturalWidth > 0,
        }));
        // What each text and button shows, line breaks as the page renders them.
        const texts = {};
        for (const element of document.querySelectorAll('.text, .button'))
            texts[element.id] = element.innerText;
        return {
            body: box(document.body),
            background: getComputedStyle(document.body).backgroundColor,
            shapes,
            images,
            texts,
            title: document.title,
            scripts: typeof window.jQuery,
        };
    });
}

async function checkScreen(screen) {
    const seen = await layout();
    assert.deepEqual(seen.body, { left: 0, top: 0, width: site.width, height: site.height }, 'page size');
    assert.equal(seen.background, screen.background, 'page background');
    assert.equal(seen.scripts, 'function', 'the script library is loaded');
    assert.deepEqual(Object.keys(seen.shapes).sort(), screen.shapes.map((s) => s.id).sort(),
        'one element per top-level shape');
    for (const shape of screen.shapes) {
        const element = seen.shapes[shape.id];
        assert.deepEqual(
            { left: element.left, top: element.top, width: element.width, height: element.height },
            { left: shape.left, top: shape.top, width: shape.width, height: shape.height },
            `box of ${shape.kind} ${shape.id}`);
    }
    for (const image of seen.images)
        assert.ok(image.loaded, `picture ${image.src} is shown`);
    assert.ok(seen.images.length >= screen.shapes.filter((s) => s.kind === 'bitmap').length, 'every picture is an image');
    for (const shape of screen.shapes.filter((s) => s.text !== undefined))
        assert.equal(seen.texts[shape.id], shape.text, `${shape.kind} ${shape.id} shows exactly its text`);
    assert.equal(seen.title, `${site.name}: ${screen.name}`, 'the page title');
}

test('every page has the screen size, background and shapes of its screen', async () => {
    for (const screen of site.screens) {
        const url = new URL(screen.page, site.indexUrl).href;
        await open(url);
        await checkScreen(screen);
    }
    assert.deepEqual(problems, []);
});

test('the start page opens from its URL and shows fonts as on the canvas', async () => {
    await open(site.indexUrl);
    assert.ok(page.url().endsWith('/index.html'), page.url());
    await page.screenshot({ path: screenshotFile });

    const index = screenOf('index.html');
    const title = index.shapes.find((s) => s.kind === 'text' && s.screenChange);
    const button = index.shapes.find((s) => s.kind === 'button');
    const style = (id) => page.$eval(`#${id}`, (element) => {
        const s = getComputedStyle(element);
        // Points as pixels at 96 dots per inch, rounded to a hundredth.
        const points = Math.round(parseFloat(s.fontSize) * 0.75 * 100) / 100;
        return { weight: s.fontWeight, points, color: s.color, style: s.fontStyle };
    });
    assert.deepEqual(await style(title.id), { weight: '700', points: 14, color: 'rgb(200, 30, 30)', style: 'normal' });
    assert.deepEqual(await style(button.id), { weight: '400', points: 9, color: 'rgb(0, 0, 128)', style: 'normal' });
    // The text shows its characters: markup, an ampersand and a line break as on the canvas.
    const shown = await page.$eval(`#${title.id}`, (element) => ({
        bold: element.querySelector('b') !== null,
        lines: element.innerText.split('\n').length,
    }));
    assert.equal(shown.bold, false, 'no markup comes from a text');
    assert.equal(shown.lines, title.text.split('\n').length, 'the text breaks where its line breaks are');
    assert.ok(title.text.includes('<more>') && title.text.includes('&amp;'), title.text);
    assert.ok(title.text.includes('\n'), 'the sample text has a line break');
    assert.equal(await page.$eval(`#${button.id}`, (e) => e.textContent), button.text);
    assert.deepEqual(problems, []);
});

test('a bitmap-change shape swaps its picture on every click', async () => {
    await open(site.indexUrl);
    const shape = screenOf('index.html').shapes.find((s) => s.bitmapChange);
    // The file names of the pictures, which the page holds percent-encoded.
    const picture = async () => page.$eval(`#${shape.id}`, (image) => new Promise((resolve) => {
        const report = () => resolve({ src: decodeURIComponent(image.getAttribute('src')), loaded: image.naturalWidth > 0 });
        image.complete ? report() : image.addEventListener('load', report, { once: true });
    }));
    assert.deepEqual(await picture(), { src: shape.bitmapChange.old, loaded: true });
    assert.ok(/[#%?]/.test(shape.bitmapChange.old + shape.bitmapChange.new), 'the sample names need encoding');
    await page.click(`#${shape.id}`);
    assert.deepEqual(await picture(), { src: shape.bitmapChange.new, loaded: true });
    await page.click(`#${shape.id}`);
    assert.deepEqual(await picture(), { src: shape.bitmapChange.old, loaded: true });
    assert.ok(page.url().endsWith('/index.html'), 'a picture swap stays on the page');
    assert.deepEqual(problems, []);
});

test('screen-change shapes lead to their target pages', async () => {
    // From the start page along every screen-change shape, and back from each target.
    for (const source of site.screens) {
        for (const shape of source.shapes.filter((s) => s.screenChange)) {
            await open(new URL(source.page, site.indexUrl).href);
            await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`#${shape.id}`)]);
            assert.ok(page.url().endsWith(`/${shape.screenChange}`), `${shape.id} leads to ${page.url()}`);
            await checkScreen(screenOf(shape.screenChange));
        }
    }
    assert.deepEqual(problems, []);
});
