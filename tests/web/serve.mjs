// The project's nginx configuration (deploy/nginx.conf) on a free loopback
// port, in a temporary prefix, serving a given content tree and web build.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

export function findNginx() {
  if (process.env.NGINX) return process.env.NGINX;
  for (const p of ['/usr/sbin/nginx', '/usr/bin/nginx']) {
    try {
      accessSync(p, constants.X_OK);
      return p;
    } catch {}
  }
  return null;
}

export function freePort() {
  return new Promise((res, rej) => {
    const s = createServer();
    s.once('error', rej);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => res(port));
    });
  });
}

// The configuration with its port and folders replaced; every other line
// (types, compression, headers) is the one deployed.
export function configFor(source, { port, contentRoot, webRoot }) {
  let conf = readFileSync(source, 'utf8');
  const swap = (from, to) => {
    if (!conf.includes(from)) throw new Error(`${source} no longer has "${from}"`);
    conf = conf.replace(from, to);
  };
  swap('listen 127.0.0.1:8765;', `listen 127.0.0.1:${port};`);
  swap('root server;', `root ${resolve(contentRoot)};`);
  swap('root ../build-web;', `root ${resolve(webRoot)};`);
  return conf;
}

export class Nginx {
  // Starts nginx; retries on another port when the chosen one was taken meanwhile.
  static async start({ config, contentRoot, webRoot, nginx = findNginx() }) {
    if (!nginx) throw new Error('no nginx (set NGINX)');
    let lastError;
    for (let attempt = 0; attempt < 5; ++attempt) {
      const port = await freePort();
      const prefix = mkdtempSync(join(tmpdir(), 'quibbly-nginx-'));
      writeFileSync(join(prefix, 'nginx.conf'), configFor(config, { port, contentRoot, webRoot }));
      const proc = spawn(nginx, ['-p', prefix, '-c', join(prefix, 'nginx.conf'), '-e', 'stderr', '-g', 'daemon off;'], {
        stdio: ['ignore', 'ignore', 'pipe'],
      });
      let stderr = '';
      proc.stderr.on('data', (d) => (stderr += d));
      const n = new Nginx(proc, prefix, port);
      if (await n.ready()) return n;
      lastError = stderr;
      await n.stop();
    }
    throw new Error(`nginx did not start: ${lastError}`);
  }

  constructor(proc, prefix, port) {
    this.proc = proc;
    this.prefix = prefix;
    this.port = port;
    this.origin = `http://127.0.0.1:${port}`;
    this.exited = false;
    // nginx outlives a parent that dies; this one does not.
    const orphan = () => {
      proc.kill('SIGTERM');
      rmSync(prefix, { recursive: true, force: true });
    };
    process.once('exit', orphan);
    proc.on('exit', () => {
      this.exited = true;
      process.off('exit', orphan);
    });
  }

  async ready() {
    for (let i = 0; i < 100 && !this.exited; ++i) {
      try {
        await fetch(`${this.origin}/`);
        return true;
      } catch {
        await new Promise((r) => setTimeout(r, 50));
      }
    }
    return false;
  }

  async stop() {
    if (!this.exited) {
      const gone = new Promise((r) => this.proc.once('exit', r));
      this.proc.kill('SIGTERM');
      await gone;
    }
    rmSync(this.prefix, { recursive: true, force: true });
  }
}
