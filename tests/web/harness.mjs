// Starts qmweb on a fresh demo database and Chromium without network, for the desk page tests.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { chromium } from 'playwright-core';

export const DEMO_USER = { user: 'admin', password: 'admin' };
// Waiting for the host (a sanitized build) to answer: generous, never a measure of speed.
export const WAIT = 60_000;

function required(name) {
    const value = process.env[name];
    if (!value) throw new Error(`${name} is not set (tests/web/CMakeLists.txt passes it)`);
    return value;
}

// qmweb --port 0 prints "qmweb: listening on http://127.0.0.1:<port>" as its first line.
export async function startGateway() {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'qmweb-test-'));
    const child = spawn(required('QMWEB'), [
        '--port', '0', '--data', data, '--host', required('QMHOST'), '--module', required('QMPATIENT'),
    ], { stdio: ['ignore', 'pipe', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', chunk => { stderr += chunk; });
    const lines = readline.createInterface({ input: child.stdout });
    const url = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`qmweb did not start:\n${stderr}`)), WAIT);
        child.once('exit', code => { clearTimeout(timer); reject(new Error(`qmweb exited (${code}):\n${stderr}`)); });
        lines.once('line', line => {
            clearTimeout(timer);
            const m = /^qmweb: listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line);
            if (m) resolve(m[1]);
            else reject(new Error(`unexpected first line of qmweb: ${line}`));
        });
    });
    lines.on('line', () => {});  // keep draining stdout
    return {
        url,
        pid: child.pid,
        stderr: () => stderr,
        async stop() {
            if (child.exitCode === null && child.signalCode === null) {
                const exited = new Promise(resolve => child.once('exit', resolve));
                child.kill('SIGTERM');
                const timer = setTimeout(() => child.kill('SIGKILL'), 20_000);
                await exited;
                clearTimeout(timer);
            }
            fs.rmSync(data, { recursive: true, force: true });
        },
    };
}

// Chromium with the flags that keep it off the (closed) network; a fresh profile per launch.
export function launchBrowser() {
    return chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

// A page that fails the test on any script error of the desk.
export async function openDesk(browser, url, viewport = { width: 1400, height: 900 }) {
    const context = await browser.newContext({ viewport });
    const page = await context.newPage();
    page.scriptErrors = [];
    page.on('pageerror', err => page.scriptErrors.push(err.message));
    await page.goto(url);
    await page.locator('#signin-form').waitFor({ timeout: WAIT });
    return page;
}

export async function signIn(page, { user, password } = DEMO_USER) {
    await page.fill('#signin-user', user);
    await page.fill('#signin-password', password);
    await page.click('#signin-submit');
}

export async function signInToDesk(page, who = DEMO_USER) {
    await signIn(page, who);
    await page.locator('#commands button.command').first().waitFor({ timeout: WAIT });
}

export function screenshotPath(name) {
    const dir = process.env.QM_SCREENSHOTS || path.join(os.tmpdir(), 'qm-desk-screenshots');
    fs.mkdirSync(dir, { recursive: true });
    return path.join(dir, name);
}

// The processes whose parent is pid (Linux /proc).
export function childPids(pid) {
    const out = [];
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            if (Number(fields[1]) === pid) out.push(Number(entry));
        } catch { /* gone meanwhile */ }
    }
    return out;
}
