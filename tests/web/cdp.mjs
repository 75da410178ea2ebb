// A small DevTools-protocol client over Chromium's --remote-debugging-pipe
// (file descriptors 3 and 4, NUL-terminated JSON): no WebSocket, no port, and
// nothing to download. Pages are attached with flat sessions.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

// The system Chromium: $CHROMIUM, else `chromium` on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  return null;
}

// Flags that keep a test browser to itself: no background requests, no
// updates, no sync, and every host name but loopback's unresolvable.
export function chromiumFlags(profile) {
  const flags = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--no-default-browser-check',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--disable-extensions', '--disable-domain-reliability',
    '--disable-client-side-phishing-detection', '--disable-breakpad', '--metrics-recording-only',
    '--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication',
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1',
    // WebGL on the CPU: headless has no GPU here.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--mute-audio', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`, '--remote-debugging-pipe',
  ];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  return flags;
}

export class Browser {
  static async launch({ executable = findChromium(), args = [] } = {}) {
    if (!executable) throw new Error('no chromium on PATH (set CHROMIUM)');
    const profile = mkdtempSync(join(tmpdir(), 'quibbly-chromium-'));
    const proc = spawn(executable, [...chromiumFlags(profile), ...args, 'about:blank'], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
    });
    const b = new Browser(proc, profile);
    // A parent that dies leaves no browser and no profile behind.
    const orphan = () => {
      proc.kill('SIGKILL');
      rmSync(profile, { recursive: true, force: true });
    };
    process.once('exit', orphan);
    proc.on('exit', () => process.off('exit', orphan));
    await b.send('Target.getBrowserContexts');  // answers once the browser is up
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.stderr = '';
    this.exited = false;
    let buf = Buffer.alloc(0);
    proc.stdio[4].on('data', (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      let end;
      while ((end = buf.indexOf(0)) >= 0) {
        const msg = JSON.parse(buf.subarray(0, end).toString('utf8'));
        buf = buf.subarray(end + 1);
        this.dispatch(msg);
      }
    });
    proc.stderr.on('data', (d) => {
      this.stderr = (this.stderr + d).slice(-8000);
    });
    proc.on('exit', (code, signal) => {
      this.exited = true;
      const err = new Error(`chromium exited (${code ?? signal}): ${this.stderr.slice(-2000)}`);
      for (const { reject } of this.pending.values()) reject(err);
      this.pending.clear();
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    for (const l of this.listeners) l(msg);
  }

  // A command's answer; a page whose main thread never yields answers no
  // evaluation, so every command has a time limit.
  send(method, params = {}, sessionId, timeout = 30000) {
    if (this.exited) return Promise.reject(new Error('chromium is not running'));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer within ${timeout} ms (is the page stuck?)`));
      }, timeout);
      const done = (f) => (v) => (clearTimeout(timer), f(v));
      this.pending.set(id, { resolve: done(resolve), reject: done(reject), method });
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  // A new tab, attached, with its console and errors collected.
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  async close() {
    if (!this.exited) {
      const gone = new Promise((r) => this.proc.once('exit', r));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.proc.kill('SIGKILL'), 5000);
      await gone;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.log = [];
    this.waiters = [];
    browser.listeners.add((msg) => {
      if (msg.sessionId !== sessionId) return;
      this.waiters = this.waiters.filter((w) => (w.method === msg.method ? (w.resolve(msg.params), false) : true));
      if (msg.method === 'Runtime.consoleAPICalled') {
        this.log.push(`console.${msg.params.type}: ` +
          msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.log.push(`exception: ${d.exception?.description ?? d.text}`);
      }
      if (this.log.length > 400) this.log.splice(0, this.log.length - 400);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // A phone held upright: CSS pixels, device pixel ratio, touch only.
  async emulatePhone({ width = 390, height = 844, deviceScaleFactor = 3 } = {}) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor, mobile: true,
      screenOrientation: { type: 'portraitPrimary', angle: 0 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }

  // The next event `method` of this page.
  next(method, timeout = 60000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no ${method} within ${timeout} ms`)), timeout);
      this.waiters.push({ method, resolve: (p) => (clearTimeout(timer), resolve(p)) });
    });
  }

  // Both return once the new document's load event has fired.
  async navigate(url) {
    const loaded = this.next('Page.loadEventFired');
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`navigate ${url}: ${r.errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.next('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // The value of a page expression (awaited when it is a promise).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      throw new Error(`evaluate ${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  // Polls `expression` until it gives a truthy value; returns that value.
  async waitFor(expression, { timeout = 30000, interval = 100, what = expression } = {}) {
    const until = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        last = await this.evaluate(expression);
        if (last) return last;
      } catch (e) {
        last = e.message;  // the page may be between documents
      }
      if (Date.now() > until) {
        throw new Error(`timed out after ${timeout} ms waiting for ${what} (last: ${JSON.stringify(last)})\n` +
          this.log.slice(-30).join('\n'));
      }
      await new Promise((r) => setTimeout(r, interval));
    }
  }

  // One finger down and up at a point in CSS pixels, as a phone's screen sends it.
  async tap(x, y, holdMs = 60) {
    const point = { x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The viewport as a PNG; `scale` below 1 shrinks it (1: every device pixel).
  async screenshot(file, scale = 1) {
    const [width, height] = await this.evaluate('[innerWidth, innerHeight]');
    const clip = { x: 0, y: 0, width, height, scale };
    const { data } = await this.send('Page.captureScreenshot', { format: 'png', clip });
    writeFileSync(file, Buffer.from(data, 'base64'));
  }
}
