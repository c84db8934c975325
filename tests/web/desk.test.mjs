// The desk page in Chromium against qmweb and the demo database: signing in, the patient list,
// its editor, message boxes, lookup windows, sessions side by side and the host's end.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    WAIT, DEMO_USER, startGateway, launchBrowser, openDesk, signIn, signInToDesk, screenshotPath, childPids,
} from './harness.mjs';

const LIST = '病人信息管理';
const EDITOR = '病人信息-[修改]';

let gateway, browser;

before(async () => {
    gateway = await startGateway();
    browser = await launchBrowser();
});

after(async () => {
    await browser?.close();
    await gateway?.stop();
});

// Polls until check() returns a truthy value; the value is returned.
async function until(check, what) {
    const end = Date.now() + WAIT;
    let last;
    for (;;) {
        try {
            last = await check();
            if (last) return last;
        } catch (err) {
            last = err;
        }
        if (Date.now() > end) throw new Error(`gave up waiting for ${what} (last: ${last})`);
        await new Promise(r => setTimeout(r, 100));
    }
}

const windowFrame = (page, caption) => page.locator(`section.window[aria-label="${caption}"]`);
const modalFrames = page => page.locator('#modals > .modal-layer > section.window');

async function openCommand(page, command, caption) {
    await page.click(`#commands button[data-command="${command}"]`);
    const frame = windowFrame(page, caption);
    await frame.waitFor({ timeout: WAIT });
    return frame;
}

async function openList(page) {
    const frame = await openCommand(page, 300, LIST);
    await frame.locator('tr.data-row').first().waitFor({ timeout: WAIT });
    return frame;
}

async function headers(frame) {
    return frame.locator('.grid-table thead th').allTextContents();
}

async function rowTexts(frame, row) {
    return frame.locator(`tr.data-row[data-row="${row}"] td`).allTextContents();
}

// Focuses a row of the list and opens it in the editor with the tool bar's 修改.
async function editRow(page, list, row) {
    await list.locator(`tr.data-row[data-row="${row}"]`).click();
    await list.locator(`tr.data-row.focused[data-row="${row}"]`).waitFor({ timeout: WAIT });
    await list.locator('.tool-bar button[data-ctl="btn_Edit"]').click();
    const editor = windowFrame(page, EDITOR);
    await editor.locator('tr.vg-row').first().waitFor({ timeout: WAIT });
    return editor;
}

const rowInput = (frame, row) => frame.locator(`tr.vg-row[data-row="${row}"] td input`).first();

describe('signing in', () => {
    test('a wrong password is refused with the gateway\'s text and no session', async () => {
        const page = await openDesk(browser, gateway.url);
        const answer = page.waitForResponse(r => r.url().endsWith('/api/signin'));
        await signIn(page, { user: DEMO_USER.user, password: 'not-the-password' });
        const response = await answer;
        assert.equal(response.status(), 401);
        const { error } = await response.json();
        assert.ok(error, 'the gateway says why');
        await until(async () => (await page.textContent('#signin-error')) === error, 'the error text');
        assert.equal(await page.inputValue('#signin-password'), '', 'the password is not kept');
        assert.equal(await page.isVisible('#app'), false);
        const session = await page.evaluate(() => fetch('api/session').then(r => r.status));
        assert.equal(session, 401);
        assert.deepEqual(page.scriptErrors, []);
        await page.context().close();
    });

    test('the signed-in user sees the module\'s menu and signs out again', async () => {
        const page = await openDesk(browser, gateway.url);
        await signInToDesk(page);
        assert.notEqual((await page.textContent('#user-name')).trim(), '');
        const commands = await page.locator('#commands button.command').evaluateAll(
            buttons => buttons.map(b => [Number(b.dataset.command), b.textContent]));
        assert.ok(commands.some(([command, caption]) => command === 300 && caption === LIST), JSON.stringify(commands));
        assert.ok(commands.some(([command]) => command === 304));
        // A reload keeps the session: the page asks the gateway rather than a stored password.
        await page.reload();
        await page.locator('#commands button.command').first().waitFor({ timeout: WAIT });
        await page.click('#signout');
        await page.locator('#signin-form').waitFor({ timeout: WAIT });
        const session = await page.evaluate(() => fetch('api/session').then(r => r.status));
        assert.equal(session, 401);
        assert.deepEqual(page.scriptErrors, []);
        await page.context().close();
    });
});

describe('the patient list and its editor', () => {
    let page, list;

    before(async () => {
        page = await openDesk(browser, gateway.url);
        await signInToDesk(page);
        list = await openList(page);
    });

    after(async () => {
        await page?.context().close();
    });

    test('the list shows its visible columns with cells in their order and the footer', async () => {
        const names = await headers(list);
        assert.ok(names.includes('姓名') && names.includes('电话'), names.join(','));
        assert.ok(!names.includes('病人ID'), 'a hidden column is not drawn');
        const first = await rowTexts(list, 0);
        assert.equal(first.length, names.length);
        // 住院号 cells look like the demo's admission numbers, so cells follow the headers.
        assert.match(first[names.indexOf('住院号')], /^ZY\d+$/);
        const footer = await list.locator('.grid-table tfoot td').allTextContents();
        assert.match(footer[names.indexOf('住院号')], /\d+位/);
        await page.screenshot({ path: screenshotPath('patient-list.png') });
    });

    test('a header\'s click sorts the list by its column, again the other way round', async () => {
        const names = await headers(list);
        const column = names.indexOf('住院号');
        const header = list.locator('.grid-table thead th').nth(column);
        const cells = () => list.locator('tr.data-row').evaluateAll(
            (trs, i) => trs.map(tr => tr.querySelectorAll('td')[i].textContent), column);
        const sorted = (texts, sign) => texts.every((t, i) => i === 0 || sign * texts[i - 1].localeCompare(t) <= 0);

        await header.click();
        await until(async () => (await header.getAttribute('aria-sort')) === 'ascending', 'ascending order');
        assert.ok(sorted(await cells(), 1), (await cells()).join(','));
        await header.click();
        await until(async () => (await header.getAttribute('aria-sort')) === 'descending', 'descending order');
        const down = await cells();
        assert.ok(sorted(down, -1), down.join(','));
        assert.ok(down.length > 1 && down[0] !== down[down.length - 1]);
    });

    test('a phone number typed into the editor and saved with F5 appears in the list', async () => {
        const names = await headers(list);
        const row = 2;
        const name = (await rowTexts(list, row))[names.indexOf('姓名')];
        const editor = await editRow(page, list, row);
        assert.equal(await rowInput(editor, 'col_VAA05').inputValue(), name, 'the editor shows the focused patient');
        await page.screenshot({ path: screenshotPath('patient-editor.png') });

        const phone = '0791-86' + String(Date.now() % 100000).padStart(5, '0');
        await rowInput(editor, 'col_VAA34').click();
        await rowInput(editor, 'col_VAA34').fill(phone);
        await page.keyboard.press('F5');
        // The editor confirms the save in a message box of one button.
        const box = page.locator('section.message-box');
        await box.waitFor({ timeout: WAIT });
        assert.match(await box.locator('.msg-text').textContent(), /成功/);
        await box.locator('.msg-button').click();
        await editor.waitFor({ state: 'detached', timeout: WAIT });

        await until(async () => {
            const rows = await list.locator('tr.data-row').evaluateAll(trs => trs.map(tr =>
                [...tr.querySelectorAll('td')].map(td => td.textContent)));
            const found = rows.find(cells => cells[names.indexOf('姓名')] === name);
            return found && found[names.indexOf('电话')] === phone;
        }, 'the new phone in the list');
        assert.deepEqual(page.scriptErrors, []);
    });

    test('closing an edited editor asks first; 否 keeps it open, 是 discards the change', async () => {
        const names = await headers(list);
        const name = (await rowTexts(list, 0))[names.indexOf('姓名')];
        const editor = await editRow(page, list, 0);
        await rowInput(editor, 'col_VAA05').fill('改名测试');
        await editor.locator('header .close').click();

        const box = page.locator('section.message-box');
        await box.waitFor({ timeout: WAIT });
        assert.match(await box.locator('.msg-text').textContent(), /不保存/);
        assert.deepEqual(await box.locator('.msg-button').allTextContents(), ['是(Y)', '否(N)']);
        // The message box is the innermost modal window, above the editor.
        assert.equal(await modalFrames(page).last().getAttribute('aria-label'), await box.getAttribute('aria-label'));
        await page.screenshot({ path: screenshotPath('message-box.png') });

        await box.locator('.msg-button', { hasText: '否' }).click();
        await box.waitFor({ state: 'detached', timeout: WAIT });
        assert.equal(await editor.count(), 1, 'the editor stays open');
        await until(async () => (await rowInput(editor, 'col_VAA05').inputValue()) === '改名测试', 'the kept entry');

        await editor.locator('header .close').click();
        await box.waitFor({ timeout: WAIT });
        await box.locator('.msg-button', { hasText: '是' }).click();
        await editor.waitFor({ state: 'detached', timeout: WAIT });
        await until(async () => (await rowTexts(list, 0))[names.indexOf('姓名')] === name, 'the unchanged name');
        assert.deepEqual(page.scriptErrors, []);
    });

    test('an editor\'s button opens the host\'s lookup window; the row picked there fills the editor', async () => {
        const editor = await editRow(page, list, 1);
        await editor.locator('tr.vg-row[data-row="col_AAT02"] button.edit-button').first().click();
        await until(async () => (await modalFrames(page).count()) === 2, 'the lookup window above the editor');
        const lookup = modalFrames(page).last();
        assert.notEqual(await lookup.getAttribute('aria-label'), EDITOR);
        // Empty the search so that the whole list shows, then take its last row.
        const search = lookup.locator('input[type="text"]').first();
        await search.fill('');
        await page.keyboard.press('Tab');
        await until(async () => (await lookup.locator('tr.data-row').count()) > 1, 'the lookup rows');
        const last = lookup.locator('tr.data-row').last();
        const chosen = (await last.locator('td').first().textContent()).trim();
        await last.click();
        await lookup.locator('tr.data-row.focused').last().waitFor({ timeout: WAIT });
        await lookup.locator('button.btn.default').click();
        await until(async () => (await modalFrames(page).count()) === 1, 'the lookup window closed');
        await until(async () => (await rowInput(editor, 'col_AAT02').inputValue()) === chosen, 'the chosen text');

        await page.keyboard.press('F6');
        const box = page.locator('section.message-box');
        await Promise.race([
            editor.waitFor({ state: 'detached', timeout: WAIT }),
            box.waitFor({ timeout: WAIT }).then(() => box.locator('.msg-button', { hasText: '是' }).click()),
        ]);
        await editor.waitFor({ state: 'detached', timeout: WAIT });
        assert.deepEqual(page.scriptErrors, []);
    });

    test('a double-clicked row opens in the editor; Enter moves the host\'s focus to the next row and the page follows', async () => {
        const names = await headers(list);
        const name = (await rowTexts(list, 3))[names.indexOf('姓名')];
        await list.locator('tr.data-row[data-row="3"]').dblclick();
        const editor = windowFrame(page, EDITOR);
        await editor.locator('tr.vg-row').first().waitFor({ timeout: WAIT });
        assert.equal(await rowInput(editor, 'col_VAA05').inputValue(), name);

        const focusedRow = () => page.evaluate(() => document.activeElement?.closest('tr.vg-row')?.dataset.row);
        await rowInput(editor, 'col_VAA34').click();
        await until(async () => (await editor.locator('tr.vg-row.focused').getAttribute('data-row')) === 'col_VAA34', 'the clicked row focused');
        await page.keyboard.press('Enter');
        await until(async () => (await focusedRow()) === 'col_VAA35', 'the next row');
        assert.equal(await editor.locator('tr.vg-row.focused').getAttribute('data-row'), 'col_VAA35');

        await page.keyboard.press('F6');
        await editor.waitFor({ state: 'detached', timeout: WAIT });
        assert.deepEqual(page.scriptErrors, []);
    });

    // Last of the group: the list stays filtered by the ward.
    test('a ward clicked in the tree asks for the query in a window of labelled fields; its answer filters the list', async () => {
        const names = await headers(list);
        await list.locator('.tree-node[data-node="骨科病区"]').click();
        await until(async () => (await modalFrames(page).count()) === 1, 'the query window');
        const query = modalFrames(page).last();
        assert.match(await query.getByLabel('登记开始时间').inputValue(), /^\d{4}-\d{2}-\d{2}/);
        assert.match(await query.getByLabel('登记结束时间').inputValue(), /^\d{4}-\d{2}-\d{2}/);
        assert.notEqual(await query.getByLabel('病区').inputValue(), '');
        await query.locator('button.btn.default').click();
        await query.waitFor({ state: 'detached', timeout: WAIT });
        const wards = await until(async () => {
            const cells = await list.locator('tr.data-row').evaluateAll(
                (trs, i) => trs.map(tr => tr.querySelectorAll('td')[i].textContent), names.indexOf('住院病区'));
            return cells.length > 0 && cells.every(c => c === '骨科病区') && cells;
        }, 'only the ward\'s patients');
        assert.match(await list.locator('.status-bar').textContent(), new RegExp(`${wards.length}位`));
    });
});

describe('every window of the module', () => {
    test('each command of the menu opens a window the page draws without a script error', async () => {
        const page = await openDesk(browser, gateway.url);
        await signInToDesk(page);
        const commands = await page.locator('#commands button.command').evaluateAll(bs => bs.map(b => b.dataset.command));
        assert.ok(commands.length >= 10, commands.join(','));
        const windowCount = () => page.evaluate(() => Number(document.body.dataset.windows || 0));
        const errorLine = () => page.locator('#error-line').evaluate(e => e.hidden ? '' : e.textContent);
        for (const command of commands) {
            const before = await windowCount();
            await page.click(`#commands button[data-command="${command}"]`);
            // A command that needs a row (the front page of a stay) says why it opened nothing.
            await until(async () => (await windowCount()) > before || (await errorLine()) !== '',
                `a window of command ${command}`);
            if ((await windowCount()) === before) {
                assert.ok((await errorLine()).length > 0, `command ${command} says why it opened nothing`);
                continue;
            }
            const modal = await page.locator('#modals > .modal-layer').count();
            const frame = modal ? modalFrames(page).last() : page.locator('#windows > section.window');
            assert.ok((await frame.getAttribute('aria-label')).length > 0, `command ${command} has a caption`);
            await page.screenshot({ path: screenshotPath(`command-${command}.png`) });
            if (modal) {
                await frame.locator('header .close').click();
                // A window that asks before it closes is told yes.
                await until(async () => {
                    const box = page.locator('section.message-box');
                    if (await box.count()) await box.locator('.msg-button').first().click();
                    return (await page.locator('#modals > .modal-layer').count()) === 0;
                }, `command ${command}'s window closed`);
            }
        }
        assert.deepEqual(page.scriptErrors, []);
        await page.context().close();
    });
});

describe('check boxes', () => {
    test('a check box clicked in the page is clicked in the host, which decides its state', async () => {
        const page = await openDesk(browser, gateway.url);
        await signInToDesk(page);
        await page.click('#commands button[data-command="30401"]');
        await modalFrames(page).first().waitFor({ timeout: WAIT });
        const bill = modalFrames(page).last();
        const check = bill.getByRole('checkbox', { name: '清空信息' });
        const initially = await check.isChecked();
        await check.click();
        await until(async () => (await check.isChecked()) !== initially, 'the toggled state');
        // Drawn again from the host's description alone, the box keeps the new state.
        await page.reload();
        await check.waitFor({ timeout: WAIT });
        assert.equal(await check.isChecked(), !initially);
        await check.click();
        await until(async () => (await check.isChecked()) === initially, 'the state back');
        assert.deepEqual(page.scriptErrors, []);
        await page.context().close();
    });
});

describe('large lists', () => {
    test('a grid holds a window of rows and asks for the rows it scrolls to', async () => {
        const page = await openDesk(browser, gateway.url, { width: 1200, height: 240 });
        await signInToDesk(page);
        const list = await openList(page);
        const scroll = list.locator('.grid-scroll');
        const total = Number(await list.locator('.grid-table').getAttribute('aria-rowcount'));
        assert.ok(total > 20, `the demo list has ${total} rows`);
        const drawn = await list.locator('tr.data-row').count();
        assert.ok(drawn < total, `${drawn} of ${total} rows drawn`);

        await scroll.evaluate(e => { e.scrollTop = e.scrollHeight; });
        await list.locator(`tr.data-row[data-row="${total - 1}"]`).waitFor({ timeout: WAIT });
        assert.ok(await list.locator('tr.data-row').count() < total);
        // The rows keep their place: the last one sits at the bottom of the scrolled area.
        const box = await list.locator(`tr.data-row[data-row="${total - 1}"]`).boundingBox();
        const area = await scroll.boundingBox();
        assert.ok(box.y + box.height <= area.y + area.height + 1 && box.y >= area.y, JSON.stringify({ box, area }));
        assert.deepEqual(page.scriptErrors, []);
        await page.context().close();
    });
});

describe('sessions', () => {
    test('two browsers signed in at once each see only the windows they opened', async () => {
        const a = await openDesk(browser, gateway.url);
        const b = await openDesk(browser, gateway.url);
        await signInToDesk(a);
        await signInToDesk(b);
        await openList(a);
        await openCommand(b, 304, '病人预交款管理');
        // Another act in each redraws from its own host.
        await windowFrame(a, LIST).locator('tr.data-row[data-row="1"]').click();
        await windowFrame(a, LIST).locator('tr.data-row.focused[data-row="1"]').waitFor({ timeout: WAIT });
        await b.click('#commands button[data-command="300"]');
        await until(async () => (await b.locator('#window-tabs button').count()) === 2, 'b\'s second window');

        assert.deepEqual(await a.locator('#window-tabs button').allTextContents(), [LIST]);
        assert.deepEqual((await b.locator('#window-tabs button').allTextContents()).sort(), ['病人信息管理', '病人预交款管理'].sort());
        // a's list kept its own focused row: b's list is another window in another host.
        await b.locator(`section.window[aria-label="${LIST}"] tr.data-row`).first().waitFor({ timeout: WAIT });
        assert.equal(await windowFrame(a, LIST).locator('tr.data-row.focused').getAttribute('data-row'), '1');
        assert.equal(await b.locator(`section.window[aria-label="${LIST}"] tr.data-row.focused`).getAttribute('data-row'), '0');
        await a.context().close();
        await b.context().close();
    });

    test('a host that ends is reported and started again from the page', async () => {
        const before = new Set(childPids(gateway.pid));
        const page = await openDesk(browser, gateway.url);
        await signInToDesk(page);
        const mine = await until(() => childPids(gateway.pid).filter(pid => !before.has(pid)), 'the session\'s host');
        assert.equal(mine.length, 1);
        process.kill(mine[0], 'SIGKILL');
        await page.locator('#host-notice').waitFor({ state: 'visible', timeout: WAIT });
        await page.click('#restart');
        await page.locator('#host-notice').waitFor({ state: 'hidden', timeout: WAIT });
        await openList(page);
        assert.deepEqual(page.scriptErrors, []);
        await page.context().close();
    });
});

describe('sign-in throttling', () => {
    test('repeated wrong passwords are slowed and the page says for how long', async () => {
        const own = await startGateway();  // its throttle must not slow the other tests' sign-ins
        try {
            const page = await openDesk(browser, own.url);
            let slowed = null;
            for (let attempt = 0; attempt < 12 && !slowed; ++attempt) {
                const answer = page.waitForResponse(r => r.url().endsWith('/api/signin'));
                await signIn(page, { user: DEMO_USER.user, password: `wrong-${attempt}` });
                const response = await answer;
                if (response.status() === 429) slowed = await response.json();
                else assert.equal(response.status(), 401);
            }
            assert.ok(slowed, 'the gateway slows the attempts');
            const wait = Number(slowed.retry_after);
            assert.ok(wait > 0);
            await until(async () => (await page.textContent('#signin-error')) === slowed.error, 'the gateway\'s text');
            // The button waits out the seconds the gateway named, counting down from them.
            assert.equal(await page.isDisabled('#signin-submit'), true);
            const left = Number(await page.getAttribute('#signin-submit', 'data-wait'));
            assert.ok(left > 0 && left <= wait, `${left} of ${wait} s`);
            await page.context().close();
        } finally {
            await own.stop();
        }
    });
});
