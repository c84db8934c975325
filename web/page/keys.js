// Keys the host's windows act on go to the window as `key` messages; the browser's own meaning
// of them (reload on F5, a new window on Ctrl+N, focus moves on Tab) is suppressed on the desk.

// The key of a keydown event as the automation protocol names it, or null.
function keyName(ev) {
    if (ev.altKey) return null;
    if (ev.key === 'Tab') return ev.shiftKey ? 'Shift+Tab' : 'Tab';
    if (ev.ctrlKey || ev.metaKey) return ev.key === 'n' || ev.key === 'N' ? 'Ctrl+N' : null;
    if (ev.shiftKey) return null;
    switch (ev.key) {
        case 'Enter': return 'Enter';
        case 'Escape': return 'Esc';
        case 'F5':
        case 'F6': return ev.key;
        default: return null;
    }
}

export function installKeys(desk) {
    document.addEventListener('keydown', ev => {
        if (!desk.isActive()) return;
        const target = ev.target instanceof Element ? ev.target : document.body;
        // The page's own controls (the command bar, sign-out, restart) keep their keys.
        if (target.closest('#signin, #topbar, #host-notice, #window-tabs')) return;
        const keys = keyName(ev);
        if (!keys) return;
        if (keys === 'Esc' && desk.closeMenus()) { ev.preventDefault(); return; }
        // A memo takes Enter as a line break; a button takes it as its click.
        if (keys === 'Enter' && (target.tagName === 'TEXTAREA' || target.tagName === 'BUTTON')) return;
        ev.preventDefault();
        if (!desk.hasWindows()) return;
        // The text typed into the editor reaches the host before the key that leaves it.
        if (typeof target._qmCommit === 'function') target._qmCommit();
        desk.key(keys, target.dataset ? target.dataset.barEdit : undefined);
    }, true);
}
