// Starts the real stack for the browser tests: a private MariaDB with the demo
// college (through scripts/db), the service in a working directory of its own,
// and headless Chromium that may load nothing but the service's own pages.
// Everything started here is stopped by stop(), by its own pid or script.
// The database takes a free port and a folder inside the run's temp folder, or
// TIMETABLE_BROWSER_DB_PORT and TIMETABLE_BROWSER_DB_DIR (an absent or empty
// folder, removed again at the end) where a machine gives each user their own.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SOURCE = path.resolve(process.env.TIMETABLE_SOURCE || path.join(here, '..', '..'));
export const SERVER = path.resolve(process.env.TIMETABLE_SERVER || path.join(SOURCE, 'build', 'timetable-server'));
export const ARTIFACTS = path.resolve(process.env.TIMETABLE_ARTIFACTS || path.join(here, 'artifacts'));

const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Generator input used when the repository carries none: two groups (one split
// into subgroups) and the teachers they need, with the demo college's rooms.
const FIXTURE_TEACHERS = [
  { name: 'Иванова М.П.', cabinets: [{ name: '101', is_computer: false }] },
  { name: 'Петров С.А.', cabinets: [{ name: '214', is_computer: true }] },
  { name: 'Смирнова Е.В.', cabinets: [{ name: '102', is_computer: false }] },
];
const FIXTURE_GROUPS = [
  { name: 'ИС-11', quantity: 25, subjects: [
    { name: 'Математика', teacher: 'Иванова М.П.', is_computer: false, lessons: { theory: 30, practice: 10, week: 4 } },
    { name: 'Программирование', teacher: 'Петров С.А.', is_computer: true, lessons: { theory: 10, practice: 30, week: 4 } },
  ] },
  { name: 'ИС-21', quantity: 14, subjects: [
    { name: 'История', teacher: 'Смирнова Е.В.', is_computer: false, lessons: { theory: 30, practice: 0, week: 3 } },
    { name: 'Математика', teacher: 'Иванова М.П.', is_computer: false, lessons: { theory: 20, practice: 10, week: 3 } },
  ] },
];

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function makeWorkdir(root, name = 'work') {
  const work = path.join(root, name);
  fs.mkdirSync(work);
  for (const dir of ['html', 'static', 'input']) {
    const from = path.join(SOURCE, dir);
    if (fs.existsSync(from)) fs.cpSync(from, path.join(work, dir), { recursive: true });
  }
  fs.copyFileSync(path.join(SOURCE, 'models.txt'), path.join(work, 'models.txt'));
  for (const dir of ['log', 'output', 'input']) fs.mkdirSync(path.join(work, dir), { recursive: true });
  const groups = path.join(work, 'input', 'groups.json');
  const teachers = path.join(work, 'input', 'teachers.json');
  if (!fs.existsSync(groups) || !fs.existsSync(teachers)) {
    fs.writeFileSync(groups, JSON.stringify(FIXTURE_GROUPS));
    fs.writeFileSync(teachers, JSON.stringify(FIXTURE_TEACHERS));
  }
  return work;
}

async function waitForService(base, child) {
  for (let i = 0; i < 200; i++) {
    if (child.startError) throw new Error(`the service ${SERVER} did not start: ${child.startError.message}`);
    if (child.exitCode !== null) throw new Error(`the service exited with status ${child.exitCode}`);
    try {
      const reply = await fetch(`${base}/plan/`, { redirect: 'manual' });
      if (reply.status === 200) return;
    } catch { /* not listening yet */ }
    await sleep(100);
  }
  throw new Error('the service did not answer /plan/ within 20 s');
}

// Starts the service in WORKDIR on a free port; its console goes to CONSOLE.
async function spawnService(workdir, env, consolePath) {
  const port = await freePort();
  const out = fs.openSync(consolePath, 'w');
  const child = spawn(SERVER, [String(port)], { cwd: workdir, env, stdio: ['ignore', out, out] });
  child.on('error', (e) => { child.startError = e; });
  fs.closeSync(out);
  const base = `http://127.0.0.1:${port}`;
  await waitForService(base, child);
  return { child, port, base };
}

async function stopService(child) {
  if (!child || !child.pid || child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((r) => child.once('exit', r));
  process.kill(child.pid, 'SIGTERM');
  await Promise.race([exited, sleep(5000)]);
  if (child.exitCode === null && child.signalCode === null) process.kill(child.pid, 'SIGKILL');
}

export async function startStack() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tt-browser-'));
  const stack = { root, outside: [], stopped: false, others: [] };
  const dbDir = path.resolve(process.env.TIMETABLE_BROWSER_DB_DIR || path.join(root, 'db'));
  if (fs.existsSync(dbDir) && fs.readdirSync(dbDir).length) {
    fs.rmSync(root, { recursive: true, force: true });
    throw new Error(`TIMETABLE_BROWSER_DB_DIR ${dbDir} is not empty: the tests start from a new demo college`);
  }
  // Only a folder given from outside needs removing apart from the run's own.
  const removeDb = () => { if (dbDir !== path.join(root, 'db')) fs.rmSync(dbDir, { recursive: true, force: true }); };
  const db = path.join(SOURCE, 'scripts', 'db');

  stack.stop = async () => {
    if (stack.stopped) return;
    stack.stopped = true;
    if (stack.context) await stack.context.close().catch(() => {});
    for (const child of [stack.child, ...stack.others]) await stopService(child);
    if (stack.dbStarted) execFileSync(db, ['stop', dbDir], { stdio: 'inherit' });
    removeDb();
    fs.rmSync(root, { recursive: true, force: true });
  };
  // Even when the run is interrupted, the database and the service go down.
  const emergency = () => {
    if (stack.stopped) return;
    stack.stopped = true;
    for (const child of [stack.child, ...stack.others]) {
      try { if (child && child.pid && child.exitCode === null) process.kill(child.pid, 'SIGKILL'); } catch { /* gone */ }
    }
    try { if (stack.dbStarted) execFileSync(db, ['stop', dbDir], { stdio: 'ignore' }); } catch { /* best effort */ }
    removeDb();
    fs.rmSync(root, { recursive: true, force: true });
  };
  process.once('exit', emergency);
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => { emergency(); process.exit(130); });

  try {
    const dbPort = Number(process.env.TIMETABLE_BROWSER_DB_PORT) || await freePort();
    stack.dbStarted = true;
    // A temp folder of its own: MariaDB instances sharing /tmp can collide on temp table names.
    const dbTmp = path.join(root, 'dbtmp');
    fs.mkdirSync(dbTmp);
    execFileSync(db, ['start', dbDir, String(dbPort), '--demo'],
      { stdio: ['ignore', 'inherit', 'inherit'], env: { ...process.env, TMPDIR: dbTmp } });
    const dsn = execFileSync(db, ['dsn', dbDir]).toString().trim();

    stack.workdir = makeWorkdir(root);
    stack.consolePath = path.join(root, 'console.txt');
    // Pages that leave while their week is being made leave its generation
    // running; a long queue keeps later tests from the busy reply.
    const env = { ...process.env, TIMETABLE_DSN: dsn, TIMETABLE_GENERATION_QUEUE: '64' };
    delete env.TIMETABLE_BOARD_URL;
    Object.assign(stack, await spawnService(stack.workdir, env, stack.consolePath));
    stack.bases = [stack.base];

    // A second service on the same database with settings of its own (an access
    // rule and tokens.json, say); it stops with the stack. Returns its base URL.
    stack.startService = async (settings, tokens) => {
      const name = `work-${stack.others.length + 1}`;
      const workdir = makeWorkdir(root, name);
      if (tokens) fs.writeFileSync(path.join(workdir, 'tokens.json'), JSON.stringify(tokens));
      const other = await spawnService(workdir, { ...env, ...settings }, path.join(root, `${name}.txt`));
      stack.others.push(other.child);
      stack.bases.push(other.base);
      return other.base;
    };

    stack.context = await chromium.launchPersistentContext(path.join(root, 'profile'), {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_ARGS,
      viewport: { width: 1280, height: 900 },
      locale: 'ru-RU',
    });
    // The pages must work without the internet: anything not from the service is refused and noted.
    await stack.context.route('**/*', (route) => {
      const url = route.request().url();
      if (stack.bases.some((base) => url.startsWith(`${base}/`))) return route.continue();
      stack.outside.push(url);
      return route.abort();
    });
  } catch (e) {
    await stack.stop();
    throw e;
  }

  // The service's own JSON API, for setting up and checking what the pages did.
  stack.api = async (apiPath, init = {}) => {
    const reply = await fetch(stack.base + apiPath, init);
    const text = await reply.text();
    return text.trim() === '' ? null : JSON.parse(text);
  };

  // Opens a page and waits until its script says it is ready; script errors and
  // failed requests are collected for the test to assert on.
  stack.open = async (pagePath, base = stack.base) => {
    const page = await stack.context.newPage();
    page.problems = [];
    page.on('pageerror', (e) => page.problems.push(`script error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()}`); });
    page.on('requestfailed', (r) => page.problems.push(`request failed: ${r.url()}`));
    await page.goto(base + pagePath);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 15000 });
    return page;
  };

  // The whole page, or with fullPage false what the window shows.
  stack.screenshot = async (page, name, fullPage = true) => {
    fs.mkdirSync(ARTIFACTS, { recursive: true });
    await page.screenshot({ path: path.join(ARTIFACTS, `${name}.png`), fullPage });
  };

  // A statement run on the demo database as its administrator, for rows no route
  // writes yet; the statement's text is the test's own.
  const dbName = (/\)\/([^?]+)/.exec(execFileSync(db, ['dsn', dbDir]).toString()) || [])[1];
  stack.sql = (statement) => execFileSync('mariadb',
    ['--no-defaults', '-S', path.join(dbDir, 'mysqld.sock'), '-uroot', dbName, '-e', statement]);

  stack.readInput = (name) => JSON.parse(fs.readFileSync(path.join(stack.workdir, 'input', name), 'utf8'));
  return stack;
}
