// Lays out the settings the extension sends (one section per dialog) and sends back each
// change. Which controls are enabled, and every value, come from zepbc.
'use strict';

(function () {
  const vscode = acquireVsCodeApi();
  const root = document.getElementById('settings');

  function element(tag, attributes, text) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      if (value !== undefined && value !== null && value !== false) node.setAttribute(name, value === true ? '' : value);
    }
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function send(key, value) {
    vscode.postMessage({ type: 'change', key, value });
  }

  function control(row) {
    const common = { id: row.key, 'data-key': row.key, disabled: !row.enabled, title: row.reason || undefined };
    if (row.kind === 'button') {
      const button = element('button', common, row.label);
      button.addEventListener('click', () => send(row.key, 'press'));
      return button;
    }
    if (row.kind === 'check') {
      const box = element('input', { ...common, type: 'checkbox', checked: row.value === true });
      box.addEventListener('change', () => send(row.key, box.checked ? 'on' : 'off'));
      return box;
    }
    if (row.kind === 'choice') {
      const list = element('select', common);
      if (row.value === null) list.appendChild(element('option', { value: '', selected: true }, ''));
      row.items.forEach((item, index) => {
        list.appendChild(element('option', { value: String(index), selected: item === row.value }, item));
      });
      list.addEventListener('change', () => send(row.key, list.value));
      return list;
    }
    const field = element('input', {
      ...common,
      type: row.kind === 'number' ? 'number' : 'text',
      min: row.minimum,
      max: row.maximum,
      maxlength: row.maxLength,
      value: row.value === null ? '' : String(row.value),
    });
    field.addEventListener('change', () => send(row.key, field.value));
    return field;
  }

  function render(view) {
    root.textContent = '';
    root.appendChild(element('h1', {}, `Terminal settings (${view.target})`));
    for (const section of view.sections) {
      const box = element('details', { class: section.available ? 'section' : 'section unavailable', open: section.available });
      box.appendChild(element('summary', {}, section.available ? section.title : `${section.title} (not for this terminal)`));
      const table = element('div', { class: 'rows' });
      for (const row of section.rows) {
        const line = element('div', { class: row.enabled ? 'row' : 'row disabled' });
        const label = element('label', { for: row.key, title: row.key }, row.group ? `${row.group} / ${row.label}` : row.label);
        line.appendChild(label);
        line.appendChild(control(row));
        table.appendChild(line);
      }
      box.appendChild(table);
      root.appendChild(box);
    }
  }

  window.addEventListener('message', (event) => {
    const message = event.data;
    if (message.type !== 'view') return;
    if (message.view.error) {
      root.textContent = '';
      root.appendChild(element('p', { class: 'error' }, message.view.error));
      return;
    }
    render(message.view);
  });
  vscode.postMessage({ type: 'ready' });
})();
