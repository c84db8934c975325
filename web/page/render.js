// Draws the host's open windows from their descriptions (doc/automation.md, "Windows as data").
// Nothing here knows a particular window: each description kind maps to one drawing function,
// and every act of the user becomes one automation message naming the component it acts on.
import { el, plain } from './dom.js';

export const ROW_HEIGHT = 20;  // px of a grid row; the row window arithmetic relies on it

// Components that draw nothing themselves: their effects reach the page through the controls
// that use them (actions through menu items and tool-bar buttons, styles through rows).
const NON_VISUAL = new Set([
    'action_list', 'action', 'style_repository', 'style', 'flash_frame', 'timer', 'image_list',
    'image', 'edit_style_controller', 'hint_style_controller', 'look_and_feel_controller',
    'component', 'application', 'inner_edit', 'grid_site']);

const attr = (d, key) => (d.attributes || {})[key];
const shown = d => d.visible !== false;
const enabled = d => d.enabled !== false;
const int = (v, dflt = 0) => {
    const n = Number.parseInt(v, 10);
    return Number.isFinite(n) ? n : dflt;
};

// Windows COLORREF (0x00BBGGRR) to CSS; negative values are system colours the page leaves alone.
function cssColor(value) {
    const n = int(value, -1);
    if (n < 0) return undefined;
    const r = n & 0xff, g = (n >> 8) & 0xff, b = (n >> 16) & 0xff;
    return `rgb(${r}, ${g}, ${b})`;
}

function collectStyles(node, map) {
    if (node.kind === 'style' && node.name) map.set(node.name, node.attributes || {});
    for (const c of node.children || []) collectStyles(c, map);
    return map;
}

function* walk(node) {
    yield node;
    for (const c of node.children || []) yield* walk(c);
}

// A rendering context: the window being drawn and the way back to the host.
// desk: { act(msg), ui (page-local state that survives redraws), requestRows(view, first) }
export function windowContext(win, desk) {
    return {
        win,
        desk,
        handle: win.handle,
        styles: collectStyles(win, new Map()),
        // Messages naming a control also name the window: a page may show a window that is not
        // the host's active one.
        act: msg => desk.act({ window: win.handle, ...msg }),
        fkey: (...parts) => [win.handle, ...parts].join('/'),
    };
}

// ---------------------------------------------------------------------------------------------
// Windows

export function renderWindow(win, desk) {
    const cx = windowContext(win, desk);
    if (win.message_box) return renderMessageBox(win, cx);

    const top = [], bottom = [], rest = [];
    const popups = [];
    for (const child of win.children || []) {
        if (!shown(child)) continue;
        switch (child.kind) {
            case 'main_menu': top.unshift(renderMainMenu(child, cx)); break;
            case 'bar_manager': top.push(...renderBarManager(child, cx)); break;
            case 'status_bar': bottom.push(renderStatusBar(child)); break;
            case 'popup_menu': popups.push(child); break;
            default: rest.push(child);
        }
    }
    const body = renderChildren({ children: rest }, cx);
    const frame = el('section', {
        class: 'window' + (win.modal ? ' modal' : '') + (win.active ? ' active' : ''),
        dataset: { handle: win.handle, class: win.class || '' },
        'aria-label': win.caption || win.class || '',
    },
        el('header', { class: 'caption' },
            el('span', { class: 'caption-text', text: win.caption || '' }),
            el('button', {
                class: 'close', title: '关闭', 'aria-label': '关闭', text: '×',
                onclick: () => desk.act({ op: 'close', window: win.handle }),
            })),
        top,
        el('div', { class: 'window-body flow' }, body),
        bottom);
    const menuItems = popups.flatMap(p => (p.children || []).filter(shown));
    if (menuItems.length) {
        // A control with a popup menu of its own shows that one; elsewhere every popup menu of
        // the window is offered.
        const owners = new Map();
        const walk = d => {
            if (attr(d, 'popup_menu') && d.name) owners.set(d.name, attr(d, 'popup_menu'));
            (d.children || []).forEach(walk);
        };
        walk(win);
        for (const e of frame.querySelectorAll('[data-ctl]'))
            if (owners.has(e.dataset.ctl)) e.dataset.popup = owners.get(e.dataset.ctl);
        frame.querySelector('.window-body').addEventListener('contextmenu', ev => {
            ev.preventDefault();
            const owner = ev.target.closest('[data-popup]');
            desk.ui.contextMenu = { handle: win.handle, x: ev.clientX, y: ev.clientY, menu: owner ? owner.dataset.popup : null };
            desk.redraw();
        });
        const open = desk.ui.contextMenu;
        if (open && open.handle === win.handle) {
            const own = open.menu ? popups.find(p => p.name === open.menu) : null;
            const items = own ? (own.children || []).filter(shown) : menuItems;
            const menu = el('div', {
                class: 'dropdown context', role: 'menu', dataset: { menu: own ? own.name : '' },
                style: { left: open.x + 'px', top: open.y + 'px' },
            }, renderMenuItems(items, cx));
            frame.appendChild(menu);
        }
    }
    return frame;
}

function renderMessageBox(win, cx) {
    const box = win.message_box;
    const buttons = (box.buttons || []).map((b, i) => el('button', {
        class: 'msg-button' + (i === 0 ? ' default' : ''),
        dataset: { result: b.result, fkey: cx.fkey('answer', b.result), hostfocus: i === 0 ? '1' : undefined },
        text: plain(b.caption),
        onclick: () => cx.desk.act({ op: 'answer', button: b.result }),
    }));
    return el('section', {
        class: 'window modal message-box', role: 'alertdialog',
        dataset: { handle: win.handle }, 'aria-label': box.caption || win.caption || '',
    },
        el('header', { class: 'caption' }, el('span', { class: 'caption-text', text: box.caption || win.caption || '' })),
        el('div', { class: 'window-body' },
            el('p', { class: 'msg-text', text: box.text || '' }),
            box.detail ? el('pre', { class: 'msg-detail', text: box.detail }) : null),
        el('footer', { class: 'msg-buttons' }, buttons));
}

// ---------------------------------------------------------------------------------------------
// Controls

export function renderNode(d, cx) {
    if (!shown(d) || NON_VISUAL.has(d.kind)) return null;
    switch (d.kind) {
        case 'panel':
        case 'page':
        case 'control':
            return el('div', { class: 'panel flow', dataset: { ctl: d.name || '' } }, renderChildren(d, cx));
        case 'group_box':
            return el('fieldset', { class: 'group-box flow', dataset: { ctl: d.name || '' } },
                d.caption ? el('legend', { text: plain(d.caption) }) : null,
                renderChildren(d, cx));
        case 'page_control': return renderPageControl(d, cx);
        case 'label': return el('span', { class: 'label', dataset: { ctl: d.name || '' }, text: plain(d.caption || d.value || '') });
        case 'button': return renderButton(d, cx);
        case 'editor': return renderEditor(d, cx);
        case 'grid': return renderGrid(d, cx);
        case 'vertical_grid': return renderVerticalGrid(d, cx);
        case 'tree_list': return renderTreeList(d, cx);
        case 'status_bar': return renderStatusBar(d);
        case 'bar_manager': return el('div', { class: 'bars' }, renderBarManager(d, cx));
        case 'main_menu': return renderMainMenu(d, cx);
        case 'popup_menu': return null;
        default:
            // A kind this page does not know yet: its caption and its children, so that nothing
            // the window shows is lost.
            return el('div', { class: 'unknown flow', dataset: { kind: d.kind, ctl: d.name || '' } },
                d.caption ? el('span', { class: 'label', text: plain(d.caption) }) : null,
                renderChildren(d, cx));
    }
}

// Children in description order. Descriptions carry no positions, so a label is drawn in front
// of the caption-less editor it names by the part after the prefix (lbl_JinE / cte_JinE), where
// the editor stands; labels without such an editor stay where they are.
const nameStem = name => {
    const i = (name || '').indexOf('_');
    return i > 0 ? name.slice(i + 1).toLowerCase() : null;
};

function renderChildren(d, cx) {
    const kids = (d.children || []).filter(c => shown(c) && !NON_VISUAL.has(c.kind));
    const editors = new Map();
    for (const c of kids) {
        const stem = c.kind === 'editor' && !c.caption ? nameStem(c.name) : null;
        if (stem && !editors.has(stem)) editors.set(stem, c);
    }
    const labelOf = new Map();
    for (const c of kids) {
        const editor = c.kind === 'label' ? editors.get(nameStem(c.name)) : undefined;
        if (editor && !labelOf.has(editor)) labelOf.set(editor, c);
    }
    const paired = new Set(labelOf.values());
    return kids.filter(c => !paired.has(c)).map(c => labelOf.has(c)
        ? el('label', { class: 'field' },
            el('span', { class: 'label', text: plain(labelOf.get(c).caption || '') }),
            renderEditor(c, cx, plain(labelOf.get(c).caption || '')))
        : renderNode(c, cx));
}

function renderPageControl(d, cx) {
    const pages = d.children || [];
    const active = int(attr(d, 'active_page'), -1);
    const tabs = el('div', { class: 'tabs', role: 'tablist' });
    pages.forEach((p, i) => {
        if (!shown(p)) return;
        tabs.appendChild(el('button', {
            class: 'tab' + (i === active ? ' current' : ''), role: 'tab',
            'aria-selected': i === active ? 'true' : 'false',
            disabled: !enabled(p), text: plain(p.caption || p.name || String(i)),
            onclick: () => i !== active && cx.act({ op: 'select_page', control: d.name, page: i }),
        }));
    });
    const page = pages[active];
    return el('div', { class: 'page-control', dataset: { ctl: d.name || '' } },
        tabs, page && shown(page) ? el('div', { class: 'page flow' }, renderChildren(page, cx)) : null);
}

function renderButton(d, cx) {
    const down = attr(d, 'down');
    return el('button', {
        class: 'btn' + (attr(d, 'default') === '1' ? ' default' : '') + (attr(d, 'cancel') === '1' ? ' cancel' : ''),
        disabled: !enabled(d),
        'aria-pressed': down === undefined ? undefined : (down === '1' ? 'true' : 'false'),
        title: attr(d, 'hint'),
        dataset: { ctl: d.name || '', fkey: cx.fkey(d.name), hostfocus: d.focused ? '1' : undefined },
        text: plain(d.caption || ''),
        onclick: () => cx.act({ op: 'click', control: d.name }),
    });
}

// ---------------------------------------------------------------------------------------------
// Editors

// The input of one editor kind. target: what `type`/`button` name ({control} or {control, row,
// cell}); onCheck: what a click on a check box sends. The element carries _qmCommit, which sends
// the text typed since the last description when it differs from the host's (keys.js calls it
// before a key, blur calls it when the user leaves).
function editorInput(kind, value, items, opts) {
    const { cx, target, fkey, disabled, readOnly, focused, label, onCheck } = opts;
    const data = { fkey, orig: value, hostfocus: focused ? '1' : undefined };
    let input;
    const sendText = text => cx.act({ op: 'type', ...target, text });
    switch (kind) {
        case 'check': {
            const state = opts.state;
            input = el('input', {
                type: 'checkbox', disabled: disabled || readOnly, dataset: data,
                checked: state ? state === 'checked' : ['1', 'true', '是', 'True'].includes(value),
                indeterminate: state === 'grayed', 'aria-label': label,
                onclick: ev => { ev.preventDefault(); onCheck(); },
            });
            return label ? el('label', { class: 'check' }, input, el('span', { text: plain(label) })) : input;
        }
        case 'radio': {
            const group = el('span', { class: 'radio-group', role: 'radiogroup', 'aria-label': label, dataset: data });
            items.forEach(([caption]) => {
                group.appendChild(el('label', { class: 'radio' },
                    el('input', {
                        type: 'radio', name: fkey, disabled: disabled || readOnly, checked: caption === value,
                        onchange: () => sendText(caption),
                    }),
                    el('span', { text: caption })));
            });
            return group;
        }
        case 'image_combo':
        case 'lookup_combo': {
            const texts = items.map(r => r[0]);
            input = el('select', { disabled: disabled || readOnly, dataset: data, 'aria-label': label });
            if (!texts.includes(value)) input.appendChild(el('option', { value: value, text: value, selected: true }));
            for (const t of texts) input.appendChild(el('option', { value: t, text: t, selected: t === value }));
            input.addEventListener('change', () => { input.dataset.sent = input.value; sendText(input.value); });
            input._qmCommit = () => false;
            return input;
        }
        case 'memo':
            input = el('textarea', { rows: 3, disabled, readOnly, dataset: data, value, 'aria-label': label });
            break;
        default:  // text, mask, date, spin, currency, button
            input = el('input', {
                type: 'text', disabled, readOnly, dataset: data, value, 'aria-label': label,
                class: 'kind-' + kind, inputmode: kind === 'spin' || kind === 'currency' ? 'decimal' : undefined,
            });
    }
    input._qmCommit = () => {
        if (input.disabled || input.readOnly) return false;
        const text = input.value;
        if (text === input.dataset.orig || text === input.dataset.sent) return false;
        input.dataset.sent = text;
        sendText(text);
        return true;
    };
    input.addEventListener('blur', () => { if (!cx.desk.ui.rendering) input._qmCommit(); });
    return input;
}

function editButtons(d, cx, target) {
    return (d.children || []).map((b, i) => b.kind !== 'edit_button' || !shown(b) ? null : el('button', {
        class: 'edit-button', tabIndex: -1, disabled: !enabled(b), 'aria-label': plain(b.caption),
        text: b.caption === 'ellipsis' ? '…' : b.caption === 'down' ? '▾' : b.caption === 'glyph' ? '◆' : plain(b.caption),
        onmousedown: ev => ev.preventDefault(),  // keep the editor's text until it is sent
        onclick: ev => {
            const input = ev.currentTarget.parentElement.querySelector('[data-fkey]');
            input?._qmCommit?.();
            cx.act({ op: 'button', ...target, button: i });
        },
    }));
}

function renderEditor(d, cx, labelText) {
    const kind = attr(d, 'editor_kind') || 'text';
    const target = { control: d.name };
    const input = editorInput(kind, d.value ?? '', d.rows || [], {
        cx, target, fkey: cx.fkey(d.name), disabled: !enabled(d), readOnly: attr(d, 'read_only') === '1',
        focused: d.focused, label: labelText || d.caption || d.name, state: attr(d, 'state'),
        onCheck: () => cx.act({ op: 'click', control: d.name }),
    });
    const buttons = kind === 'button' ? editButtons(d, cx, target) : [];
    const wrap = el('span', {
        class: 'editor kind-' + kind + (attr(d, 'modified') === '1' ? ' modified' : ''),
        title: attr(d, 'hint'), dataset: { ctl: d.name || '' },
    }, input, buttons);
    input.addEventListener?.('focus', () => focusedByUser(cx, d, input));
    return wrap;
}

// A click into an editor the host does not have focused moves the host's focus there too.
function focusedByUser(cx, d, input) {
    if (cx.desk.ui.rendering || d.focused) return;
    if (input.dataset.focusSent) return;
    input.dataset.focusSent = '1';
    cx.act({ op: 'focus', control: d.name });
}

// ---------------------------------------------------------------------------------------------
// Grids

function renderGrid(d, cx) {
    const kids = d.children || [];
    const levels = kids.map((c, i) => [c, i]).filter(([c]) => c.kind === 'grid_level');
    const view = kids.find(c => c.kind === 'grid_view');
    const active = int(attr(d, 'active_level'), 0);
    const shownLevels = levels.filter(([c]) => shown(c));
    const tabs = shownLevels.length > 1 ? el('div', { class: 'tabs', role: 'tablist' },
        shownLevels.map(([c, i]) => el('button', {
            class: 'tab' + (i === active ? ' current' : ''), role: 'tab',
            'aria-selected': i === active ? 'true' : 'false', text: plain(c.caption || c.name || ''),
            onclick: () => i !== active && cx.act({ op: 'select_tab', control: d.name, tab: i }),
        }))) : (shownLevels.length === 1 && shownLevels[0][0].caption
            ? el('div', { class: 'grid-title', text: plain(shownLevels[0][0].caption) }) : null);
    return el('div', { class: 'grid', dataset: { ctl: d.name || '' } },
        tabs, view ? renderGridView(view, d, cx) : null);
}

function renderGridView(v, grid, cx) {
    const columns = (v.children || []).filter(c => c.kind === 'column' && shown(c));
    const rows = v.rows || [];
    const total = int(attr(v, 'row_count') ?? v.row_count, rows.length);
    const first = int(attr(v, 'first_row') ?? v.first_row, 0);
    const focusedRow = int(attr(v, 'focused_row'), -1);
    const places = name => new Set(String(attr(v, name) || '').split(',').filter(Boolean).map(Number));
    const groupRows = places('group_rows');
    const expandedRows = places('expanded_rows');
    const hasFooter = columns.some(c => attr(c, 'footer'));
    const view = v.name;

    const colgroup = el('colgroup', {}, columns.map(c => el('col', { style: { width: Math.max(int(attr(c, 'width'), 64), 40) + 'px' } })));
    const head = el('thead', {}, el('tr', {}, columns.map(c => {
        const sort = attr(c, 'sort');
        // A header's click sorts by the column (shift: by it as well as the present order).
        return el('th', {
            title: plain(c.caption || c.name || ''), dataset: { column: c.name || '' },
            'aria-sort': sort === 'asc' ? 'ascending' : sort === 'desc' ? 'descending' : undefined,
            onclick: c.name ? ev => cx.act({ op: 'sort', control: c.name, shift: ev.shiftKey }) : undefined,
        },
            plain(c.caption || ''), sort ? el('span', { class: 'sort', text: sort === 'asc' ? ' ▲' : ' ▼' }) : null);
    })));
    const body = el('tbody');
    const spacer = h => el('tr', { class: 'spacer', 'aria-hidden': 'true' }, el('td', { colspan: columns.length || 1, style: { height: h + 'px' } }));
    if (first > 0) body.appendChild(spacer(first * ROW_HEIGHT));
    rows.forEach((cells, i) => {
        const index = first + i;
        const isGroup = groupRows.has(i);
        const tr = el('tr', {
            class: (isGroup ? 'group-row' : 'data-row') + (index === focusedRow ? ' focused' : ''),
            dataset: { row: index }, 'aria-selected': index === focusedRow ? 'true' : undefined,
        });
        if (isGroup) {
            const expanded = expandedRows.has(i);
            tr.appendChild(el('td', { colspan: columns.length || 1 },
                el('button', {
                    class: 'toggle', 'aria-expanded': expanded ? 'true' : 'false', text: expanded ? '▾' : '▸',
                    onclick: ev => {
                        ev.stopPropagation();
                        cx.act({ op: expanded ? 'collapse' : 'expand', control: grid.name, row: index });
                    },
                }),
                el('span', { text: cells[0] ?? '' })));
        } else {
            columns.forEach((c, ci) => tr.appendChild(el('td', { text: cells[ci] ?? '', title: cells[ci] || undefined })));
        }
        tr.addEventListener('click', () => {
            // The second click of a double click, before the redraw, focuses nothing new.
            const key = cx.fkey('view', view);
            if (index === focusedRow || cx.desk.ui.rowSent[key] === index) return;
            cx.desk.ui.rowSent[key] = index;
            cx.act({ op: 'focus_row', control: grid.name, row: index });
        });
        tr.addEventListener('dblclick', () => cx.act({ op: 'double_click', control: grid.name, row: index }));
        body.appendChild(tr);
    });
    const after = total - first - rows.length;
    if (after > 0) body.appendChild(spacer(after * ROW_HEIGHT));
    const foot = hasFooter ? el('tfoot', {}, el('tr', {}, columns.map(c => {
        const text = attr(c, 'footer') || '';
        return el('td', { text, title: text || undefined });
    }))) : null;

    const table = el('table', { class: 'grid-table', role: 'grid', 'aria-rowcount': total }, colgroup, head, body, foot);
    const visibleRows = Math.max(3, Math.min(total, 22));
    const scroll = el('div', {
        class: 'grid-scroll', tabIndex: 0,
        style: { height: ((visibleRows + 1 + (hasFooter ? 1 : 0)) * ROW_HEIGHT + 4) + 'px' },
        dataset: { view, scrollKey: cx.fkey('view', view), fkey: cx.fkey('view', view), hostfocus: grid.focused ? '1' : undefined },
    }, table);
    // Scrolling past the described rows asks the host for the rows at the new position.
    scroll.addEventListener('scroll', () => {
        if (cx.desk.ui.rendering) return;
        const top = Math.floor(scroll.scrollTop / ROW_HEIGHT);
        const screen = Math.ceil(scroll.clientHeight / ROW_HEIGHT);
        const end = Math.min(total, top + screen);
        if (top < first || end > first + rows.length) cx.desk.requestRows(view, Math.max(0, top - screen));
    });
    return scroll;
}

// ---------------------------------------------------------------------------------------------
// Vertical grids: rows of caption and value, in categories

function renderVerticalGrid(d, cx) {
    const grid = d.name;
    const focusedRow = attr(d, 'focused_row');
    const body = el('tbody');
    for (const r of d.children || []) {
        if (!shown(r)) continue;
        const level = int(attr(r, 'level'), 0);
        const indent = { paddingLeft: (4 + level * 12) + 'px' };
        if (r.kind === 'category_row') {
            const expanded = attr(r, 'expanded') !== '0';
            body.appendChild(el('tr', { class: 'category', dataset: { row: r.name } },
                el('td', { colspan: 2, style: indent },
                    el('button', {
                        class: 'toggle', 'aria-expanded': expanded ? 'true' : 'false', text: expanded ? '▾' : '▸',
                        onclick: () => cx.act({ op: expanded ? 'collapse' : 'expand', control: grid, row: r.name }),
                    }),
                    el('span', { text: plain(r.caption || '') }))));
            continue;
        }
        const style = cx.styles.get(attr(r, 'header_style'));
        const captionStyle = { ...indent };
        if (style && cssColor(style.text_color)) captionStyle.color = cssColor(style.text_color);
        const isFocused = r.focused || focusedRow === r.name;
        const cells = r.kind === 'multi_editor_row'
            ? (r.children || []).filter(c => c.kind === 'cell').map((c, i) => vgCell(cx, grid, r, c, i, isFocused))
            : [vgCell(cx, grid, r, r, undefined, isFocused)];
        const tr = el('tr', {
            class: 'vg-row' + (isFocused ? ' focused' : '') + (attr(r, 'header_style') ? ' styled' : ''),
            dataset: { row: r.name, headerStyle: attr(r, 'header_style') },
        },
            el('th', { style: captionStyle, title: attr(r, 'hint'), scope: 'row', text: plain(r.caption || '') }),
            el('td', {}, cells));
        tr.addEventListener('click', ev => {
            if (isFocused || ev.target.closest('input, select, textarea, button')) return;
            cx.act({ op: 'focus_row', control: grid, row: r.name });
        });
        body.appendChild(tr);
    }
    return el('div', { class: 'vgrid-scroll', dataset: { ctl: grid, scrollKey: cx.fkey('vgrid', grid) } },
        el('table', { class: 'vgrid' }, body));
}

// One in-place editor of a vertical grid's row (cell: its index in a row of several editors).
function vgCell(cx, grid, row, d, cell, rowFocused) {
    const kind = attr(d, 'editor_kind') || 'text';
    const target = cell === undefined ? { control: grid, row: row.name } : { control: grid, row: row.name, cell };
    const focused = cell === undefined ? rowFocused : d.focused;
    // A single-editor row carries its editor's items and buttons; each cell of a row with
    // several editors carries its own.
    const source = cell === undefined ? row : d;
    const input = editorInput(kind, d.value ?? '', source.rows || [], {
        cx, target, fkey: cx.fkey(grid, row.name, cell ?? ''), disabled: !enabled(d), readOnly: false,
        focused, label: plain(d.caption || row.caption || row.name),
        onCheck: () => cx.act({ op: 'type', ...target, text: d.value === '是' || d.value === '1' ? '0' : '1' }),
    });
    input.addEventListener?.('focus', () => {
        if (cx.desk.ui.rendering || focused || input.dataset.focusSent) return;
        input.dataset.focusSent = '1';
        cx.act({ op: 'focus_row', ...target });
    });
    return el('span', { class: 'editor kind-' + kind }, input, kind === 'button' ? editButtons(source, cx, target) : []);
}

// ---------------------------------------------------------------------------------------------
// Tree lists: rows are [level, the shown columns' texts..., image index]

function renderTreeList(d, cx) {
    const rows = d.rows || [];
    const columns = (d.children || []).filter(c => c.kind === 'tree_column' && shown(c));
    const list = el('div', { class: 'tree-body', role: 'tree' });
    const places = name => new Set(String(attr(d, name) || '').split(',').filter(Boolean).map(Number));
    const records = String(attr(d, 'row_records') || '').split(',').filter(Boolean).map(Number);
    const parents = places('parent_rows');
    const open = places('expanded_rows');
    const focused = attr(d, 'focused_record');
    rows.forEach((cells, i) => {
        const level = int(cells[0], 0);
        const texts = cells.slice(1, 1 + Math.max(columns.length, 1));
        const node = texts[0] ?? '';
        // A node is named by its record; by its text only when the host sent no records.
        const name = records[i] !== undefined ? { record: records[i] } : { node };
        const expanded = open.has(i);
        const isFocused = focused !== undefined && focused !== '' && records[i] === Number(focused);
        list.appendChild(el('div', {
            class: 'tree-node' + (isFocused ? ' focused' : ''), role: 'treeitem', 'aria-level': level + 1,
            'aria-expanded': parents.has(i) ? (expanded ? 'true' : 'false') : undefined,
            'aria-selected': isFocused ? 'true' : undefined,
            style: { paddingLeft: (2 + level * 14) + 'px' }, dataset: { node },
            onclick: () => cx.act({ op: 'focus_node', control: d.name, ...name }),
        },
            el('button', {
                class: 'toggle', tabIndex: -1, text: parents.has(i) ? (expanded ? '▾' : '▸') : '',
                disabled: !parents.has(i),
                onclick: ev => {
                    ev.stopPropagation();
                    cx.act({ op: expanded ? 'collapse' : 'expand', control: d.name, ...name });
                },
            }),
            texts.map(t => el('span', { class: 'tree-cell', text: t })),
        ));
    });
    return el('div', {
        class: 'tree', tabIndex: 0,
        dataset: { ctl: d.name || '', scrollKey: cx.fkey('tree', d.name), fkey: cx.fkey('tree', d.name), hostfocus: d.focused ? '1' : undefined },
    },
        columns.length ? el('div', { class: 'tree-head' }, columns.map(c => el('span', { text: plain(c.caption || '') }))) : null,
        list);
}

function renderStatusBar(d) {
    return el('footer', { class: 'status-bar', dataset: { ctl: d.name || '' } },
        (d.rows || []).map(r => el('span', { class: 'status-panel', text: r[0] ?? '' })));
}

// ---------------------------------------------------------------------------------------------
// Tool bars and menus. Drop-downs are the page's own state (desk.ui.openMenu), kept across
// redraws; choosing an item sends `click` with its name.

function renderBarManager(d, cx) {
    return (d.children || []).filter(b => b.kind === 'tool_bar' && shown(b)).map(bar =>
        el('div', { class: 'tool-bar', role: 'toolbar', 'aria-label': bar.caption || bar.name || '', dataset: { ctl: bar.name || '' } },
            (bar.children || []).map(item => renderBarItem(item, cx))));
}

function renderBarItem(item, cx) {
    if (!shown(item)) return null;
    const key = cx.fkey('menu', item.name);
    switch (item.kind) {
        case 'bar_sub_item':
            return dropDown(item, cx, key, 'bar-sub');
        case 'bar_edit':
            return renderBarEdit(item, cx);
        case 'bar_combo': {
            const select = el('select', { disabled: !enabled(item), 'aria-label': plain(item.caption || item.name) });
            const texts = (item.rows || []).map(r => r[0]);
            if (!texts.includes(item.value ?? '')) select.appendChild(el('option', { value: item.value ?? '', text: item.value ?? '' }));
            for (const t of texts) select.appendChild(el('option', { value: t, text: t, selected: t === item.value }));
            select.addEventListener('change', () => cx.act({ op: 'type', control: item.name, text: select.value }));
            return el('label', { class: 'bar-edit' }, item.caption ? el('span', { text: plain(item.caption) }) : null, select);
        }
        default: {  // bar_button, bar_item
            if ((item.children || []).length) return dropDown(item, cx, key, 'bar-drop');
            const down = attr(item, 'down');
            return el('button', {
                class: 'bar-button', disabled: !enabled(item), dataset: { ctl: item.name || '' },
                'aria-pressed': down === undefined ? undefined : (down === '1' ? 'true' : 'false'),
                title: [attr(item, 'hint'), attr(item, 'shortcut')].filter(Boolean).join(' ') || undefined,
                text: plain(item.caption || item.name || ''),
                onclick: () => cx.act({ op: 'click', control: item.name }),
            });
        }
    }
}

function renderBarEdit(item, cx) {
    const input = el('input', {
        type: 'text', value: item.value ?? '', disabled: !enabled(item), title: attr(item, 'hint'),
        'aria-label': plain(item.caption || item.name),
        dataset: { fkey: cx.fkey(item.name), orig: item.value ?? '', barEdit: item.name },
    });
    input._qmCommit = () => {
        if (input.value === input.dataset.orig || input.value === input.dataset.sent) return false;
        input.dataset.sent = input.value;
        cx.act({ op: 'type', control: item.name, text: input.value });
        return true;
    };
    input.addEventListener('blur', () => {
        if (cx.desk.ui.rendering) return;
        if (input._qmCommit()) cx.act({ op: 'leave', control: item.name });
    });
    return el('label', { class: 'bar-edit' }, item.caption ? el('span', { text: plain(item.caption) }) : null, input);
}

function dropDown(item, cx, key, cls) {
    const open = cx.desk.ui.openMenu === key;
    const button = el('button', {
        class: cls + (open ? ' open' : ''), disabled: !enabled(item), 'aria-haspopup': 'menu',
        'aria-expanded': open ? 'true' : 'false', dataset: { ctl: item.name || '' },
        text: plain(item.caption || item.name || '') + ' ▾',
        onclick: ev => {
            ev.stopPropagation();
            cx.desk.ui.openMenu = open ? null : key;
            cx.desk.redraw();
        },
    });
    const wrap = el('span', { class: 'drop-wrap' }, button);
    if (open) wrap.appendChild(el('div', { class: 'dropdown', role: 'menu' }, renderMenuItems(item.children || [], cx)));
    return wrap;
}

function renderMainMenu(d, cx) {
    return el('nav', { class: 'main-menu', role: 'menubar', dataset: { ctl: d.name || '' } },
        (d.children || []).filter(shown).map(item => (item.children || []).length
            ? dropDown(item, cx, cx.fkey('menu', item.name || item.caption), 'menu-top')
            : menuButton(item, cx, 'menu-top')));
}

function menuButton(item, cx, cls) {
    const checked = attr(item, 'checked') === '1' || attr(item, 'down') === '1';
    return el('button', {
        class: cls, role: 'menuitem', disabled: !enabled(item) || !item.name,
        'aria-checked': attr(item, 'checked') !== undefined || attr(item, 'down') !== undefined ? String(checked) : undefined,
        dataset: { ctl: item.name || '' },
        onclick: ev => {
            ev.stopPropagation();
            cx.desk.ui.openMenu = null;
            cx.desk.ui.contextMenu = null;
            cx.act({ op: 'click', control: item.name });
        },
    },
        el('span', { class: 'check-mark', text: checked ? '✓' : '' }),
        el('span', { text: plain(item.caption || '') }),
        attr(item, 'shortcut') ? el('span', { class: 'shortcut', text: attr(item, 'shortcut') }) : null);
}

// Items of a drop-down; sub-menus are drawn in place, indented under their caption.
function renderMenuItems(items, cx, depth = 0) {
    const out = [];
    for (const item of items) {
        if (!shown(item)) continue;
        if (item.caption === '-') { out.push(el('hr')); continue; }
        const kids = item.children || [];
        if (kids.length) {
            out.push(el('div', { class: 'submenu-caption', style: { paddingLeft: (6 + depth * 12) + 'px' }, text: plain(item.caption || '') }));
            out.push(el('div', { class: 'submenu' }, renderMenuItems(kids, cx, depth + 1)));
        } else {
            const b = menuButton(item, cx, 'menu-item');
            b.style.paddingLeft = (6 + depth * 12) + 'px';
            out.push(b);
        }
    }
    return out;
}

// The control the host has focused in a drawn window: the innermost element marked with it.
export function hostFocusElement(frame) {
    const marked = frame.querySelectorAll('[data-hostfocus="1"]');
    return marked.length ? marked[marked.length - 1] : null;
}

export { walk };
