// The game's page as a test drives it: its dump, where its parts stand on
// the page, and touch taps aimed at them.

// The runner's dump (the same JSON as the desktop's `dump`), or null before
// the game runs.
export const DUMP_EXPR = `(() => {
  const M = window.Module;
  if (!M || !M.calledRun || typeof M._quibbly_dump !== 'function') return null;
  return JSON.parse(M.UTF8ToString(M._quibbly_dump()));
})()`;

export class Game {
  constructor(page) {
    this.page = page;
  }

  dump() {
    return this.page.evaluate(DUMP_EXPR);
  }

  // Waits until what the game has written so far is in IndexedDB: no save
  // left to run, or one more finished after the save running now (a game that
  // keeps writing keeps a save in flight).
  async saved() {
    const count = await this.page.evaluate('Module.quibblySaved || 0');
    return this.page.waitFor(`Module.quibblyDataSaved() || (Module.quibblySaved || 0) >= ${count + 2}`,
      { what: 'the data folder saved' });
  }

  // The text a node shows, from the dump's `texts` ("CANVAS:PATH"); null when not listed.
  static text(dump, path) {
    const t = (dump.texts ?? []).find((x) => x.path.endsWith(`:${path}`));
    return t ? t.text : null;
  }

  // Waits until `check(dump)` holds; returns that dump.
  async until(check, what, timeout = 30000) {
    const until = Date.now() + timeout;
    let last = null;
    for (;;) {
      try {
        last = await this.dump();
        if (last && check(last)) return last;
      } catch (e) {
        last = { error: e.message };  // between documents while reloading
      }
      if (Date.now() > until) {
        const brief = last && {
          scene: last.scene, panels: last.panels, play: last.play && { ...last.play, differences: undefined },
          error: last.error,
        };
        throw new Error(`timed out after ${timeout} ms waiting for ${what}; last dump: ${JSON.stringify(brief)}\n` +
          this.page.log.slice(-30).join('\n'));
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // Waits `seconds` of the game's own time past `dump`: a scene's
  // uncovering transition takes input only once it has run.
  settle(dump, seconds = 1.5) {
    return this.until((x) => x.time >= dump.time + seconds, `${seconds} s of play past frame ${dump.frame}`);
  }

  // The canvas element on the page (CSS pixels) and its drawing buffer size.
  canvasBox() {
    return this.page.evaluate(`(() => {
      const c = document.querySelector('canvas');
      if (!c) return null;
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, pixelsW: c.width, pixelsH: c.height };
    })()`);
  }

  // A point of the dump's screen (drawing-buffer pixels, top left) on the page.
  async screenToPage(dump, [sx, sy]) {
    const box = await this.canvasBox();
    const [w, h] = dump.layout.screen;
    return [box.left + (sx * box.width) / w, box.top + (sy * box.height) / h];
  }

  // A design-canvas point on the screen: the canvas keeps its aspect, scaled
  // uniformly and centred (the engine's canvas scaler).
  static designToScreen(dump, [x, y]) {
    const [w, h] = dump.layout.screen;
    const [cw, ch] = dump.layout.canvas;
    const s = Math.min(w / cw, h / ch);
    return [(w - cw * s) / 2 + x * s, (h - ch * s) / 2 + y * s];
  }

  // The centre of a node of the dump's layout on the page.
  async nodeOnPage(dump, path) {
    const r = dump.layout?.rects?.[path];
    if (!r) throw new Error(`${path} is not on the screen; rects: ${Object.keys(dump.layout?.rects ?? {})}`);
    return this.screenToPage(dump, [r[0] + r[2] / 2, r[1] + r[3] / 2]);
  }

  async tapNode(dump, path) {
    const [x, y] = await this.nodeOnPage(dump, path);
    await this.page.tap(x, y);
  }

  // Taps difference `index` on picture 1 or 2 where the dump says it lies.
  async tapDifference(dump, index, picture = 2) {
    const d = dump.play.differences.find((e) => e.index === index);
    const at = d?.[`picture${picture}`];
    if (!at) throw new Error(`difference ${index} is not on picture ${picture}`);
    const [x, y] = await this.screenToPage(dump, Game.designToScreen(dump, at));
    await this.page.tap(x, y);
  }
}

export function pref(dump, key) {
  const v = dump?.prefs?.[key];
  return v && typeof v === 'object' && 'value' in v ? v.value : v;
}
