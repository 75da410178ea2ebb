// The browser build's load and frame figures in headless Chromium on a phone
// screen (390 × 844 CSS px at 3×), served by deploy/nginx.conf on loopback.
// Each repetition is a new profile (a new player: the page opens on level 1).
//   load_first_frame_ms  navigation start to the end of the first frame the
//                        game's main loop drew
//   load_level_ms        navigation start to level 1 in play, pictures loaded
//   frame_work_ms        one main-loop frame's own time on the play screen
//                        (median over FRAMES frames)
//   frame_interval_ms    time between frames there (the browser's pace)
// Prints one JSON line of medians. Usage: node bench/web.mjs WEB_DIR CONTENT_TREE [REPS]
import { resolve } from 'node:path';

import { Browser } from '../tests/web/cdp.mjs';
import { Game } from '../tests/web/game.mjs';
import { Nginx } from '../tests/web/serve.mjs';

const [webRoot, contentRoot, repsArg] = process.argv.slice(2);
const reps = Number(repsArg ?? 5);
const FRAMES = 300;
const here = new URL('.', import.meta.url).pathname;

// Times every animation-frame callback once the game runs (the main loop is one).
const FRAME_HOOK = `(() => {
  const raf = window.requestAnimationFrame.bind(window);
  const q = (window.__frames = { first: null, work: [], ends: [] });
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    cb(t);
    const t1 = performance.now();
    if (!(window.Module && window.Module.calledRun)) return;
    if (q.first === null) q.first = t1;
    q.work.push(t1 - t0);
    q.ends.push(t1);
    if (q.work.length > ${FRAMES}) { q.work.shift(); q.ends.shift(); }
  });
})()`;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s[(s.length - 1) >> 1] + s[s.length >> 1]) / 2 : NaN;
};

const nginx = await Nginx.start({
  config: resolve(here, '../deploy/nginx.conf'), contentRoot: resolve(contentRoot), webRoot: resolve(webRoot),
});
const runs = [];
try {
  for (let i = 0; i < reps; ++i) {
    const browser = await Browser.launch();
    try {
      const page = await browser.newPage();
      await page.emulatePhone();
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: FRAME_HOOK });
      const game = new Game(page);
      await page.navigate(`${nginx.origin}/?seed=1`);
      await game.until((d) => d.scene?.startsWith('Game_') && d.play?.picturesLoaded && d.play.isStart,
        'level 1 in play', 120000);
      const level = await page.evaluate('performance.now()');
      // Let the level's opening settle, then keep the last FRAMES frames.
      await new Promise((r) => setTimeout(r, 2000 + FRAMES * 17));
      const f = await page.evaluate('window.__frames');
      const gaps = f.ends.slice(1).map((t, k) => t - f.ends[k]);
      runs.push({ first: f.first, level, work: median(f.work), interval: median(gaps) });
    } finally {
      await browser.close();
    }
  }
} finally {
  await nginx.stop();
}
const out = {
  reps,
  load_first_frame_ms: median(runs.map((r) => r.first)),
  load_level_ms: median(runs.map((r) => r.level)),
  frame_work_ms: median(runs.map((r) => r.work)),
  frame_interval_ms: median(runs.map((r) => r.interval)),
};
console.log(JSON.stringify(out));
