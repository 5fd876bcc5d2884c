// The access token page: keeps the token in local storage, where api.js finds it.
import { getToken, setToken } from './api.js';
import { showMessage, markField } from './dom.js';

const form = document.getElementById('token-form');
const input = document.getElementById('token');
const state = document.getElementById('token-state');

function showState() {
  const token = getToken();
  state.textContent = token
    ? `Токен сохранён в этом браузере (${token.length} симв.).`
    : 'Токен не задан: запросы идут без него.';
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  const token = input.value.trim();
  if (!token) { markField(input, 'введите токен'); showMessage('Токен не сохранён: поле «Токен доступа» пусто', 'error', { key: 'token' }); return; }
  setToken(token);
  input.value = '';
  showState();
  showMessage('Токен сохранён', 'ok', { key: 'token' });
});

document.getElementById('forget').addEventListener('click', () => {
  setToken('');
  showState();
  showMessage('Токен удалён из браузера', 'ok', { key: 'token' });
});

document.getElementById('show-token').addEventListener('change', (e) => {
  input.type = e.target.checked ? 'text' : 'password';
});

showState();
document.body.setAttribute('data-ready', 'true');
