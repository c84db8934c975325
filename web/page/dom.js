// Small DOM helpers. Host text only ever reaches the page as textContent or attribute values.

// el('div', {class: 'x', title: t, onclick: f}, child, 'text', ...)
export function el(tag, props, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(props || {})) {
        if (value === undefined || value === null || value === false) continue;
        if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
        else if (key === 'class') node.className = value;
        else if (key === 'text') node.textContent = value;
        else if (key === 'style') Object.assign(node.style, value);
        else if (key === 'dataset') {
            for (const [k, v] of Object.entries(value)) if (v !== undefined && v !== null) node.dataset[k] = v;
        }
        else if (key === 'value' || key === 'checked' || key === 'disabled' || key === 'readOnly' ||
                 key === 'indeterminate' || key === 'tabIndex' || key === 'selected')
            node[key] = value;
        else node.setAttribute(key, value === true ? '' : String(value));
    }
    append(node, children);
    return node;
}

function append(node, children) {
    for (const child of children) {
        if (child === undefined || child === null || child === false) continue;
        if (Array.isArray(child)) append(node, child);
        else if (typeof child === 'string') node.appendChild(document.createTextNode(child));
        else node.appendChild(child);
    }
}

// Captions carry accelerators: "确定(&S)" shows as "确定(S)", "&&" as "&".
export function plain(caption) {
    return String(caption ?? '').replace(/&(&?)/g, (_, amp) => amp);
}
