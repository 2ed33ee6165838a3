'use strict';
// Builds the order table and reports the load event to the stand-in server.
const customers = ['Ada', 'Brook', 'Cyra', 'Dov', 'Emil', 'Fay', 'Gus', 'Hana'];
const orders = Array.from({length: 60}, (_, i) => ({
  id: 1000 + i,
  customer: customers[i % customers.length] + ' ' + String.fromCharCode(65 + (i * 7) % 26) + '.',
  date: new Date(Date.UTC(2026, i % 12, 1 + (i * 3) % 28)).toISOString().slice(0, 10),
  status: i % 3 === 0 ? 'open' : 'shipped',
  total: ((i * 37) % 500) + 9.99,
}));

function render(filter, sortKey) {
  const body = document.querySelector('#orders tbody');
  const rows = orders
    .filter(o => !filter || (o.customer + o.id).toLowerCase().includes(filter))
    .sort((a, b) => sortKey === 'total' ? b.total - a.total : a.date.localeCompare(b.date));
  body.replaceChildren(...rows.map(o => {
    const row = document.createElement('tr');
    row.className = o.status;
    for (const [value, cls] of [[o.id], [o.customer], [o.date], [o.status, 'status'],
                                [o.total.toFixed(2), 'total']]) {
      const cell = document.createElement('td');
      cell.textContent = value;
      if (cls) cell.className = cls;
      row.append(cell);
    }
    return row;
  }));
}

const search = document.getElementById('search');
const sort = document.getElementById('sort');
search.addEventListener('input', () => render(search.value.toLowerCase(), sort.value));
sort.addEventListener('change', () => render(search.value.toLowerCase(), sort.value));
render('', 'date');

window.addEventListener('load', () => {
  fetch('/beacon', {method: 'POST', body: 'load', keepalive: true});
});
