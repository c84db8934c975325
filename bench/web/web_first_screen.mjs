// Times the patient list's first screen in the desk page, for web_first_screen_bench: started
// with the gateway's address, a user and a password; prints "ready" once the browser runs, then
// for each "go" read from standard input signs in afresh (a new desk, a new host), clicks the
// list's command and prints "ms <milliseconds>" from the click until the list's first rows are
// drawn, then signs out. A failure prints "error <text>".
import { createInterface } from 'node:readline';
import { launchBrowser } from '../../tests/web/harness.mjs';

const [url, user, password] = process.argv.slice(2);
const browser = await launchBrowser();

async function firstScreen() {
    const context = await browser.newContext({ viewport: { width: 1600, height: 900 } });
    try {
        const page = await context.newPage();
        await page.goto(url);
        await page.fill('#signin-user', user);
        await page.fill('#signin-password', password);
        await page.click('#signin-submit');
        const command = page.locator('#commands button[data-command="300"]');
        await command.waitFor({ timeout: 120000 });
        // Timed in the page: from the click until the frame that shows the list's first rows.
        const measured = page.evaluate(() => new Promise(resolve => {
            // On the document: the menu's buttons are drawn again whenever the menu reloads.
            let start = 0;
            document.addEventListener('click', ev => {
                if (!start && ev.target.closest('#commands button[data-command="300"]'))
                    start = performance.now();
            }, { capture: true });
            const observer = new MutationObserver(() => {
                if (!start || !document.querySelector('tr.data-row')) return;
                observer.disconnect();
                requestAnimationFrame(() => resolve(performance.now() - start));
            });
            observer.observe(document.body, { childList: true, subtree: true });
        }));
        await command.click();
        const elapsed = await measured;
        await page.click('#signout');
        await page.locator('#signin-form').waitFor({ timeout: 60000 });
        return elapsed;
    } finally {
        await context.close();
    }
}

console.log('ready');
for await (const line of createInterface({ input: process.stdin })) {
    if (line.trim() !== 'go') continue;
    try {
        console.log(`ms ${(await firstScreen()).toFixed(3)}`);
    } catch (e) {
        console.log(`error ${String(e.message || e).split('\n')[0]}`);
    }
}
await browser.close();
