// The browser build in headless Chromium on a phone's screen, served by the
// project's nginx configuration beside the content tree: a new player's first
// visit, the start screen of the next, level 1 played with touch taps, the
// progress kept over a reload, and a level fetched from the content server.
//
// QUIBBLY_WEB_DIR (the web build), QUIBBLY_SERVER_DIR (the content tree) and
// QUIBBLY_SHOTS (where screenshots go; when unset, a temporary folder removed
// after) come from tests/web/run.sh.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { Browser } from './cdp.mjs';
import { Game, pref } from './game.mjs';
import { Nginx } from './serve.mjs';

const here = new URL('.', import.meta.url).pathname;
const webRoot = process.env.QUIBBLY_WEB_DIR ?? resolve(here, '../../build-web');
const contentRoot = process.env.QUIBBLY_SERVER_DIR ?? resolve(here, '../../build/server');
const keepShots = Boolean(process.env.QUIBBLY_SHOTS);
const shots = process.env.QUIBBLY_SHOTS || mkdtempSync(join(tmpdir(), 'quibbly-web-shots-'));

let nginx, browser, page, game;
// A run stopped from outside (a CTest timeout) still ends its servers.
for (const signal of ['SIGTERM', 'SIGINT']) process.once(signal, () => process.exit(1));

before(async () => {
  nginx = await Nginx.start({ config: resolve(here, '../../deploy/nginx.conf'), contentRoot, webRoot });
  browser = await Browser.launch();
  page = await browser.newPage();
  await page.emulatePhone();
  game = new Game(page);
});

after(async () => {
  await browser?.close();
  await nginx?.stop();
  if (!keepShots) rmSync(shots, { recursive: true, force: true });
});

const onStart = (d) => d.scene?.startsWith('Start_') && d.layout?.rects?.PlayButton && d.panels.length === 0;
const playing = (level) => (d) =>
  d.scene?.startsWith('Game_') && d.play?.level === level && d.play.picturesLoaded && d.play.isStart;

test('a new player is taken into level 1, and the visit is stored', async () => {
  // The seed fixes the experiment groups: this player gets the how-to-play panel.
  await page.navigate(`${nginx.origin}/?seed=1`);
  const d = await game.until((x) => playing(1)(x) && x.panels.includes('GuidePanel'),
    'level 1 under the how-to-play panel on a first visit', 60000);
  assert.equal(d.play.mode, 'normal');
  assert.notEqual(pref(d, 'Install Version'), undefined);
  await game.saved();
});

test('the next visit opens on the start screen', async () => {
  await page.reload();
  const d = await game.settle(await game.until(onStart, 'the start screen after a reload'));
  assert.equal(pref(d, 'Level'), 1);
  await page.screenshot(join(shots, 'web_start.png'), 0.5);
});

test('a touch on the play button starts level 1; touches on two differences find them', async () => {
  let d = await game.dump();
  await game.tapNode(d, 'PlayButton');
  d = await game.settle(await game.until(playing(1), 'level 1 after the play button'));
  assert.equal(d.panels.length, 0, `no panel over level 1: ${d.panels}`);
  assert.equal(d.play.foundCount, 0);
  const [first, second] = d.play.differences.filter((x) => !x.found).map((x) => x.index);
  await game.tapDifference(d, first, 2);
  d = await game.until((x) => x.play?.foundCount === 1, 'the first difference found');
  assert.ok(d.play.differences.find((x) => x.index === first).found);
  await game.tapDifference(d, second, 1);
  d = await game.until((x) => x.play?.foundCount === 2, 'the second difference found');
  assert.ok(d.play.differences.find((x) => x.index === second).found);
  assert.equal(d.play.wrongCount, 0);
  await new Promise((r) => setTimeout(r, 800));  // let the marks settle for the shot
  await page.screenshot(join(shots, 'web_level1_found.png'), 0.5);
});

test('the won level is kept over a reload', async () => {
  let d = await game.dump();
  for (const x of d.play.differences.filter((e) => !e.found)) {
    await game.tapDifference(d, x.index, 2);
    d = await game.until((e) => e.play?.differences.find((f) => f.index === x.index)?.found, `difference ${x.index}`);
  }
  d = await game.until((e) => pref(e, 'Level') === 2, 'level 2 stored after the win');
  await game.saved();
  await page.reload();
  d = await game.until(onStart, 'the start screen after the win and a reload');
  assert.equal(pref(d, 'Level'), 2);
});

test('a level past the built-in ones is fetched from the content server and played', async () => {
  // The developer panel of test mode sets the level through its own buttons.
  await page.navigate(`${nginx.origin}/?seed=1&set=test_mode=1&set=ad_instant=1`);
  let d = await game.settle(await game.until(onStart, 'the start screen in test mode'));
  await game.tapNode(d, 'PlayButton');
  d = await game.settle(await game.until((x) => playing(2)(x) && x.layout.rects['Ceshi/CeshiButton'],
    'level 2 with the test panel'));
  await game.tapNode(d, 'Ceshi/CeshiButton');
  d = await game.until((x) => x.layout.rects['Ceshi/Panel/Step+10'], 'the test panel open');
  const field = 'Ceshi/Panel/Input/Text';
  for (const [step, size] of [['Step+10', 10], ['Step+1', 1]]) {
    while (Number(Game.text(d, field)) + size <= 151) {
      const before = Number(Game.text(d, field));
      await game.tapNode(d, `Ceshi/Panel/${step}`);
      d = await game.until((x) => Number(Game.text(x, field)) === before + size, `${step} from ${before}`);
    }
  }
  assert.equal(Game.text(d, field), '151');
  await game.tapNode(d, 'Ceshi/Panel/SkipToLevel');
  await game.until((x) => pref(x, 'Level') === 151, 'level 151 stored');
  await game.saved();

  // A player who is that far: the play button fetches the level and starts it.
  await page.navigate(`${nginx.origin}/?seed=1&set=ad_instant=1`);
  d = await game.settle(await game.until(onStart, 'the start screen at level 151'));
  await game.tapNode(d, 'PlayButton');
  d = await game.settle(await game.until(playing(151), 'level 151 fetched and in play', 60000));
  // The level's files in the browser's cache are the server's, byte for byte.
  const id = d.play.picture;
  const tree = join(contentRoot, 'WordServer/Quibbly');
  for (const [cached, served] of [[`Webp/${id}.webp`, `webp/${id}.webp`],
    [`Webp/${id}-Modified.webp`, `webp/${id}-Modified.webp`], [`levelconfig/${id}.txt`, `levelConfig/${id}.txt`]]) {
    const digest = await page.evaluate(`crypto.subtle.digest('SHA-256', Module.FS.readFile('/data/${cached}'))
      .then((h) => Array.from(new Uint8Array(h), (b) => b.toString(16).padStart(2, '0')).join(''))`);
    assert.equal(digest, createHash('sha256').update(readFileSync(join(tree, served))).digest('hex'), cached);
  }
  const first = d.play.differences.find((x) => !x.found).index;
  await game.tapDifference(d, first, 2);
  d = await game.until((x) => x.play?.foundCount === 1, 'a difference of level 151 found');
  await new Promise((r) => setTimeout(r, 800));
  await page.screenshot(join(shots, 'web_level151.png'), 0.5);
});
