// The desk page: signs in at the gateway, relays the user's acts to the session's host as
// automation messages and redraws the host's windows from their descriptions (doc/web.md).
import { el, plain } from './dom.js';
import { renderWindow, hostFocusElement, ROW_HEIGHT } from './render.js';
import { installKeys } from './keys.js';

// Rows described per grid view: a screen and a little more, never a whole list (fewer rows to
// lay out before the first screen shows; scrolling asks for the rows it reaches).
const rowWindow = () => Math.max(20, Math.ceil(window.innerHeight / ROW_HEIGHT) + 10);

const $ = id => document.getElementById(id);

const state = {
    csrf: null,
    user: null,
    events: null,
    nextId: 1,
    pending: new Map(),    // id -> {resolve, op}
    lastActId: 0,          // the id of the newest message the user's acts sent
    windows: [],
    refreshing: false,
    refreshAgain: false,
    postChain: Promise.resolve(),
    hostRunning: true,
};

// Page-local state that outlives redraws; the renderer reads and writes it.
const ui = {
    rendering: false,
    openMenu: null,        // the key of the open drop-down
    contextMenu: null,     // {handle, x, y}
    selected: null,        // the handle of the non-modal window shown
    known: [],             // the handles of the non-modal windows last drawn
    rowSent: {},           // grid view -> the row a click focused since the last description
    rowFirst: {},          // grid view name -> first row to describe
};

// ---------------------------------------------------------------------------------------------
// Transport

class HttpError extends Error {
    constructor(status, body) {
        super(body && body.error ? body.error : `HTTP ${status}`);
        this.status = status;
        this.body = body || {};
    }
}

async function request(method, path, body, csrf) {
    const headers = { Accept: 'application/json' };
    if (method === 'POST') {
        headers['Content-Type'] = 'application/json';
        headers['X-QM-CSRF'] = csrf ?? state.csrf ?? '';
    }
    const response = await fetch(path, {
        method, headers, credentials: 'same-origin', cache: 'no-store',
        body: method === 'POST' ? JSON.stringify(body ?? {}) : undefined,
    });
    let data = null;
    try { data = await response.json(); } catch { data = null; }
    if (!response.ok) throw new HttpError(response.status, data);
    return data;
}

// POSTs go one after the other so that the host reads the messages in the order of the acts.
function post(path, body) {
    const result = state.postChain.then(() => request('POST', path, body));
    state.postChain = result.catch(() => {});
    return result;
}

// Sends one automation message; the answer arrives on the event stream and resolves the promise.
function send(message, { act = false } = {}) {
    const id = state.nextId++;
    if (act) state.lastActId = id;
    const answered = new Promise(resolve => state.pending.set(id, { resolve, op: message.op }));
    post('api/message', { ...message, id }).catch(err => {
        const entry = state.pending.get(id);
        state.pending.delete(id);
        entry?.resolve({ id, ok: false, error: err.message, status: err.status });
        if (err.status === 401) return signedOut();
        if (err.status === 409) showHostNotice('stopped');
        else showError(err.message);
    });
    return { id, answered };
}

// A user's act: shown errors are cleared, the answer redraws the windows.
function act(message) {
    clearError();
    if (message.op !== 'windows') { ui.contextMenu = null; }
    return send(message, { act: true }).answered;
}

function onEvent(data) {
    if (data.event === 'host') {
        if (data.state === 'running') {
            hideHostNotice();
            loadMenu();
            scheduleRefresh();
        } else if (data.state === 'exited') {
            // Messages the ended host never answered are answered here, so nothing waits on them.
            for (const [id, entry] of state.pending) entry.resolve({ id, ok: false, error: 'host exited' });
            state.pending.clear();
            state.windows = [];
            ui.rowFirst = {};
            draw();
            showHostNotice('exited', data.status);
        }
        return;
    }
    if (data.event === 'session' && data.state === 'ended') {
        signedOut('会话已结束，请重新登录。');
        return;
    }
    if (data.event === 'ready') {
        loadMenu();
        scheduleRefresh();
        return;
    }
    if (data.event === 'modal') {
        scheduleRefresh();
        return;
    }
    if (data.id !== undefined && state.pending.has(data.id)) {
        const entry = state.pending.get(data.id);
        state.pending.delete(data.id);
        entry.resolve(data);
        if (entry.op === 'windows' || entry.op === 'menu') return;
        if (data.ok === false) showError(data.error || '');
        // A command the module could not carry out (a stay it needs, a right) says why.
        else if (entry.op === 'execute' && data.result === 3) showError(data.error_text || data.text || '');
        scheduleRefresh();
    }
}

function openEvents() {
    closeEvents();
    const source = new EventSource('api/events');
    state.events = source;
    source.onopen = () => {
        loadMenu();
        scheduleRefresh();
    };
    source.onmessage = ev => {
        let data;
        try { data = JSON.parse(ev.data); } catch { return; }
        onEvent(data);
    };
    source.onerror = () => {
        // The browser reconnects by itself unless the gateway refused the stream outright.
        if (source.readyState === EventSource.CLOSED) checkSession();
    };
}

function closeEvents() {
    if (state.events) state.events.close();
    state.events = null;
}

// ---------------------------------------------------------------------------------------------
// Windows

function scheduleRefresh() {
    if (state.refreshing) { state.refreshAgain = true; return; }
    refresh();
}

async function refresh() {
    state.refreshing = true;
    try {
        do {
            state.refreshAgain = false;
            const rows = {};
            for (const [view, first] of Object.entries(ui.rowFirst)) rows[view] = first;
            const { id, answered } = send({ op: 'windows', row_count: rowWindow(), rows });
            const answer = await answered;
            // An act sent after this question gets its own redraw; this one would be stale.
            if (answer.ok && id > state.lastActId) {
                state.windows = answer.windows || [];
                ui.rowSent = {};
                draw();
            }
        } while (state.refreshAgain);
    } finally {
        state.refreshing = false;
    }
}

const desk = {
    ui,
    act,
    redraw: () => draw(),
    requestRows(view, first) {
        if (ui.rowFirst[view] === first) return;
        ui.rowFirst[view] = first;
        scheduleRefresh();
    },
};

function draw() {
    const root = $('windows'), tabs = $('window-tabs'), modals = $('modals');
    ui.rendering = true;
    try {
        // What the user is typing survives a redraw while the host still has the old text.
        const active = document.activeElement;
        const typing = active && active.dataset && active.dataset.fkey && 'value' in active
            ? { fkey: active.dataset.fkey, value: active.value, orig: active.dataset.orig, sent: active.dataset.sent,
                start: active.selectionStart, end: active.selectionEnd }
            : null;
        const scrolls = new Map();
        for (const e of document.querySelectorAll('[data-scroll-key]')) scrolls.set(e.dataset.scrollKey, [e.scrollTop, e.scrollLeft]);

        const plainWindows = state.windows.filter(w => !w.modal);
        const modalWindows = state.windows.filter(w => w.modal);
        // The user's choice of tab holds until the host opens a window or closes the chosen one;
        // then the host's active window is shown.
        const handles = plainWindows.map(w => w.handle);
        const opened = handles.some(h => !ui.known.includes(h));
        ui.known = handles;
        if (opened || !handles.includes(ui.selected)) {
            const activeOne = plainWindows.find(w => w.active) || plainWindows[plainWindows.length - 1];
            ui.selected = activeOne ? activeOne.handle : null;
        }
        tabs.replaceChildren(...plainWindows.map(w => el('button', {
            class: 'window-tab' + (w.handle === ui.selected ? ' current' : ''), role: 'tab',
            'aria-selected': w.handle === ui.selected ? 'true' : 'false', dataset: { handle: w.handle },
            text: w.caption || w.class || String(w.handle),
            onclick: () => {
                ui.selected = w.handle;
                draw();
                // Keys go to the host's active window: the chosen one becomes it.
                if (!w.active) act({ op: 'activate', window: w.handle });
            },
        })));
        const frames = plainWindows.filter(w => w.handle === ui.selected).map(w => renderWindow(w, desk));
        root.replaceChildren(...frames);
        modals.replaceChildren(...modalWindows.map((w, i) => el('div', {
            class: 'modal-layer', style: { zIndex: String(100 + i) }, dataset: { handle: w.handle },
        }, renderWindow(w, desk))));
        for (const body of document.querySelectorAll('section.window')) {
            const b = body.querySelector('.window-body');
            if (b) b.dataset.scrollKey = `${body.dataset.handle}/body`;
        }
        for (const e of document.querySelectorAll('[data-scroll-key]')) {
            const pos = scrolls.get(e.dataset.scrollKey);
            if (pos) [e.scrollTop, e.scrollLeft] = pos;
        }

        const top = modals.lastElementChild || root.firstElementChild;
        if (top) {
            const target = hostFocusElement(top);
            if (typing) {
                const again = top.querySelector(`[data-fkey="${CSS.escape(typing.fkey)}"]`);
                if (again && again === target && again.dataset.orig === typing.orig) {
                    again.value = typing.value;
                    if (typing.sent !== undefined) again.dataset.sent = typing.sent;
                    try { again.setSelectionRange(typing.start, typing.end); } catch { /* not a text input */ }
                }
            }
            if (target && document.activeElement !== target) target.focus({ preventScroll: false });
        }
        document.body.dataset.windows = String(state.windows.length);
    } finally {
        ui.rendering = false;
    }
}

// Clicks outside an open drop-down close it.
document.addEventListener('click', ev => {
    if ((ui.openMenu || ui.contextMenu) && !ev.target.closest('.dropdown, .drop-wrap')) {
        ui.openMenu = null;
        ui.contextMenu = null;
        draw();
    }
});

// ---------------------------------------------------------------------------------------------
// The module's menu

async function loadMenu() {
    const answer = await send({ op: 'menu' }).answered;
    if (!answer.ok) return;
    $('commands').replaceChildren(...(answer.items || []).map(item => el('button', {
        class: 'command', title: `${item.caption} (${item.command})`, dataset: { command: item.command },
        text: plain(item.caption),
        onclick: () => act({ op: 'execute', command: item.command }),
    })));
}

// ---------------------------------------------------------------------------------------------
// Session

function showSignIn(message) {
    $('app').hidden = true;
    $('signin').hidden = false;
    $('signin-error').textContent = message || '';
    $('signin-user').focus();
}

function showDesk() {
    $('signin').hidden = true;
    $('app').hidden = false;
    const name = state.user && (state.user.name || state.user.code) || '';
    $('user-name').textContent = name;
    $('user-name').title = state.user && state.user.code ? state.user.code : '';
}

function signedOut(message) {
    closeEvents();
    state.csrf = null;
    state.user = null;
    state.windows = [];
    state.pending.clear();
    ui.rowFirst = {};
    ui.selected = null;
    $('commands').replaceChildren();
    draw();
    showSignIn(message);
}

async function checkSession() {
    try {
        const session = await request('GET', 'api/session');
        state.csrf = session.csrf;
        state.user = session.user;
        showDesk();
        if (session.host === 'stopped') showHostNotice('stopped');
        else hideHostNotice();
        if (!state.events || state.events.readyState === EventSource.CLOSED) openEvents();
    } catch (err) {
        if (err.status === 401) signedOut();
        else showSignIn(err.message);
    }
}

$('signin-form').addEventListener('submit', async ev => {
    ev.preventDefault();
    const user = $('signin-user').value.trim();
    const password = $('signin-password');
    const button = $('signin-submit');
    button.disabled = true;
    $('signin-error').textContent = '';
    try {
        const answer = await request('POST', 'api/signin', { user, password: password.value }, 'signin');
        password.value = '';
        state.csrf = answer.csrf;
        state.user = typeof answer.user === 'object' ? answer.user : { code: answer.user, name: answer.user };
        showDesk();
        hideHostNotice();
        openEvents();
        button.disabled = false;
    } catch (err) {
        password.value = '';
        $('signin-error').textContent = err.message;
        const wait = err.status === 429 ? Number(err.body.retry_after) : 0;
        if (wait > 0) holdSignIn(wait);
        else button.disabled = false;
    }
});

// While the gateway slows the attempts, the button counts down the seconds it named.
let holdTimer = null;
function holdSignIn(seconds) {
    const button = $('signin-submit');
    clearInterval(holdTimer);
    let left = Math.ceil(seconds);
    const show = () => {
        button.disabled = left > 0;
        button.textContent = left > 0 ? `登录（${left}）` : '登录';
        button.dataset.wait = left > 0 ? String(left) : '';
    };
    show();
    holdTimer = setInterval(() => {
        --left;
        show();
        if (left <= 0) clearInterval(holdTimer);
    }, 1000);
}

$('signout').addEventListener('click', async () => {
    try { await post('api/signout', {}); } catch { /* signed out either way */ }
    signedOut();
});

// ---------------------------------------------------------------------------------------------
// Host notices and errors

function showHostNotice(kind, status) {
    state.hostRunning = false;
    $('host-notice-text').textContent = kind === 'exited'
        ? `主机程序已退出${status !== undefined ? `（状态 ${status}）` : ''}。`
        : '主机程序未运行。';
    $('host-notice').hidden = false;
}

function hideHostNotice() {
    state.hostRunning = true;
    $('host-notice').hidden = true;
}

$('restart').addEventListener('click', async () => {
    try {
        await post('api/restart', {});
        hideHostNotice();
    } catch (err) {
        if (err.status === 401) signedOut();
        else showError(err.message);
    }
});

let errorTimer = null;
function showError(text) {
    const line = $('error-line');
    line.textContent = text;
    line.hidden = !text;
    clearTimeout(errorTimer);
    errorTimer = setTimeout(clearError, 8000);
}

function clearError() {
    $('error-line').textContent = '';
    $('error-line').hidden = true;
}

installKeys({
    ui,
    isActive: () => !$('app').hidden && state.csrf !== null,
    hasWindows: () => state.windows.length > 0,
    closeMenus() {
        if (!ui.openMenu && !ui.contextMenu) return false;
        ui.openMenu = null;
        ui.contextMenu = null;
        draw();
        return true;
    },
    key: (keys, control) => act(control ? { op: 'key', keys, control } : { op: 'key', keys }),
});

checkSession();
